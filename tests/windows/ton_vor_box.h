// A sound backend for window tests: records each alert sound with the number of message
// boxes shown before it, so a test sees which box a sound came before.
#pragma once

#include <utility>
#include <vector>

#include "platform/sound.h"
#include "scripted_screen.h"

namespace testing_support {

class TonVorBox : public platform::SoundBackend {
  public:
    explicit TonVorBox(const ScriptedScreen& screen) : screen_(screen) {
        platform::setSoundBackend(this);
    }
    ~TonVorBox() override { platform::setSoundBackend(nullptr); }

    void playAlert(platform::Alert alert) override {
        alerts.emplace_back(alert, screen_.boxes.size());
    }
    void playFile(const std::string&) override {}
    void stop() override {}

    // Each alert and the number of boxes already shown when it sounded.
    std::vector<std::pair<platform::Alert, std::size_t>> alerts;

  private:
    const ScriptedScreen& screen_;
};

}  // namespace testing_support
