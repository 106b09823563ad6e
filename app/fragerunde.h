// The run state of a training series and its rules, without any window: which line is
// asked, how an answer counts, what a compulsory series still requires.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "app/fragendatei.h"
#include "app/lernstand_ueben.h"
#include "app/vergleich.h"

namespace app {

// Random draws, read together in one pass, before the series falls back to one pass over the
// whole file: when these few all miss, few lines qualify (or none, and the search must end
// rather than repeat for ever).
inline constexpr int kZiehVersuche = 4;
inline constexpr int kMindestZeilen = 20;

// The busy pointer while a file is read through; the pointer before comes back after.
class Sanduhr {
  public:
    Sanduhr();
    ~Sanduhr();
    Sanduhr(const Sanduhr&) = delete;
    Sanduhr& operator=(const Sanduhr&) = delete;

  private:
    int vorher_;
};

class Fragerunde {
  public:
    explicit Fragerunde(std::string pfad);

    void Mischen(std::uint32_t startwert) { zufall_.seed(startwert); }

    // Counts the question file's lines (Zeilenzahl); throws platform::RuntimeError.
    void ZeilenZaehlen();
    bool GenugZeilen() const { return Zeilenzahl >= kMindestZeilen; }

    // A new text is due (ZeilenNr 0): picks a line that qualifies, counts the question and
    // sets FrageText. False when no line of the file qualifies; then nothing changes.
    bool NeueFrage();

    // Compares, counts and adjusts the compulsory count; a right answer makes a new text due.
    bool Pruefen(const std::string& antwort);

    // A practice series: only `texte`, in their order, each until it is answered right once;
    // the counters start again. An empty list goes back to the normal series.
    void Ueben(std::vector<UebungsText> texte);
    bool Uebt() const { return uebt_; }
    // Every text of the practice has been answered right.
    bool UebungFertig() const { return uebt_ && ZeilenNr == 0 && naechste_ >= uebung_.size(); }

    bool KannEnden() const { return Pflichtfragen <= 0; }
    platform::Encoding Kodierung() const { return datei_.Kodierung(); }

    Einstellungen Regeln;
    int Zeilenzahl = 0;
    int ZeilenNr = 0;
    int FrageNr = 0;
    int AnzahlRichtig = 0;
    int AnzahlFalsch = 0;
    int Pflichtfragen = 0;
    std::string FrageText;
    std::string Antwort;

  private:
    int Ziehen();
    bool Versuchen();
    bool DurchsuchenUndZiehen();

    bool UebungsFrage();

    FragenDatei datei_;
    std::mt19937 zufall_;
    std::vector<UebungsText> uebung_;
    std::size_t naechste_ = 0;
    bool uebt_ = false;
};

// The leading number of a command line, 0 when it does not start with one.
int PflichtfragenAus(const std::string& befehlszeile);

}  // namespace app
