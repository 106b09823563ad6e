// The sound backend on libcanberra. Alerts map to the sound theme's dialog events; wave
// files play asynchronously under one id of their own, so that stopping them leaves an alert
// sounding. Without a sound device the backend stays silent: that is never an error. Nothing
// of libcanberra is loaded or opened before the first sound.
#pragma once

#include <string>

#include "platform/sound.h"

struct ca_context;

namespace platform {

class CanberraSound : public SoundBackend {
  public:
    CanberraSound();
    ~CanberraSound() override;
    CanberraSound(const CanberraSound&) = delete;
    CanberraSound& operator=(const CanberraSound&) = delete;

    void playAlert(Alert alert) override;
    void playFile(const std::string& path) override;
    void stop() override;

    // False before the first sound, and once the system has told us that there is nothing
    // to play on (no driver, no device, sound disabled): from then on every call is silent.
    bool deviceAvailable() const { return context_ != nullptr && deviceAvailable_; }
    // True while a file started by playFile is still playing.
    bool playingFile() const;

  private:
    // Handles a result of libcanberra: device problems silence the backend, file problems
    // of playFile become run-time errors.
    void check(int result, const std::string& path);
    // Opens the back end at the first sound; whether there is something to play on.
    bool ready();

    ca_context* context_ = nullptr;
    bool deviceAvailable_ = true;
    bool opened_ = false;
};

}  // namespace platform
