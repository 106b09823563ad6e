#include "platform/sound.h"

namespace platform {
namespace {

// Where no real backend has been installed (tests, tools, a build without libcanberra) the
// program is silent rather than failing.
class SilentBackend : public SoundBackend {
  public:
    void playAlert(Alert) override {}
    void playFile(const std::string&) override {}
    void stop() override {}
};

SilentBackend silent;
SoundBackend* current = &silent;

}  // namespace

SoundBackend& soundBackend() {
    return *current;
}
void setSoundBackend(SoundBackend* backend) {
    current = backend ? backend : &silent;
}

}  // namespace platform
