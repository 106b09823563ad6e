#include "app/fragerunde.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/screen.h"

#include "common/zahlen.h"

namespace app {

Sanduhr::Sanduhr() : vorher_(platform::screen().pointer()) {
    platform::screen().setPointer(platform::PointerHourglass);
}

Sanduhr::~Sanduhr() {
    platform::screen().setPointer(vorher_);
}

Fragerunde::Fragerunde(std::string pfad) : datei_(std::move(pfad)) {}

void Fragerunde::ZeilenZaehlen() {
    const Sanduhr sanduhr;
    Zeilenzahl = datei_.ZeilenZaehlen();
}

int Fragerunde::Ziehen() {
    std::uniform_real_distribution<double> gleich(0.0, 1.0);
    return static_cast<int>(gleich(zufall_) * Zeilenzahl) + 1;
}

// kZiehVersuche draws, each kept only if its line qualifies, the first that does in the
// order drawn taken: the same chances as drawing one after another until a line qualifies,
// but the lines are read in one pass, which stops once the winner is known.
bool Fragerunde::Versuchen() {
    std::array<int, kZiehVersuche> gezogen{};
    std::array<int, kZiehVersuche> urteil{};  // 0 not read yet, 1 qualifies, -1 does not
    std::array<std::string, kZiehVersuche> texte;
    std::vector<int> lesen;
    for (int i = 0; i < kZiehVersuche; ++i) {
        gezogen[i] = Ziehen();
        if (gezogen[i] > 1 && gezogen[i] <= Zeilenzahl)
            lesen.push_back(gezogen[i]);
        else
            urteil[i] = -1;
    }
    std::sort(lesen.begin(), lesen.end());
    lesen.erase(std::unique(lesen.begin(), lesen.end()), lesen.end());
    // The first draw that did not miss; -1 when it is still unread or all missed.
    const auto erster = [&] {
        for (int i = 0; i < kZiehVersuche; ++i)
            if (urteil[i] != -1) return i;
        return -1;
    };
    const auto entschieden = [&] { return erster() < 0 || urteil[erster()] == 1; };
    if (lesen.empty()) return false;
    datei_.Besuchen(lesen, [&](int nummer, const std::string& roh) {
        std::string text = OhneRandLeerzeichen(datei_.Umwandeln(roh));
        const bool frage = IstFrage(text, Regeln.Laenge);
        for (int i = 0; i < kZiehVersuche; ++i) {
            if (gezogen[i] != nummer) continue;
            urteil[i] = frage ? 1 : -1;
            if (frage) texte[i] = text;
        }
        return !entschieden();
    });
    const int i = erster();
    if (i < 0 || urteil[i] != 1) return false;
    ZeilenNr = gezogen[i];
    FrageText = std::move(texte[i]);
    return true;
}

// One pass over the file draws one of the lines that qualify, each with the same chance:
// the k-th qualifying line replaces the one kept so far with probability 1/k. The pass also
// counts the lines again, so that the draws stay inside a file that has changed meanwhile.
bool Fragerunde::DurchsuchenUndZiehen() {
    const Sanduhr sanduhr;
    int gezaehlt = 0, gewaehlt = 0, zeilen = 0;
    std::string text;
    datei_.Durchgehen([&](int n, const std::string& roh) {
        zeilen = n;
        if (n < 2) return true;
        std::string kandidat = OhneRandLeerzeichen(datei_.Umwandeln(roh));
        if (!IstFrage(kandidat, Regeln.Laenge)) return true;
        ++gezaehlt;
        if (std::uniform_int_distribution<int>(1, gezaehlt)(zufall_) == 1) {
            gewaehlt = n;
            text = std::move(kandidat);
        }
        return true;
    });
    Zeilenzahl = zeilen;
    if (gezaehlt == 0) return false;
    ZeilenNr = gewaehlt;
    FrageText = std::move(text);
    return true;
}

void Fragerunde::Ueben(std::vector<UebungsText> texte) {
    uebt_ = !texte.empty();
    uebung_ = std::move(texte);
    naechste_ = 0;
    FrageNr = AnzahlRichtig = AnzahlFalsch = ZeilenNr = 0;
    FrageText.clear();
    Antwort.clear();
}

bool Fragerunde::UebungsFrage() {
    if (naechste_ >= uebung_.size()) return false;
    const UebungsText& text = uebung_[naechste_++];
    ZeilenNr = text.ZeilenNr;
    FrageText = text.Text;
    ++FrageNr;
    return true;
}

bool Fragerunde::NeueFrage() {
    if (uebt_) return UebungsFrage();
    if (!Versuchen() && !DurchsuchenUndZiehen()) return false;
    ++FrageNr;
    return true;
}

bool Fragerunde::Pruefen(const std::string& antwort) {
    Antwort = antwort;
    const bool richtig = IstRichtig(Antwort, FrageText, Regeln);
    if (Pflichtfragen > 0) Pflichtfragen += richtig ? -1 : 1;
    if (richtig) {
        ++AnzahlRichtig;
        ZeilenNr = 0;
    } else {
        ++AnzahlFalsch;
    }
    return richtig;
}

int PflichtfragenAus(const std::string& befehlszeile) {
    const double wert = common::Zahlwert(befehlszeile);
    if (wert >= 32767) return 32767;
    if (wert <= -32768) return -32768;
    return static_cast<int>(wert);
}

}  // namespace app
