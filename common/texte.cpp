/*
 * Changes the case of words and swaps single characters in texts. Capitalising works on code
 * points, so an umlaut counts as one position; the replacements are passed on to shared helpers.
 */
#include "common/texte.h"

#include <string_view>

#include "common/textsuche.h"
#include "platform/encoding.h"
#include "platform/unicode/unicode.h"
#include "platform/utf8.h"

namespace common {
namespace {

bool istWortTrenner(char32_t c) {
    static constexpr std::u32string_view kTrenner = U" .,;!?°-_()[]{}=~<>«»\\/*+&:@\"";
    return c < 32 || kTrenner.find(c) != std::u32string_view::npos;
}

}  // namespace

std::string WortAnfaengeGross(const std::string& text) {
    const std::u32string z = platform::utf8::toCodePoints(text);
    if (z.size() <= 1) return platform::unicode::upper(text);
    std::u32string ergebnis = z;
    ergebnis[0] = platform::unicode::toUpper(z[0]);
    for (std::size_t i = 1; i < z.size(); ++i) {
        // In "BRIEF.TXT" (9 characters) the dot stands before i = 6 = 9 - 3, which gives
        // "Brief.txt". With two characters the subtraction wraps to a huge value that no index
        // reaches.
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
    return AllesErsetzen(text, "~", "\r\n");
}

// A folder "a~b" becomes "a|b"; left alone, MeldungsText would break its name over two lines.
std::string AussenText(const std::string& text) {
    return AllesErsetzen(text, "~", "|");
}

}  // namespace common
