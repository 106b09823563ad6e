#include "common/druck.h"

#include <exception>

namespace common {
namespace {

template <typename F>
void Ueberspringend(F&& schritt) {
    try {
        schritt();
    } catch (const std::exception&) {
    }
}

bool IstTrenner(char c) {
    return c == ' ' || c == '-' || c == '\r';
}

// Takes one word from the front of `text` starting at `pos`; returns the word, pos moved on.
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

// How many leading characters of `wort` fit before `rechts` from `x`; at least one, so
// that every line takes something.
std::size_t PassendeZeichen(const Drucker& drucker, const std::string& wort, double rechts) {
    std::size_t n = 1;
    while (n < wort.size() && drucker.x() + drucker.textBreite(wort.substr(0, n + 1)) < rechts) ++n;
    return n;
}

}  // namespace

std::string DruckeUmbrochen(Drucker& drucker, const std::string& text, double links, double oben,
                            double rechts, double unten) {
    if (links >= 0) Ueberspringend([&] { drucker.setzeX(links); });
    if (oben >= 0) Ueberspringend([&] { drucker.setzeY(oben); });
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
            Ueberspringend([&] { drucker.neueZeile(); });
            if (links >= 0) Ueberspringend([&] { drucker.setzeX(links); });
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
            const std::size_t n = PassendeZeichen(drucker, wort, rechts);
            Ueberspringend([&] { drucker.drucke(wort.substr(0, n)); });
            wort.erase(0, n);
            zeileUmbrechen();
        }
        if (neueZeileBegonnen && drucker.y() + zeilenHoehe > unten) return rest();
        neueZeileBegonnen = false;

        if (!wort.empty()) {
            Ueberspringend([&] { drucker.drucke(wort); });
            zeileLeer = false;
        }
        if (zeilenEnde) {
            Ueberspringend([&] { drucker.neueZeile(); });
            neueZeileBegonnen = true;
            zeileLeer = true;
        }
        if (drucker.x() < links) Ueberspringend([&] { drucker.setzeX(links); });
    }
    return {};
}

}  // namespace common
