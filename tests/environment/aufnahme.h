// One log of what the user hears and sees, in order: alert sounds from a recording sound
// backend, boxes and input boxes from the scripted screen.
#pragma once

#include <string>
#include <vector>

#include "platform/sound.h"
#include "scripted_screen.h"

namespace umgebung_test {

class Aufnahme : public testing_support::ScriptedScreen, public platform::SoundBackend {
  public:
    Aufnahme() { platform::setSoundBackend(this); }
    ~Aufnahme() override { platform::setSoundBackend(nullptr); }

    void playAlert(platform::Alert alert) override {
        ereignisse.push_back("Ton " + std::to_string(static_cast<int>(alert)));
    }
    void playFile(const std::string& path) override { ereignisse.push_back("Datei " + path); }
    void stop() override {}

    int messageBox(const platform::MessageBox& box) override {
        ereignisse.push_back("Box " + box.title);
        return ScriptedScreen::messageBox(box);
    }
    std::optional<std::string> inputBox(const std::string& prompt, const std::string& title,
                                        const std::string& proposal) override {
        ereignisse.push_back("Eingabe " + title);
        return ScriptedScreen::inputBox(prompt, title, proposal);
    }

    std::vector<std::string> ereignisse;
};

}  // namespace umgebung_test
