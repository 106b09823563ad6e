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

char32_t Abbilden(char32_t c, Schreibung schreibung) {
    switch (schreibung) {
        case Schreibung::Klein:
            return AsciiKlein(platform::unicode::toLower(c));
        case Schreibung::Gefaltet:
            return platform::unicode::fold(c);
        case Schreibung::AsciiKlein:
            break;
    }
    return AsciiKlein(c);
}

bool NurAscii(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// A text in the form searches compare: NFC, letter case as asked; for each byte of the form
// the byte of the text it came from, and where a user-perceived character of the text
// begins. The text is normalised piece by piece (cut where NFC joins nothing), so every
// piece of the form maps back to a piece of the text as it stands.
struct Form {
    std::string text;
    std::vector<std::size_t> ursprung;  // empty: the form's bytes are the text's bytes
    std::vector<bool> grenze;
};

Form AsciiForm(std::string_view text) {
    Form f;
    f.text.resize(text.size());
    std::transform(text.begin(), text.end(), f.text.begin(),
                   [](char c) { return char(AsciiKlein(static_cast<unsigned char>(c))); });
    f.grenze.assign(text.size() + 1, true);
    // CR LF is one character for the user.
    for (std::size_t i = 1; i < text.size(); ++i)
        if (text[i - 1] == '\r' && text[i] == '\n') f.grenze[i] = false;
    return f;
}

Form UnicodeForm(std::string_view text, Schreibung schreibung) {
    Form f;
    std::vector<bool> anfang(text.size() + 1, false);
    for (std::size_t s : platform::unicode::graphemeStarts(text)) anfang[s] = true;
    f.text.reserve(text.size());
    f.ursprung.reserve(text.size() + 1);
    f.grenze.reserve(text.size() + 1);
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t von = i;
        const char32_t erstes = platform::utf8::next(text, i);
        bool allein = true;
        for (std::size_t j = i; j < text.size();) {
            if (platform::unicode::nfcBoundaryBefore(platform::utf8::next(text, j))) break;
            i = j;
            allein = false;
        }
        const std::size_t vorher = f.text.size();
        if (allein && platform::unicode::nfcAlone(erstes)) {
            platform::utf8::append(f.text, Abbilden(erstes, schreibung));
        } else {
            const std::string stueck = platform::unicode::nfc(text.substr(von, i - von));
            for (std::size_t k = 0; k < stueck.size();)
                platform::utf8::append(f.text,
                                       Abbilden(platform::utf8::next(stueck, k), schreibung));
        }
        f.ursprung.resize(f.text.size(), von);
        f.grenze.resize(f.text.size(), false);
        if (f.text.size() > vorher) f.grenze[vorher] = anfang[von];
    }
    f.ursprung.push_back(text.size());
    f.grenze.push_back(true);
    return f;
}

Form Bilden(std::string_view text, Schreibung schreibung) {
    return NurAscii(text) ? AsciiForm(text) : UnicodeForm(text, schreibung);
}

}  // namespace

// The search text as literal pieces and "?" wildcards, each wildcard one whole character.
struct Suchtext::Muster {
    struct Teil {
        std::string text;
        bool platzhalter = false;
    };
    std::vector<Teil> teile;

    Muster(std::string_view suche, Schreibung schreibung) {
        const Form f = Bilden(suche, schreibung);
        for (std::size_t a = 0; a < f.text.size();) {
            std::size_t e = a + 1;
            while (e < f.text.size() && !f.grenze[e]) ++e;
            const std::string_view zeichen = std::string_view(f.text).substr(a, e - a);
            if (zeichen == "?")
                teile.push_back({{}, true});
            else if (teile.empty() || teile.back().platzhalter)
                teile.push_back({std::string(zeichen), false});
            else
                teile.back().text += zeichen;
            a = e;
        }
    }
};

Suchtext::Suchtext(std::string_view text, Schreibung schreibung) {
    Form f = Bilden(text, schreibung);
    form_ = std::move(f.text);
    ursprung_ = std::move(f.ursprung);
    grenze_ = std::move(f.grenze);
}

std::size_t Suchtext::NaechsteGrenze(std::size_t pos) const {
    do ++pos;
    while (pos < form_.size() && !grenze_[pos]);
    return std::min(pos, form_.size());
}

// The end of a match of `m` that begins at `pos` of the form.
std::optional<std::size_t> Suchtext::PasstAb(const Muster& m, std::size_t pos) const {
    if (!grenze_[pos]) return std::nullopt;
    for (const Muster::Teil& t : m.teile) {
        if (t.platzhalter) {
            if (pos >= form_.size() || !grenze_[pos]) return std::nullopt;
            pos = NaechsteGrenze(pos);
        } else {
            if (form_.compare(pos, t.text.size(), t.text) != 0) return std::nullopt;
            pos += t.text.size();
        }
    }
    if (!grenze_[pos]) return std::nullopt;
    return pos;
}

// The first match at or after `p` of the form, as positions of the form.
std::optional<std::pair<std::size_t, std::size_t>> Suchtext::Naechster(const Muster& m,
                                                                       std::size_t p) const {
    if (m.teile.empty()) return std::nullopt;
    const bool wort = !m.teile.front().platzhalter;
    for (std::size_t k = p; k < form_.size(); ++k) {
        if (wort) {
            k = form_.find(m.teile.front().text, k);
            if (k == std::string::npos) break;
        }
        if (const auto ende = PasstAb(m, k)) return std::pair{k, *ende};
    }
    return std::nullopt;
}

std::optional<Fund> Suchtext::Finde(std::string_view suche, Schreibung schreibung,
                                    std::size_t ab) const {
    std::size_t p = ab;
    if (!ursprung_.empty())
        p = std::size_t(std::lower_bound(ursprung_.begin(), ursprung_.end(), ab) -
                        ursprung_.begin());
    const auto f = Naechster(Muster(suche, schreibung), p);
    if (!f) return std::nullopt;
    return Fund{Ursprung(f->first), Ursprung(f->second)};
}

std::vector<Fund> Suchtext::AlleFunde(std::string_view suche, Schreibung schreibung) const {
    std::vector<Fund> funde;
    const Muster m(suche, schreibung);
    for (auto f = Naechster(m, 0); f; f = Naechster(m, f->second))
        funde.push_back({Ursprung(f->first), Ursprung(f->second)});
    return funde;
}

std::size_t QInStr2(std::size_t start, std::string_view text, std::string_view suche) {
    const std::size_t ab = platform::utf8::offsetOf(text, start < 1 ? 0 : start - 1);
    if (ab >= text.size()) return 0;
    const auto f = Suchtext(text, Schreibung::AsciiKlein).Finde(suche, Schreibung::AsciiKlein, ab);
    return f ? platform::utf8::length(text.substr(0, f->anfang)) + 1 : 0;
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

std::string AllesErsetzen(const std::string& text, const std::string& suche,
                          const std::string& ersatz, std::size_t& anzahl) {
    const auto funde = Suchtext(text, Schreibung::Gefaltet).AlleFunde(suche, Schreibung::Gefaltet);
    anzahl = funde.size();
    std::string ergebnis;
    ergebnis.reserve(text.size() + funde.size() * ersatz.size());
    std::size_t weiter = 0;
    for (const Fund& f : funde) {
        ergebnis.append(text, weiter, f.anfang - weiter);
        ergebnis += ersatz;
        weiter = f.ende;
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
    // A selection of whole lines ends with a line end: the lines before it are sorted and
    // the end stays, so no line is joined to the one behind the selection.
    std::string_view zeilenBlock(block), ende;
    if (zeilenBlock.ends_with("\r\n"))
        ende = "\r\n";
    else if (zeilenBlock.ends_with('\r'))
        ende = "\r";
    zeilenBlock.remove_suffix(ende.size());
    const auto zeilen = ZeilenTeilen(std::string(zeilenBlock));
    std::string ergebnis;
    ergebnis.reserve(block.size() + 2);
    bool erste = true;
    for (std::size_t i : SortierFolge(zeilen)) {
        if (!erste) ergebnis += "\r\n";
        ergebnis += zeilen[i];
        erste = false;
    }
    ergebnis += ende;
    return ergebnis;
}

}  // namespace common
