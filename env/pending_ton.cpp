// Temporary stand-in until the sound output of branch startup is merged; goes then.
#include "common/ton.h"

#include "platform/sound.h"

namespace common {

void Ton(const std::string& name) {
    if (name == "#SystemExclamation")
        platform::soundBackend().playAlert(platform::Alert::Exclamation);
    if (name == "#SystemQuestion") platform::soundBackend().playAlert(platform::Alert::Question);
}

}  // namespace common
