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
    while (pos < text.size()) {
        std::string wort = NaechstesWort(text, pos);
        const bool zeilenEnde = !wort.empty() && wort.back() == '\r';
        if (zeilenEnde) wort.pop_back();
        if (wort.empty() && !zeilenEnde) continue;

        if (drucker.x() + drucker.textBreite(wort) >= rechts) {
            Ueberspringend([&] { drucker.neueZeile(); });
            if (links >= 0) Ueberspringend([&] { drucker.setzeX(links); });
            neueZeileBegonnen = true;
        }
        if (neueZeileBegonnen && drucker.y() + zeilenHoehe > unten)
            return wort + (zeilenEnde ? "\r" : "") + text.substr(pos);
        neueZeileBegonnen = false;

        if (!wort.empty()) Ueberspringend([&] { drucker.drucke(wort); });
        if (zeilenEnde) {
            Ueberspringend([&] { drucker.neueZeile(); });
            neueZeileBegonnen = true;
        }
        if (drucker.x() < links) Ueberspringend([&] { drucker.setzeX(links); });
    }
    return {};
}

}  // namespace common
