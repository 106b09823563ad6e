#include "app/fragerunde.h"

#include <vector>

#include "common/zahlen.h"

namespace app {

Fragerunde::Fragerunde(std::string pfad) : datei_(std::move(pfad)) {}

void Fragerunde::ZeilenZaehlen() {
    Zeilenzahl = datei_.ZeilenZaehlen();
}

int Fragerunde::Ziehen() {
    std::uniform_real_distribution<double> gleich(0.0, 1.0);
    return static_cast<int>(gleich(zufall_) * Zeilenzahl) + 1;
}

// Takes line `nummer` if it qualifies. A file that has become shorter since it was counted
// is counted again, so that the next draws stay inside it.
bool Fragerunde::Nehmen(int nummer) {
    const auto text = datei_.Zeile(nummer);
    if (!text) {
        ZeilenZaehlen();
        return false;
    }
    if (!IstFrage(*text, Regeln.Laenge)) return false;
    ZeilenNr = nummer;
    FrageText = *text;
    return true;
}

// One pass over the file finds every line that qualifies; one of them is drawn.
bool Fragerunde::DurchsuchenUndZiehen() {
    ZeilenZaehlen();
    std::vector<int> kandidaten;
    for (int n = 2; n <= Zeilenzahl; ++n) {
        const auto text = datei_.Zeile(n);
        if (!text) break;
        if (IstFrage(*text, Regeln.Laenge)) kandidaten.push_back(n);
    }
    if (kandidaten.empty()) return false;
    std::uniform_int_distribution<std::size_t> wahl(0, kandidaten.size() - 1);
    return Nehmen(kandidaten[wahl(zufall_)]);
}

bool Fragerunde::NeueFrage() {
    bool gefunden = false;
    for (int versuch = 0; versuch < kZiehVersuche && !gefunden; ++versuch) {
        const int nummer = Ziehen();
        if (nummer > 1 && nummer <= Zeilenzahl) gefunden = Nehmen(nummer);
    }
    if (!gefunden) gefunden = DurchsuchenUndZiehen();
    if (!gefunden) return false;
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
