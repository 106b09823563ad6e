#include "common/textsuche.h"

#include <algorithm>
#include <numeric>

#include "platform/unicode/unicode.h"
#include "platform/utf8.h"

namespace common {
namespace {

char32_t AsciiKlein(char32_t c) {
    return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c;
}

bool PasstAn(std::u32string_view text, std::size_t pos, std::u32string_view suche) {
    for (std::size_t i = 0; i < suche.size(); ++i) {
        const char32_t s = suche[i];
        if (s != '?' && AsciiKlein(s) != AsciiKlein(text[pos + i])) return false;
    }
    return true;
}

// 0-based position of the first match at or after `ab`, npos for none.
std::size_t Suchen(std::u32string_view text, std::u32string_view suche, std::size_t ab) {
    if (suche.empty() || suche.size() > text.size()) return std::u32string_view::npos;
    const std::size_t letzte = text.size() - suche.size();
    for (std::size_t pos = ab; pos <= letzte; ++pos)
        if (PasstAn(text, pos, suche)) return pos;
    return std::u32string_view::npos;
}

std::u32string Gefaltet(std::string_view text) {
    std::u32string z = platform::utf8::toCodePoints(text);
    for (char32_t& c : z) c = platform::unicode::fold(c);
    return z;
}

}  // namespace

std::size_t QInStr2(std::size_t start, std::string_view text, std::string_view suche) {
    const std::u32string t = platform::utf8::toCodePoints(text);
    const std::u32string s = platform::utf8::toCodePoints(suche);
    const std::size_t p = Suchen(t, s, start < 1 ? 0 : start - 1);
    return p == std::u32string::npos ? 0 : p + 1;
}

std::size_t InCount(std::string_view text, std::string_view suche) {
    // UTF-8 is self-synchronising: a byte match of a whole text is a match of characters.
    if (suche.empty()) return 0;
    std::size_t anzahl = 0;
    for (std::size_t pos = text.find(suche); pos != std::string_view::npos;
         pos = text.find(suche, pos + suche.size()))
        ++anzahl;
    return anzahl;
}

std::vector<std::size_t> Fundstellen(const std::string& text, const std::string& suche) {
    std::vector<std::size_t> stellen;
    if (suche.empty()) return stellen;
    const std::u32string klein = Gefaltet(text);
    const std::u32string sucheKlein = Gefaltet(suche);
    // The text behind an inserted replacement is the original text behind the match, so the
    // search runs on the original once, never on a rebuilt text.
    for (std::size_t p = Suchen(klein, sucheKlein, 0); p != std::u32string::npos;
         p = Suchen(klein, sucheKlein, p + sucheKlein.size()))
        stellen.push_back(p);
    return stellen;
}

std::string AllesErsetzen(const std::string& text, const std::string& suche,
                          const std::string& ersatz, std::size_t& anzahl) {
    const auto stellen = Fundstellen(text, suche);
    anzahl = stellen.size();
    const std::u32string zeichen = platform::utf8::toCodePoints(text);
    const std::size_t laenge = platform::utf8::length(suche);
    std::string ergebnis;
    ergebnis.reserve(text.size() + stellen.size() * ersatz.size());
    std::size_t weiter = 0;
    for (std::size_t s : stellen) {
        ergebnis +=
            platform::utf8::fromCodePoints(std::u32string_view(zeichen).substr(weiter, s - weiter));
        ergebnis += ersatz;
        weiter = s + laenge;
    }
    ergebnis += platform::utf8::fromCodePoints(std::u32string_view(zeichen).substr(weiter));
    return ergebnis;
}

std::vector<std::string> ZeilenTeilen(const std::string& block) {
    const std::string s = block + "\r\n";
    std::vector<std::string> zeilen;
    std::size_t anfang = 0;
    while (anfang < s.size()) {
        const std::size_t cr = s.find('\r', anfang);
        zeilen.push_back(s.substr(anfang, cr - anfang));
        anfang = cr + 1;
        if (anfang < s.size() && s[anfang] == '\n') ++anfang;
    }
    return zeilen;
}

std::vector<std::size_t> SortierFolge(const std::vector<std::string>& zeilen) {
    std::vector<std::size_t> folge(zeilen.size());
    std::iota(folge.begin(), folge.end(), 0);
    // German collation: letter case ignored, accented letters right after their base letters;
    // lines equal there keep their order.
    std::stable_sort(folge.begin(), folge.end(), [&](std::size_t a, std::size_t b) {
        return platform::unicode::compareGerman(zeilen[a], zeilen[b]) < 0;
    });
    return folge;
}

std::string ZeilenSortieren(const std::string& block) {
    const auto zeilen = ZeilenTeilen(block);
    std::string ergebnis;
    ergebnis.reserve(block.size() + 2);
    bool erste = true;
    for (std::size_t i : SortierFolge(zeilen)) {
        if (!erste) ergebnis += "\r\n";
        ergebnis += zeilen[i];
        erste = false;
    }
    return ergebnis;
}

}  // namespace common
