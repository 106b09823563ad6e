#include "app/vergleich.h"

#include "platform/unicode/unicode.h"
#include "platform/utf8.h"

namespace app {
namespace {

// Nobody can type a control character, nor see an invisible one.
bool NieGetippt(char32_t c) {
    return platform::unicode::isControl(c) || platform::unicode::isDefaultIgnorable(c);
}

std::u32string Verglichen(std::string_view text, const Einstellungen& e) {
    std::u32string form;
    for (const char32_t c : Vergleichszeichen(text))
        if (Zaehlt(c, e)) form += Vergleichsform(c, e);
    return form;
}

}  // namespace

std::u32string Vergleichszeichen(std::string_view text) {
    return platform::utf8::toCodePoints(platform::unicode::nfc(text));
}

bool IstLeerzeichen(char32_t c) {
    return c == U' ' || (!platform::unicode::isControl(c) && platform::unicode::isWhiteSpace(c));
}

bool Zaehlt(char32_t c, const Einstellungen& e) {
    if (NieGetippt(c)) return false;
    if (IstLeerzeichen(c)) return e.Leerzeichen != 0;
    if (c >= 33 && c <= 64) return e.Satzzeichen != 0;
    return true;
}

char32_t Vergleichsform(char32_t c, const Einstellungen& e) {
    if (IstLeerzeichen(c)) return U' ';
    return e.GrossKlein == 0 ? platform::unicode::fold(c) : c;
}

std::string Normieren(const std::string& text, const Einstellungen& e) {
    return platform::utf8::fromCodePoints(Verglichen(text, e));
}

bool IstRichtig(const std::string& antwort, const std::string& frage, const Einstellungen& e) {
    return Verglichen(antwort, e) == Verglichen(frage, e);
}

bool NichtsEintippbar(const std::string& text) {
    // Composition changes nothing here (a base letter stays typable, a lone mark stays
    // alone), so the line is read as it stands and left at its first typable character.
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = platform::utf8::next(text, i);
        if (!NieGetippt(c) && !IstLeerzeichen(c) && !platform::unicode::isMark(c)) return false;
    }
    return true;
}

bool HatLeerzeichen(const std::string& text) {
    for (std::size_t i = 0; i < text.size();)
        if (IstLeerzeichen(platform::utf8::next(text, i))) return true;
    return false;
}

}  // namespace app
