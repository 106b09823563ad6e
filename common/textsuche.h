// The text search and count routines of the editor. Texts are UTF-8. A search compares texts
// as a user sees them: canonically equivalent forms are equal ("é" precomposed or as "e" and
// an accent), a "?" matches one user-perceived character (an extended grapheme cluster: a
// letter with its accents, an emoji with its skin tone, CR LF), and a match always covers
// whole such characters of the text as it stands.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace common {

// How letter case is treated on one side of a search.
enum class Schreibung {
    AsciiKlein,  // only A-Z match their small letters; "Ä" and "ä" differ
    Klein,       // every letter in its small form (simple case mapping), then as AsciiKlein
    Gefaltet,    // Unicode simple case folding: "Σ", "σ", "ς" alike
};

// A match as byte offsets [anfang, ende) of the searched text.
struct Fund {
    std::size_t anfang = 0, ende = 0;
};

// A text prepared once for any number of searches.
class Suchtext {
  public:
    Suchtext(std::string_view text, Schreibung schreibung);

    // The first match of `suche` (prepared with `schreibung`) beginning at byte `ab` or
    // later and before byte `bis`; an empty `suche` finds nothing.
    std::optional<Fund> Finde(std::string_view suche, Schreibung schreibung, std::size_t ab = 0,
                              std::size_t bis = std::string::npos) const;
    // Every match, each search going on behind the previous match.
    std::vector<Fund> AlleFunde(std::string_view suche, Schreibung schreibung) const;
    void JederFund(std::string_view suche, Schreibung schreibung,
                   const std::function<void(const Fund&)>& tun) const;

    // Plain ASCII: the form is the same whatever the letter case rule of the text.
    bool NurAscii() const { return ascii_; }

  private:
    struct Muster;
    std::size_t PasstAb(const Muster& m, std::size_t pos) const;
    std::size_t Zurueck(const Muster& m, std::size_t anker, std::size_t x) const;
    std::optional<std::pair<std::size_t, std::size_t>> Naechster(const Muster& m, std::size_t p,
                                                                 std::size_t bis) const;
    std::size_t FormPos(std::size_t byte) const;
    bool Grenze(std::size_t pos) const {
        if (!grenze_.empty()) return grenze_[pos];
        // Bytes of UTF-8: a character begins on any byte that does not continue one, but
        // never between CR and LF.
        if (pos == 0 || pos >= form_.size()) return true;
        const auto b = static_cast<unsigned char>(form_[pos]);
        return (b & 0xC0) != 0x80 && !(b == '\n' && form_[pos - 1] == '\r');
    }
    std::size_t NaechsteGrenze(std::size_t pos) const;
    std::size_t Ursprung(std::size_t pos) const { return ursprung_.empty() ? pos : ursprung_[pos]; }

    bool ascii_;
    std::string form_;                   // NFC, letter case as asked
    std::vector<std::size_t> ursprung_;  // byte of the text for each byte of form_; empty: same
    std::vector<bool> grenze_;           // where a user-perceived character of the text begins
};

// 1-based position of the first match of `suche` in `text` at or after `start`, 0 for none;
// positions count characters (code points). Only the letters A-Z match without regard to
// case (other letters, umlauts included, must match exactly).
std::size_t QInStr2(std::size_t start, std::string_view text, std::string_view suche);

// Number of non-overlapping exact matches of `suche` in `text`; 0 for an empty `suche`.
std::size_t InCount(std::string_view text, std::string_view suche);

// Every match of `suche` replaced by `ersatz`, both compared case-blind (Unicode simple case
// folding) with "?" as a wildcard; the search goes on behind each inserted replacement, which
// is never searched again. The text keeps its form outside the matches. `anzahl` receives the
// number of replacements.
std::string AllesErsetzen(const std::string& text, const std::string& suche,
                          const std::string& ersatz, std::size_t& anzahl);
std::string AllesErsetzen(const std::string& text, const std::string& suche,
                          const std::string& ersatz);

// The sort of a selected block: the block is cut into lines at each CR (a LF right after a
// CR is dropped, other LFs stay in the line); a block that ends with its line end (a
// selection of whole lines) sorts the lines before it and keeps that end. The result is the
// order of those lines in German collation: without regard to letter case, accented letters
// right after their base letters (a-umlaut after a, sharp s as ss), equal lines in their old
// order.
std::vector<std::string> ZeilenTeilen(const std::string& block);
std::vector<std::size_t> SortierFolge(const std::vector<std::string>& zeilen);
// The sorted lines joined with CR LF, no line end after the last one unless the block had one.
std::string ZeilenSortieren(const std::string& block);

}  // namespace common
