#include "app/vergleich.h"

#include "platform/cp1252.h"

namespace app {

std::string Normieren(const std::string& text, const Einstellungen& e) {
    std::string ergebnis = e.GrossKlein == 0 ? platform::cp1252::lower(text) : text;
    std::string behalten;
    behalten.reserve(ergebnis.size());
    for (const char c : ergebnis) {
        const auto code = static_cast<unsigned char>(c);
        if (e.Satzzeichen == 0 && code >= 33 && code <= 64) continue;
        if (e.Leerzeichen == 0 && code == 32) continue;
        behalten += c;
    }
    return behalten;
}

bool IstRichtig(const std::string& antwort, const std::string& frage, const Einstellungen& e) {
    return Normieren(antwort, e) == Normieren(frage, e);
}

}  // namespace app
