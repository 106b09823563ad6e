#include "app/fragerunde.h"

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

// One pass over the file draws one of the lines that qualify, each with the same chance:
// the k-th qualifying line replaces the one kept so far with probability 1/k.
bool Fragerunde::DurchsuchenUndZiehen() {
    ZeilenZaehlen();
    const Sanduhr sanduhr;
    int gezaehlt = 0, gewaehlt = 0;
    std::string text;
    datei_.Durchgehen([&](int n, const std::string& roh) {
        if (n > Zeilenzahl) return false;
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
