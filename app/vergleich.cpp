#include "app/vergleich.h"

#include "platform/unicode/unicode.h"
#include "platform/utf8.h"

namespace app {

std::string Normieren(const std::string& text, const Einstellungen& e) {
    const std::string zusammengesetzt = platform::unicode::nfc(text);
    std::string behalten;
    behalten.reserve(zusammengesetzt.size());
    for (std::size_t i = 0; i < zusammengesetzt.size();) {
        char32_t c = platform::utf8::next(zusammengesetzt, i);
        if (platform::unicode::isControl(c)) continue;
        if (e.Satzzeichen == 0 && c >= 33 && c <= 64) continue;
        if (e.Leerzeichen == 0 && c == 32) continue;
        if (e.GrossKlein == 0) c = platform::unicode::fold(c);
        platform::utf8::append(behalten, c);
    }
    return behalten;
}

bool NurSteuerzeichen(const std::string& text) {
    if (text.empty()) return false;
    for (std::size_t i = 0; i < text.size();)
        if (!platform::unicode::isControl(platform::utf8::next(text, i))) return false;
    return true;
}

bool IstRichtig(const std::string& antwort, const std::string& frage, const Einstellungen& e) {
    return Normieren(antwort, e) == Normieren(frage, e);
}

}  // namespace app
