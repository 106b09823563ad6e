#include "common/texte.h"

#include <string_view>

#include "platform/cp1252.h"

namespace common {
namespace {

bool istWortTrenner(char c) {
    static constexpr std::string_view kTrenner = " .,;!?\xB0-_()[]{}=~<>\xAB\xBB\\/*+&:@\"";
    return static_cast<unsigned char>(c) < 32 || kTrenner.find(c) != std::string_view::npos;
}

}  // namespace

std::string ErsetzeAlle(const std::string& text, const std::string& suche,
                        const std::string& ersatz) {
    if (text.empty() || suche.empty()) return text;
    // Searching the lower-case copy finds what a case-blind search of the text finds; the
    // result is assembled once from the untouched text, so no match rebuilds the rest.
    const std::string klein = platform::cp1252::lower(text);
    const std::string gesucht = platform::cp1252::lower(suche);
    std::string ergebnis;
    ergebnis.reserve(text.size());
    std::size_t von = 0;
    std::size_t anzahl = 0;
    for (std::size_t p = klein.find(gesucht); p != std::string::npos;
         p = klein.find(gesucht, von)) {
        if (++anzahl > text.size()) break;
        ergebnis.append(text, von, p - von);
        ergebnis += ersatz;
        von = p + suche.size();
    }
    ergebnis.append(text, von, std::string::npos);
    return ergebnis;
}

std::string WortAnfaengeGross(const std::string& text) {
    if (text.size() <= 1) return platform::cp1252::upper(text);
    std::string ergebnis = text;
    ergebnis[0] = platform::cp1252::toUpper(text[0]);
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char vorher = text[i - 1];
        // A three-letter file extension stays small.
        const bool endung = vorher == '.' && i == text.size() - 3;
        ergebnis[i] = istWortTrenner(vorher) && !endung ? platform::cp1252::toUpper(text[i])
                                                        : platform::cp1252::toLower(text[i]);
    }
    return ergebnis;
}

std::string WandleUmlaute(const std::string& text) {
    std::string ergebnis = text;
    for (char& c : ergebnis) {
        switch (static_cast<unsigned char>(c)) {
            case 132:
                c = '\xE4';
                break;  // ä
            case 148:
                c = '\xF6';
                break;  // ö
            case 129:
                c = '\xFC';
                break;  // ü
            case 225:
                c = '\xDF';
                break;  // ß
            case 142:
                c = '\xC4';
                break;  // Ä
            case 153:
                c = '\xD6';
                break;  // Ö
            case 154:
                c = '\xDC';
                break;  // Ü
            default:
                break;
        }
    }
    return ergebnis;
}

std::string MeldungsText(const std::string& text) {
    return ErsetzeAlle(text, "~", "\r\n");
}

std::string AussenText(const std::string& text) {
    return ErsetzeAlle(text, "~", "|");
}

}  // namespace common
