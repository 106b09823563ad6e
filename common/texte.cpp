#include "common/texte.h"

#include <string_view>

#include "platform/encoding.h"
#include "platform/unicode/unicode.h"
#include "platform/utf8.h"

namespace common {
namespace {

bool istWortTrenner(char32_t c) {
    static constexpr std::u32string_view kTrenner = U" .,;!?°-_()[]{}=~<>«»\\/*+&:@\"";
    return c < 32 || kTrenner.find(c) != std::u32string_view::npos;
}

// A case-blind search on characters: both sides folded one character to one character, so
// the position of a match in the folded text is its position in the text.
std::size_t Finden(const std::u32string& text, const std::u32string& suche, std::size_t ab) {
    return text.find(suche, ab);
}

std::u32string Gefaltet(std::string_view text) {
    std::u32string z = platform::utf8::toCodePoints(text);
    for (char32_t& c : z) c = platform::unicode::fold(c);
    return z;
}

}  // namespace

std::string ErsetzeAlle(const std::string& text, const std::string& suche,
                        const std::string& ersatz) {
    if (text.empty() || suche.empty()) return text;
    const std::u32string zeichen = platform::utf8::toCodePoints(text);
    const std::u32string klein = Gefaltet(text);
    const std::u32string gesucht = Gefaltet(suche);
    std::string ergebnis;
    ergebnis.reserve(text.size());
    std::size_t von = 0;
    std::size_t anzahl = 0;
    for (std::size_t p = Finden(klein, gesucht, 0); p != std::u32string::npos;
         p = Finden(klein, gesucht, von)) {
        if (++anzahl > zeichen.size()) break;
        ergebnis +=
            platform::utf8::fromCodePoints(std::u32string_view(zeichen).substr(von, p - von));
        ergebnis += ersatz;
        von = p + gesucht.size();
    }
    ergebnis += platform::utf8::fromCodePoints(std::u32string_view(zeichen).substr(von));
    return ergebnis;
}

std::string WortAnfaengeGross(const std::string& text) {
    const std::u32string z = platform::utf8::toCodePoints(text);
    if (z.size() <= 1) return platform::unicode::upper(text);
    std::u32string ergebnis = z;
    ergebnis[0] = platform::unicode::toUpper(z[0]);
    for (std::size_t i = 1; i < z.size(); ++i) {
        const char32_t vorher = z[i - 1];
        // A three-letter file extension stays small.
        const bool endung = vorher == '.' && i == z.size() - 3;
        ergebnis[i] = istWortTrenner(vorher) && !endung ? platform::unicode::toUpper(z[i])
                                                        : platform::unicode::toLower(z[i]);
    }
    return platform::utf8::fromCodePoints(ergebnis);
}

std::string WandleUmlaute(const std::string& text) {
    return platform::dosUmlautsToLetters(text);
}

std::string MeldungsText(const std::string& text) {
    return ErsetzeAlle(text, "~", "\r\n");
}

std::string AussenText(const std::string& text) {
    return ErsetzeAlle(text, "~", "|");
}

}  // namespace common
