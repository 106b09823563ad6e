#include "env/benutzer.h"

#include <optional>

#include "common/schritte.h"
#include "common/ton.h"
#include "platform/folders.h"
#include "platform/screen.h"
#include "platform/unicode/unicode.h"
#include "platform/utf8.h"
#include "settings/ini.h"

namespace env {
namespace {

constexpr std::size_t kHoechstLaenge = 7;
constexpr const char* kAbschnitt = "Allgemein";
constexpr const char* kTitel = "Benutzername";
constexpr const char* kFrage =
    "Wählen Sie bitte einen Benutzernamen aus. Dieser darf bis zu 7 Zeichen lang sein.";

// An input box that can never be answered (no display, a screen that always cancels) must
// not hold the program in an endless loop: after this many unanswered questions the name
// falls back to kGast for this call, and nothing is stored, so the next call asks again.
constexpr int kHoechstFragen = 20;
constexpr const char* kGast = "Gast";

std::string Umgebung(const char* name) {
    return platform::utf8::fromSystem(platform::environment(name).value_or(""));
}

// Blanks at both ends go: a leading blank would otherwise become the capital letter.
std::string Normalisiert(const std::string& name) {
    const auto anfang = name.find_first_not_of(' ');
    if (anfang == std::string::npos) return {};
    const auto ende = name.find_last_not_of(' ');
    // The limit counts characters: a name of seven letters may hold "ł" or "ü".
    const std::string ganz = name.substr(anfang, ende - anfang + 1);
    return platform::unicode::capitalized(platform::utf8::prefix(ganz, kHoechstLaenge));
}

std::optional<std::string> Erfragen() {
    for (int frage = 0; frage < kHoechstFragen; ++frage) {
        common::Ton("#SystemQuestion");
        const std::optional<std::string> antwort = platform::screen().inputBox(kFrage, kTitel, "");
        if (antwort && !antwort->empty())
            return std::string(platform::utf8::prefix(*antwort, kHoechstLaenge));
    }
    return std::nullopt;
}

}  // namespace

std::string BenutzerName() {
    std::string gespeichert;
    std::string name;
    const auto wennLeer = [&name](auto quelle) {
        return [&name, quelle] {
            if (name.empty()) name = quelle();
        };
    };
    common::SchritteUeberspringen({
        [&] { gespeichert = name = settings::IniLesen("", kAbschnitt, "User", ""); },
        wennLeer([] { return Umgebung("User"); }),
        wennLeer([] { return Umgebung("USERID"); }),
        wennLeer([] { return Umgebung("Station"); }),
        wennLeer([] { return Umgebung("Username"); }),
        wennLeer([] { return settings::IniLesen("Win.Ini", "MS User Info", "DefName", ""); }),
        [&] { name = Normalisiert(name); },
    });

    // Typed names are taken as typed.
    if (name.empty()) {
        const auto antwort = Erfragen();
        if (!antwort) return kGast;
        name = *antwort;
    }

    common::SchritteUeberspringen({[&] {
        if (gespeichert.empty()) settings::IniSchreiben("", kAbschnitt, "User", name);
    }});
    return name;
}

}  // namespace env
