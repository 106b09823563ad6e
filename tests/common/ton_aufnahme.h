// A sound backend for tests: records every call in order and can be told to fail.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/runtime_error.h"
#include "platform/sound.h"

namespace testing_support {

class RecordingSound : public platform::SoundBackend {
  public:
    explicit RecordingSound(std::vector<std::string>* log = nullptr) : log_(log ? log : &own_) {
        platform::setSoundBackend(this);
    }
    ~RecordingSound() override { platform::setSoundBackend(nullptr); }

    void playAlert(platform::Alert alert) override {
        record("alert " + std::to_string(static_cast<int>(alert)));
        failIfAsked(failAlerts);
    }
    void playFile(const std::string& path) override {
        record("file " + path);
        failIfAsked(failFiles);
    }
    void stop() override { record("stop"); }

    const std::vector<std::string>& calls() const { return *log_; }

    // Errors the next alerts / files raise, one per call, front first.
    std::vector<int> failAlerts, failFiles;

  private:
    void record(const std::string& call) { log_->push_back(call); }
    static void failIfAsked(std::vector<int>& fehler) {
        if (fehler.empty()) return;
        const int nummer = fehler.front();
        fehler.erase(fehler.begin());
        throw platform::RuntimeError(nummer);
    }

    std::vector<std::string> own_;
    std::vector<std::string>* log_;
};

}  // namespace testing_support
