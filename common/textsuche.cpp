#include "common/textsuche.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "platform/cp1252.h"

namespace common {
namespace {

char AsciiKlein(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool PasstAn(std::string_view text, std::size_t pos, std::string_view suche) {
    for (std::size_t i = 0; i < suche.size(); ++i) {
        const char s = suche[i];
        if (s != '?' && AsciiKlein(s) != AsciiKlein(text[pos + i])) return false;
    }
    return true;
}

}  // namespace

std::size_t QInStr2(std::size_t start, std::string_view text, std::string_view suche) {
    if (suche.empty() || suche.size() > text.size()) return 0;
    const std::size_t ab = start < 1 ? 0 : start - 1;
    const std::size_t letzte = text.size() - suche.size();
    for (std::size_t pos = ab; pos <= letzte; ++pos)
        if (PasstAn(text, pos, suche)) return pos + 1;
    return 0;
}

std::size_t InCount(std::string_view text, std::string_view suche) {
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
    const std::string klein = platform::cp1252::lower(text);
    const std::string sucheKlein = platform::cp1252::lower(suche);
    // The text behind an inserted replacement is the original text behind the match, so the
    // search runs on the original once, never on a rebuilt text.
    for (std::size_t p = QInStr2(1, klein, sucheKlein); p != 0;
         p = QInStr2(p + suche.size(), klein, sucheKlein))
        stellen.push_back(p - 1);
    return stellen;
}

std::string AllesErsetzen(const std::string& text, const std::string& suche,
                          const std::string& ersatz, std::size_t& anzahl) {
    const auto stellen = Fundstellen(text, suche);
    anzahl = stellen.size();
    std::string ergebnis;
    ergebnis.reserve(text.size() + stellen.size() * ersatz.size());
    std::size_t weiter = 0;
    for (std::size_t s : stellen) {
        ergebnis.append(text, weiter, s - weiter);
        ergebnis += ersatz;
        weiter = s + suche.size();
    }
    ergebnis.append(text, weiter, std::string::npos);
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

namespace {

// The sort key of a line: lower case, and the accented letters of Windows-1252 under their
// base letters (ä with a, ß as ss), as a German reader looks them up.
std::string Sortierschluessel(const std::string& zeile) {
    static const auto basis = [] {
        std::array<const char*, 256> b{};
        const auto setze = [&b](const char* zeichen, const char* wert) {
            for (const char* z = zeichen; *z; ++z) b[static_cast<unsigned char>(*z)] = wert;
        };
        setze("\xE0\xE1\xE2\xE3\xE4\xE5", "a");
        setze("\xE7", "c");
        setze("\xE8\xE9\xEA\xEB", "e");
        setze("\xEC\xED\xEE\xEF", "i");
        setze("\xF1", "n");
        setze("\xF2\xF3\xF4\xF5\xF6\xF8", "o");
        setze("\xF9\xFA\xFB\xFC", "u");
        setze("\xFD\xFF", "y");
        setze("\x9A", "s");
        setze("\x9E", "z");
        setze("\xDF", "ss");
        setze("\xE6", "ae");
        setze("\x9C", "oe");
        return b;
    }();
    std::string schluessel;
    schluessel.reserve(zeile.size());
    for (const char c : platform::cp1252::lower(zeile)) {
        const char* b = basis[static_cast<unsigned char>(c)];
        if (b)
            schluessel += b;
        else
            schluessel += c;
    }
    return schluessel;
}

bool Vor(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

}  // namespace

std::vector<std::size_t> SortierFolge(const std::vector<std::string>& zeilen) {
    struct Schluessel {
        std::string basis, klein;
    };
    std::vector<Schluessel> schluessel;
    schluessel.reserve(zeilen.size());
    for (const auto& z : zeilen)
        schluessel.push_back({Sortierschluessel(z), platform::cp1252::lower(z)});
    std::vector<std::size_t> folge(zeilen.size());
    std::iota(folge.begin(), folge.end(), 0);
    // Base letters first; lines equal there stand in the order of their small letters
    // (plain before accented), and equal lines keep their order.
    std::stable_sort(folge.begin(), folge.end(), [&](std::size_t a, std::size_t b) {
        if (schluessel[a].basis != schluessel[b].basis)
            return Vor(schluessel[a].basis, schluessel[b].basis);
        return Vor(schluessel[a].klein, schluessel[b].klein);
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
