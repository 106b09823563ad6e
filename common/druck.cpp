#include "common/druck.h"

#include <vector>

#include "common/schritte.h"
#include "platform/unicode/unicode.h"

namespace common {
namespace {

bool IstTrenner(char c) {
    return c == ' ' || c == '-' || c == '\r';
}

// Takes one word from the front of `text` starting at `pos`; returns the word, pos moved on.
// The separators and LF are ASCII, whose bytes never occur inside a UTF-8 sequence, so the
// text is read byte by byte without cutting a character.
std::string NaechstesWort(const std::string& text, std::size_t& pos) {
    std::string wort;
    while (pos < text.size()) {
        const char c = text[pos++];
        if (c == '\n') continue;
        wort += c;
        if (IstTrenner(c)) break;
    }
    return wort;
}

// The word without the blank or hyphen it ends in: a separator may stand past the bound.
std::string Kern(const std::string& wort) {
    return !wort.empty() && (wort.back() == ' ' || wort.back() == '-')
               ? wort.substr(0, wort.size() - 1)
               : wort;
}

// How many leading bytes of `wort` fit before `rechts` from `x`, in whole user-perceived
// characters (a "€", an emoji with its skin tone, a letter with its accents); at least one
// character, so that every line takes something.
std::size_t PassendeBytes(const Drucker& drucker, const std::string& wort, double rechts) {
    const std::vector<std::size_t> anfaenge = platform::unicode::graphemeStarts(wort);
    std::size_t k = 1;  // anfaenge[k]: the end of the first k characters
    while (k + 1 < anfaenge.size() &&
           drucker.x() + drucker.textBreite(wort.substr(0, anfaenge[k + 1])) < rechts)
        ++k;
    return anfaenge.size() > 1 ? anfaenge[k] : wort.size();
}

}  // namespace

std::string DruckeUmbrochen(Drucker& drucker, const std::string& text, double links, double oben,
                            double rechts, double unten) {
    if (links >= 0) SchritteUeberspringen({[&] { drucker.setzeX(links); }});
    if (oben >= 0) SchritteUeberspringen({[&] { drucker.setzeY(oben); }});
    if (rechts < 0 || rechts <= links) rechts = drucker.seitenBreite() - 1;
    if (unten < 0 || unten <= oben) unten = drucker.seitenHoehe() - 1.5;
    const double zeilenHoehe = drucker.textHoehe("ABCxyz");

    std::size_t pos = 0;
    // A line begun by a CR is checked against the bottom bound as a wrapped one is, so that a
    // text of short lines goes on to the next page instead of running off this one.
    bool neueZeileBegonnen = false;
    bool zeileLeer = true;
    while (pos < text.size()) {
        std::string wort = NaechstesWort(text, pos);
        const bool zeilenEnde = !wort.empty() && wort.back() == '\r';
        if (zeilenEnde) wort.pop_back();
        if (wort.empty() && !zeilenEnde) continue;

        const auto zeileUmbrechen = [&] {
            SchritteUeberspringen({[&] { drucker.neueZeile(); }});
            if (links >= 0) SchritteUeberspringen({[&] { drucker.setzeX(links); }});
            neueZeileBegonnen = true;
            zeileLeer = true;
        };
        const auto rest = [&] { return wort + (zeilenEnde ? "\r" : "") + text.substr(pos); };
        // A word that is broken anyway starts on the line it is on, if nothing stands there yet.
        const bool wirdGebrochen =
            zeileLeer && drucker.x() + drucker.textBreite(Kern(wort)) >= rechts;
        if (!wirdGebrochen && drucker.x() + drucker.textBreite(wort) >= rechts) zeileUmbrechen();
        // A word wider than a whole line is broken at the right bound, line by line, so that
        // nothing runs off the paper.
        while (drucker.x() + drucker.textBreite(Kern(wort)) >= rechts) {
            if (neueZeileBegonnen && drucker.y() + zeilenHoehe > unten) return rest();
            const std::size_t n = PassendeBytes(drucker, wort, rechts);
            SchritteUeberspringen({[&] { drucker.drucke(wort.substr(0, n)); }});
            wort.erase(0, n);
            zeileUmbrechen();
        }
        if (neueZeileBegonnen && drucker.y() + zeilenHoehe > unten) return rest();
        neueZeileBegonnen = false;

        if (!wort.empty()) {
            SchritteUeberspringen({[&] { drucker.drucke(wort); }});
            zeileLeer = false;
        }
        if (zeilenEnde) {
            SchritteUeberspringen({[&] { drucker.neueZeile(); }});
            neueZeileBegonnen = true;
            zeileLeer = true;
        }
        if (drucker.x() < links) SchritteUeberspringen({[&] { drucker.setzeX(links); }});
    }
    return {};
}

}  // namespace common
