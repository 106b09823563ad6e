/*
 * Turns an error number into a record in the settings, a sound and one modal box, and hands the
 * user's choice back as a number. Fehlermeldung writes the record before it opens the box, so the
 * record does not depend on the answer. MitFehlermeldung wraps the same call as a callback for the
 * step runner and takes the number and the explanation from the error it is given.
 */
#include "common/fehlermeldung.h"

#include <utility>

#include "common/fehlertexte.h"
#include "common/texte.h"
#include "common/ton.h"
#include "common/zahlen.h"
#include "platform/clock.h"
#include "platform/screen.h"
#include "programm.h"
#include "settings/ini.h"

namespace common {
namespace {

// An answer, not a button position: a box closed without a choice counts as abort.
constexpr int kAbbruch = 3;
// Positions counted from 1 in the order abort, retry, ignore, as the box's default button expects
// them.
constexpr int kKnopfWiederholen = 2;
constexpr int kKnopfIgnorieren = 3;

std::string Tipp(int nummer) {
    switch (nummer) {
        case 482:
            return "Tipp: Ist der Drucker angeschaltet?";
        case 52:
        case 53:
        case 64:
        case 75:
        case 76:
            return "Tipp: Ist der Dateiname in Ordnung?";
        case 70:
            return "Tipp: Ist der Schreibschutz entfernt?";
        case 71:
            return "Tipp: Ist eine Diskette eingelegt?";
        case 28:
            return "Tipp: Das Programm sollte neu gestartet werden.";
        case 380:
            return "Tipp: Evtl. andere Schriftart wählen.";
        default:
            return {};
    }
}

// Division by zero, reading past the end of a file and a refused control value are the
// errors where going on is the likely wish.
int StandardKnopf(int nummer) {
    return (nummer == 11 || nummer == 62 || nummer == 380) ? kKnopfIgnorieren : kKnopfWiederholen;
}

void Aufzeichnen(int nummer, const std::string& beschreibung, int pos,
                 const std::string& systemTeil) {
    const std::pair<const char*, std::string> eintraege[] = {
        {"Programm", programm::kModulName},
        {"Wann", ZeitstempelText(platform::localNow())},
        {"Nummer", std::to_string(nummer)},
        {"Pos", std::to_string(pos)},
        {"Txt1", beschreibung},
        {"Txt2", systemTeil},
    };
    // A settings file that cannot be written must not keep the user from seeing the error.
    for (const auto& [schluessel, wert] : eintraege) {
        // Each entry has its own try, so one failed write does not stop the entries after it.
        try {
            settings::IniSchreiben("", "Fehler", schluessel, wert);
        } catch (...) {
        }
    }
}

}  // namespace

int Fehlermeldung(int nummer, const std::string& beschreibung, int pos,
                  const std::string& fehlertext) {
    if (nummer == 0) return 0;

    platform::screen().setPointer(platform::PointerDefault);
    Ton("#SystemHand");

    std::string systemTeil;
    // A negative number gets no system text, but it is still recorded and shown. 53 gives "Datei
    // nicht gefunden (53).".
    if (nummer > 0) systemTeil = SystemText(nummer) + " (" + std::to_string(nummer) + ").";

    Aufzeichnen(nummer, beschreibung, pos, systemTeil);

    std::string meldung;
    if (!beschreibung.empty()) meldung = beschreibung + "~~";
    // Which file, which folder, which limit: without it the number alone explains nothing.
    if (!fehlertext.empty()) meldung += fehlertext + "~~";
    meldung += systemTeil;
    // With the description "Laden" and no explanation, 53 ends up as "Laden~~Datei nicht gefunden
    // (53).~~Tipp: Ist der Dateiname in Ordnung?".
    if (const std::string tipp = Tipp(nummer); !tipp.empty()) meldung += "~~" + tipp;

    platform::MessageBox box;
    box.text = MeldungsText(meldung);
    box.title = std::string("Fehler in ") + programm::kModulName;
    box.buttons = platform::Buttons::AbortRetryIgnore;
    box.icon = platform::Icon::Exclamation;
    box.defaultButton = StandardKnopf(nummer);
    box.systemModal = true;

    const int antwort = platform::screen().messageBox(box);
    return antwort == platform::IdCancel ? kAbbruch : antwort;
}

Bericht MitFehlermeldung(std::string beschreibung) {
    // The closure owns the description, so the report stays usable after the caller's string is
    // gone.
    return [beschreibung = std::move(beschreibung)](const platform::RuntimeError& fehler, int pos) {
        return Fehlermeldung(fehler.nummer(), beschreibung, pos, fehler.text());
    };
}

}  // namespace common
