#include "common/textsuche.h"

#include <algorithm>
#include <numeric>

#include "platform/unicode/unicode.h"
#include "platform/utf8.h"

namespace common {
namespace {

template <class Zeichen>
Zeichen AsciiKlein(Zeichen c) {
    return (c >= 'A' && c <= 'Z') ? Zeichen(c - 'A' + 'a') : c;
}

template <class Zeichen>
bool PasstAn(std::basic_string_view<Zeichen> text, std::size_t pos,
             std::basic_string_view<Zeichen> suche) {
    for (std::size_t i = 0; i < suche.size(); ++i) {
        const Zeichen s = suche[i];
        if (s != '?' && AsciiKlein(s) != AsciiKlein(text[pos + i])) return false;
    }
    return true;
}

// 0-based position of the first match at or after `ab`, npos for none.
template <class Zeichen>
std::size_t Suchen(std::basic_string_view<Zeichen> text, std::basic_string_view<Zeichen> suche,
                   std::size_t ab) {
    if (suche.empty() || suche.size() > text.size()) return std::string_view::npos;
    const std::size_t letzte = text.size() - suche.size();
    for (std::size_t pos = ab; pos <= letzte; ++pos)
        if (PasstAn(text, pos, suche)) return pos;
    return std::string_view::npos;
}

// Plain ASCII, the usual text: bytes are characters, and the search runs on them directly.
bool NurAscii(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

std::u32string Gefaltet(std::string_view text) {
    std::u32string z = platform::utf8::toCodePoints(text);
    for (char32_t& c : z) c = platform::unicode::fold(c);
    return z;
}

std::string AsciiGefaltet(std::string_view text) {
    std::string z(text);
    for (char& c : z) c = AsciiKlein(c);
    return z;
}

// Both texts folded already. The text behind an inserted replacement is the original text
// behind the match, so the search runs on the original once, never on a rebuilt text.
template <class Text>
std::vector<std::size_t> AlleStellen(const Text& text, const Text& suche) {
    std::vector<std::size_t> stellen;
    using Sicht = std::basic_string_view<typename Text::value_type>;
    const bool platzhalter = suche.find('?') != Text::npos;
    const auto Naechste = [&](std::size_t ab) {
        return platzhalter ? Suchen(Sicht(text), Sicht(suche), ab) : Sicht(text).find(suche, ab);
    };
    for (std::size_t p = Naechste(0); p != Sicht::npos; p = Naechste(p + suche.size()))
        stellen.push_back(p);
    return stellen;
}

}  // namespace

std::size_t QInStr2(std::size_t start, std::string_view text, std::string_view suche) {
    const std::size_t ab = start < 1 ? 0 : start - 1;
    std::size_t p = std::string_view::npos;
    if (NurAscii(text) && NurAscii(suche)) {
        p = Suchen(text, suche, ab);
    } else {
        const std::u32string t = platform::utf8::toCodePoints(text);
        const std::u32string s = platform::utf8::toCodePoints(suche);
        p = Suchen(std::u32string_view(t), std::u32string_view(s), ab);
    }
    return p == std::string_view::npos ? 0 : p + 1;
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
    if (suche.empty()) return {};
    if (NurAscii(text) && NurAscii(suche))
        return AlleStellen(AsciiGefaltet(text), AsciiGefaltet(suche));
    return AlleStellen(Gefaltet(text), Gefaltet(suche));
}

std::string AllesErsetzen(const std::string& text, const std::string& suche,
                          const std::string& ersatz, std::size_t& anzahl) {
    const auto stellen = Fundstellen(text, suche);
    anzahl = stellen.size();
    const std::size_t laenge = platform::utf8::length(suche);
    std::string ergebnis;
    ergebnis.reserve(text.size() + stellen.size() * ersatz.size());
    // Character positions to byte offsets, walking the text once; in ASCII they are equal.
    const bool ascii = NurAscii(text);
    std::size_t zeichen = 0, byte = 0, weiter = 0;
    const auto Vorruecken = [&](std::size_t bis) {
        if (ascii) return std::min(bis, text.size());
        for (; zeichen < bis && byte < text.size(); ++zeichen) platform::utf8::next(text, byte);
        return byte;
    };
    for (std::size_t s : stellen) {
        const std::size_t von = Vorruecken(s);
        ergebnis.append(text, weiter, von - weiter);
        ergebnis += ersatz;
        weiter = Vorruecken(s + laenge);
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
