// What the mistakes log adds up to: its runs, the texts answered wrongly and how often. The
// log is read in one streaming pass and never written; each line is decoded on its own (valid
// UTF-8 as UTF-8, anything else as Windows-1252), since a log may hold lines of both.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/clock.h"

namespace app {

// A line longer than this is no line the program writes (answers and question lines are
// far shorter); it is skipped as not recognised.
inline constexpr std::size_t kLogHoechstZeile = 256 * 1024;
// The texts kept for the table: at most this many, holding at most this many bytes, so that
// a huge log of ever new texts cannot take the memory; wrong answers beyond them are still
// counted in their runs.
inline constexpr std::size_t kLogHoechstTexte = 100000;
inline constexpr std::size_t kLogHoechstTextBytes = 16 * 1024 * 1024;
// Runs kept one by one; beyond this, older runs of the same day are joined into one entry
// (and, should that not suffice, neighbouring entries pairwise), so that a log of nothing
// but summary lines stays small too.
inline constexpr std::size_t kLogHoechstLaeufe = 65536;

struct LernLauf {
    std::optional<platform::LocalTime> Datum;  // none for the run after the last summary
    long Fragen = 0;                           // questions completed, as its summary says
    long Falsch = 0;                           // wrong answers before its summary
    bool Abgeschlossen = false;                // it has a summary line
    long Anzahl = 1;                           // runs joined into this entry
};

struct FehlerText {
    std::string Text;
    long Anzahl = 0;
    std::optional<platform::LocalTime> Zuletzt;  // the date of the last run it was missed in
    long LetzterLauf = 0;                        // number of that run, from 0
};

struct Lernstand {
    std::vector<LernLauf> Laeufe;
    std::vector<FehlerText> Texte;  // most missed first, then most recent, then first seen
    int NichtErkannt = 0;           // lines that fit no rule
    bool TexteGekappt = false;      // kLogHoechstTexte or kLogHoechstTextBytes was reached

    long LaufAnzahl() const;  // runs, joined ones counted one by one
    long Fragen() const;
    long Falsch() const;
    // Right answers in per cent of all answers (each completed question was answered right
    // once); std::nullopt without any answer.
    std::optional<int> ProzentRichtig() const;
};

// Reads the log line by line as it is handed over in blocks of any size.
class LernstandLeser {
  public:
    void Einlesen(std::string_view block);
    Lernstand Ende();

  private:
    void Zeile(std::string_view zeile);
    void Fehler(std::string_view bytes);
    void Abschluss(int fragen, std::optional<platform::LocalTime> datum);
    LernLauf& Laufend();
    void Verdichten();

    Lernstand stand_;
    // Looked up by the line's own bytes, without a copy, when they are UTF-8 already.
    struct Streuung {
        using is_transparent = void;
        std::size_t operator()(std::string_view t) const {
            return std::hash<std::string_view>{}(t);
        }
    };
    std::unordered_map<std::string, std::size_t, Streuung, std::equal_to<>> index_;
    std::vector<std::size_t> imLauf_;  // the texts missed in the open run
    long laufNr_ = -1;
    std::size_t textBytes_ = 0;
    std::string rest_;
    bool zuLang_ = false;
    bool falschOffen_ = false;  // a "Falsch :" line waits for its "Richtig:" line
    bool erste_ = true;
    bool laufOffen_ = false;
};

// The log at `pfad` (a missing log is an empty one). Throws platform::RuntimeError with a
// German text when it cannot be read.
Lernstand LernstandLesen(const std::string& pfad);

// A summary's date and time, in the short forms a system may have written it: day.month.year
// (German and many others), month/day/year or day/month/year (the system's order decides
// where both are possible), year-month-day, day-month-year; two- or four-digit years; times
// h:mm[:ss] or h.mm[.ss], with AM/PM or without.
std::optional<platform::LocalTime> KurzesDatumLesen(std::string_view text);

// The summary line's parts: "Das waren die 12  Fragen vom 19.12.2026 10:15:33".
struct AbschlussZeile {
    int Fragen = 0;
    std::optional<platform::LocalTime> Datum;
};
std::optional<AbschlussZeile> AbschlussLesen(std::string_view zeile);

// One bar of the chart: a run, or all runs of a day.
struct LernBalken {
    std::optional<platform::LocalTime> Datum;
    long Fragen = 0;
    long Falsch = 0;
    long Laeufe = 0;
    double FehlerJeFrage() const;
};

// A bar per run while there are at most `hoechstens` runs; else a bar per day (a run without
// a date joins the day of the run before it).
std::vector<LernBalken> Balken(const Lernstand& stand, std::size_t hoechstens);

}  // namespace app
