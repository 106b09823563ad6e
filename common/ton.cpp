#include "common/ton.h"

#include <array>
#include <cstdlib>
#include <utility>

#include "common/dateien.h"
#include "common/fehlermeldung.h"
#include "common/schritte.h"
#include "platform/sound.h"
#include "settings/ini.h"

namespace common {
namespace {

constexpr int kAbbruch = 3;
constexpr int kPfadNichtGefunden = 76;
constexpr int kAbbruchStatus = 3;

struct FesterName {
    const char* name;
    platform::Alert alert;
};

// Compared exactly, letter case included: "#systemhand" is an ordinary event name.
constexpr std::array<FesterName, 6> kFesteNamen{{
    {"#RingOut", platform::Alert::Exclamation},
    {"#RingIn", platform::Alert::Question},
    {"#SystemExclamation", platform::Alert::Exclamation},
    {"#SystemQuestion", platform::Alert::Question},
    {"#SystemHand", platform::Alert::Hand},
    {"#SystemAsterisk", platform::Alert::Asterisk},
}};

// The error report itself plays a sound; should that sound fail as well, reporting it again
// would never end. A failure inside a report of a sound failure is therefore left silent.
bool meldetTonfehler = false;

int TonfehlerMelden(const platform::RuntimeError& fehler, int pos) {
    if (fehler.nummer() == kPfadNichtGefunden || meldetTonfehler) return kAbbruch;
    meldetTonfehler = true;
    const int antwort = Fehlermeldung(fehler.nummer(), "Fehler bei Tonausgabe", pos);
    meldetTonfehler = false;
    // Abort ends the whole program at once: no window is asked, no end-of-run step runs.
    if (antwort == kAbbruch) std::_Exit(kAbbruchStatus);
    return antwort;
}

}  // namespace

void Ton(const std::string& eingabe) {
    std::string name = eingabe;
    bool fertig = false;
    const bool ereignis = !name.empty() && name.front() == '#';

    const std::vector<Schritt> schritte{
        [&] {
            if (!ereignis) return;
            for (const auto& fest : kFesteNamen) {
                if (name == fest.name) {
                    platform::soundBackend().playAlert(fest.alert);
                    name.clear();
                    break;
                }
            }
        },
        [&] {
            if (!ereignis || !name.empty()) return;
            platform::soundBackend().stop();
            fertig = true;
        },
        [&] {
            if (!ereignis || fertig) return;
            name = settings::IniLesen("Win.Ini", "Sounds", name.substr(1), "");
            if (const auto komma = name.find(','); komma != std::string::npos) name.erase(komma);
        },
        [&] {
            if (fertig) return;
            if (!name.empty() && DateiVorhanden(name)) {
                platform::soundBackend().playFile(name);
            } else {
                platform::soundBackend().stop();
            }
        },
    };
    SchritteAusfuehren(schritte, TonfehlerMelden);
}

}  // namespace common
