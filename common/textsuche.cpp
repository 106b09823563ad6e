#include "common/textsuche.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <optional>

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

// Eight bytes at a time: a text the size the editor holds is read in microseconds.
constexpr std::uint64_t kJedesByte = 0x0101010101010101ull;
constexpr std::uint64_t kHoheBits = 0x8080808080808080ull;

std::uint64_t Wort(const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

bool NurAscii(std::string_view text) {
    std::uint64_t oder = 0;
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) oder |= Wort(text.data() + i);
    for (; i < text.size(); ++i) oder |= static_cast<unsigned char>(text[i]);
    return (oder & kHoheBits) == 0;
}

// A-Z to a-z in eight bytes at once; bytes from 0x80 on (all of UTF-8's multibyte
// sequences) stay.
std::uint64_t AsciiKleinWort(std::uint64_t w) {
    const std::uint64_t sieben = w & ~kHoheBits;
    const std::uint64_t abA = sieben + (0x80 - 'A') * kJedesByte;
    const std::uint64_t nachZ = sieben + (0x80 - 'Z' - 1) * kJedesByte;
    const std::uint64_t gross = abA & ~nachZ & ~w & kHoheBits;
    return w | (gross >> 2);
}

// A text in the form searches compare: NFC, letter case as asked; for each byte of the form
// the byte of the text it came from, and where a user-perceived character of the text
// begins. The text is normalised piece by piece (cut where NFC joins nothing), so every
// piece of the form maps back to a piece of the text as it stands.
struct Form {
    std::string text;
    std::vector<std::size_t> ursprung;  // empty: the form's bytes are the text's bytes
    // Empty: every character of the form is one of the text, but CR LF, which is one.
    std::vector<bool> grenze;
};

// Below U+0300 every character is its own NFC and its own user-perceived character: such
// texts (German ones among them) need neither ICU's normaliser nor its break rules. Their
// UTF-8 never holds a byte from 0xCC on.
bool UnterKombinierendenZeichen(std::string_view text) {
    unsigned char hoechstes = 0;
    for (char c : text) hoechstes = std::max(hoechstes, static_cast<unsigned char>(c));
    return hoechstes < 0xCC && platform::utf8::isValid(text);
}

// A-Z lowered byte by byte; the bytes of other characters are never in that range.
Form AsciiForm(std::string_view text) {
    Form f;
    f.text.resize(text.size());
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        const std::uint64_t w = AsciiKleinWort(Wort(text.data() + i));
        std::memcpy(f.text.data() + i, &w, sizeof w);
    }
    for (; i < text.size(); ++i) f.text[i] = char(AsciiKlein(static_cast<unsigned char>(text[i])));
    return f;
}

// A text below U+0300 mapped character by character; empty when a mapped character would
// take other bytes than its original (so the form could not share the text's offsets).
std::optional<Form> EinfacheForm(std::string_view text, Schreibung schreibung) {
    Form f = AsciiForm(text);
    if (schreibung == Schreibung::AsciiKlein) return f;
    // Only the multibyte characters are left to map; the ASCII between them is done.
    for (std::size_t i = 0; i < text.size();) {
        if (i + 8 <= text.size() && (Wort(text.data() + i) & kHoheBits) == 0) {
            i += 8;
            continue;
        }
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t von = i;
        const char32_t c = Abbilden(platform::utf8::next(text, i), schreibung);
        std::string zeichen;
        platform::utf8::append(zeichen, c);
        if (zeichen.size() != i - von) return std::nullopt;
        f.text.replace(von, zeichen.size(), zeichen);
    }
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

Form Bilden(std::string_view text, Schreibung schreibung, bool ascii) {
    if (ascii) return AsciiForm(text);
    if (UnterKombinierendenZeichen(text))
        if (auto f = EinfacheForm(text, schreibung)) return std::move(*f);
    return UnicodeForm(text, schreibung);
}

constexpr std::size_t kKeiner = std::string::npos;
constexpr std::size_t kUnbekannt = std::string::npos - 1;

bool ZeichenGrenze(std::string_view form, std::size_t pos) {
    if (pos == 0 || pos >= form.size()) return true;
    const auto b = static_cast<unsigned char>(form[pos]);
    return (b & 0xC0) != 0x80 && !(b == '\n' && form[pos - 1] == '\r');
}

}  // namespace

// The search text as literal pieces and "?" wildcards, each wildcard one whole character.
struct Suchtext::Muster {
    struct Teil {
        std::string text;
        bool platzhalter = false;
    };
    std::vector<Teil> teile;
    // For each piece, where it occurs next in the searched form (as last looked up).
    mutable std::vector<std::size_t> vorkommen;

    Muster(std::string_view suche, Schreibung schreibung) {
        const Form f = Bilden(suche, schreibung, common::NurAscii(suche));
        const auto Grenze = [&](std::size_t i) {
            return f.grenze.empty() ? ZeichenGrenze(f.text, i) : f.grenze[i];
        };
        for (std::size_t a = 0; a < f.text.size();) {
            std::size_t e = a + 1;
            while (e < f.text.size() && !Grenze(e)) ++e;
            const std::string_view zeichen = std::string_view(f.text).substr(a, e - a);
            if (zeichen == "?")
                teile.push_back({{}, true});
            else if (teile.empty() || teile.back().platzhalter)
                teile.push_back({std::string(zeichen), false});
            else
                teile.back().text += zeichen;
            a = e;
        }
        vorkommen.assign(teile.size(), kUnbekannt);
    }
};

Suchtext::Suchtext(std::string_view text, Schreibung schreibung) : ascii_(common::NurAscii(text)) {
    Form f = Bilden(text, schreibung, ascii_);
    form_ = std::move(f.text);
    ursprung_ = std::move(f.ursprung);
    grenze_ = std::move(f.grenze);
}

std::size_t Suchtext::NaechsteGrenze(std::size_t pos) const {
    const std::size_t n = form_.size();
    do ++pos;
    while (pos < n && !Grenze(pos));
    return std::min(pos, n);
}

// The end of a match of `m` that begins at `pos` of the form; kKeiner when none begins there.
std::size_t Suchtext::PasstAb(const Muster& m, std::size_t pos) const {
    if (!Grenze(pos)) return kKeiner;
    for (const Muster::Teil& t : m.teile) {
        if (t.platzhalter) {
            if (pos >= form_.size() || !Grenze(pos)) return kKeiner;
            pos = NaechsteGrenze(pos);
        } else {
            const std::size_t n = t.text.size();
            if (n > form_.size() - pos || form_[pos] != t.text[0] ||
                std::memcmp(form_.data() + pos, t.text.data(), n) != 0)
                return kKeiner;
            pos += n;
        }
    }
    if (!Grenze(pos)) return kKeiner;
    return pos;
}

// The first match beginning at `p` of the form or later, and before `bis`, as positions of
// the form.
std::optional<std::pair<std::size_t, std::size_t>> Suchtext::Naechster(const Muster& m,
                                                                       std::size_t p,
                                                                       std::size_t bis) const {
    if (m.teile.empty()) return std::nullopt;
    bis = std::min(bis, form_.size());
    const bool wort = !m.teile.front().platzhalter;
    if (m.teile.size() == 1 && wort) {
        // The usual search, one piece without a wildcard: it only has to begin and end
        // between characters.
        const std::string& t = m.teile.front().text;
        for (std::size_t k = form_.find(t, p); k < bis; k = form_.find(t, k + 1))
            if (Grenze(k) && Grenze(k + t.size())) return std::pair{k, k + t.size()};
        return std::nullopt;
    }
    // Each literal piece is looked up once per stretch of the form: one that does not occur
    // behind `p` rules out any match, and the piece found furthest away anchors the search,
    // so that the text is tried only where that rarest piece stands.
    std::size_t anker = kKeiner;
    for (std::size_t i = 0; i < m.teile.size(); ++i) {
        if (m.teile[i].platzhalter) continue;
        std::size_t& v = m.vorkommen[i];
        if (v == kUnbekannt || v < p) v = form_.find(m.teile[i].text, p);
        if (v == std::string::npos) return std::nullopt;
        if (anker == kKeiner || v > m.vorkommen[anker]) anker = i;
    }
    if (anker == kKeiner) {  // wildcards only: every character may begin a match
        for (std::size_t k = p; k < bis; ++k)
            if (const std::size_t ende = PasstAb(m, k); ende != kKeiner) return std::pair{k, ende};
        return std::nullopt;
    }
    // The pieces before the anchor take a fixed way back from each place it stands, so the
    // places of the anchor give the beginnings in their order.
    const std::string& t = m.teile[anker].text;
    for (std::size_t x = m.vorkommen[anker]; x != std::string::npos; x = form_.find(t, x + 1)) {
        const std::size_t k = Zurueck(m, anker, x);
        if (k == kKeiner || k < p) continue;
        if (k >= bis) break;
        if (const std::size_t ende = PasstAb(m, k); ende != kKeiner) return std::pair{k, ende};
    }
    return std::nullopt;
}

// Where a match must begin whose piece `anker` stands at `x`; kKeiner when the pieces
// before it do not fit.
std::size_t Suchtext::Zurueck(const Muster& m, std::size_t anker, std::size_t x) const {
    for (std::size_t i = anker; i-- > 0;) {
        const Muster::Teil& t = m.teile[i];
        if (t.platzhalter) {
            if (x == 0 || !Grenze(x)) return kKeiner;
            do --x;
            while (x > 0 && !Grenze(x));
        } else {
            const std::size_t n = t.text.size();
            if (x < n || std::memcmp(form_.data() + x - n, t.text.data(), n) != 0) return kKeiner;
            x -= n;
        }
    }
    return x;
}

std::size_t Suchtext::FormPos(std::size_t byte) const {
    if (ursprung_.empty()) return byte;
    return std::size_t(std::lower_bound(ursprung_.begin(), ursprung_.end(), byte) -
                       ursprung_.begin());
}

std::optional<Fund> Suchtext::Finde(std::string_view suche, Schreibung schreibung, std::size_t ab,
                                    std::size_t bis) const {
    const auto f = Naechster(Muster(suche, schreibung), FormPos(ab),
                             bis == std::string::npos ? bis : FormPos(bis));
    if (!f) return std::nullopt;
    return Fund{Ursprung(f->first), Ursprung(f->second)};
}

void Suchtext::JederFund(std::string_view suche, Schreibung schreibung,
                         const std::function<void(const Fund&)>& tun) const {
    const Muster m(suche, schreibung);
    for (auto f = Naechster(m, 0, std::string::npos); f;
         f = Naechster(m, f->second, std::string::npos))
        tun(Fund{Ursprung(f->first), Ursprung(f->second)});
}

std::vector<Fund> Suchtext::AlleFunde(std::string_view suche, Schreibung schreibung) const {
    std::vector<Fund> funde;
    JederFund(suche, schreibung, [&](const Fund& f) { funde.push_back(f); });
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
    anzahl = 0;
    std::string ergebnis;
    ergebnis.reserve(text.size() + text.size() / 2);
    std::size_t weiter = 0;
    Suchtext(text, Schreibung::Gefaltet).JederFund(suche, Schreibung::Gefaltet, [&](const Fund& f) {
        ergebnis.append(text, weiter, f.anfang - weiter);
        ergebnis += ersatz;
        weiter = f.ende;
        ++anzahl;
    });
    ergebnis.append(text, weiter, std::string::npos);
    return ergebnis;
}

std::string AllesErsetzen(const std::string& text, const std::string& suche,
                          const std::string& ersatz) {
    std::size_t anzahl = 0;
    return AllesErsetzen(text, suche, ersatz, anzahl);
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
