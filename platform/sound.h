// Sound backend: the system's alert sounds and asynchronous playback of wave files.
#pragma once

#include <string>

namespace platform {

// The alert types of the original platform (MB_ICONHAND, ... values).
enum class Alert { Hand = 16, Question = 32, Exclamation = 48, Asterisk = 64 };

class SoundBackend {
  public:
    virtual ~SoundBackend() = default;
    virtual void playAlert(Alert alert) = 0;
    // Starts playing a wave file and returns at once; replaces what was playing.
    // Throws RuntimeError when the file cannot be played.
    virtual void playFile(const std::string& path) = 0;
    // Stops the program's own playback of a file (alerts keep sounding).
    virtual void stop() = 0;
};

// libcanberra where it is available; silence where there is no sound device.
SoundBackend& soundBackend();
void setSoundBackend(SoundBackend* backend);  // nullptr restores the default

}  // namespace platform
