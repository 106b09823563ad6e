// Number patterns, stored date layouts and durations. Number patterns and the short date
// and time forms follow the user's regional settings (platform/locale.h).
#pragma once

#include <optional>
#include <string>

#include "platform/clock.h"

namespace common {

// Patterns "0", "00", "0.0", "#.0", "#,##0", "#,###", "0000", "\.0000" as the program uses them.
std::string Format(double zahl, const std::string& muster);

// Stored layouts: "dd.mm.yyyy" and "dd.mm.yyyy hh:mm:ss".
std::string DatumText(const platform::LocalTime& t);
std::string ZeitstempelText(const platform::LocalTime& t);
// Reads a stored date (day.month.year, with or without a time part).
std::optional<platform::LocalTime> DatumLesen(const std::string& text);

// The system's short date and time forms ("19.12.2026", "10:15:33" with German settings).
std::string KurzesDatum(const platform::LocalTime& t);
std::string KurzeZeit(const platform::LocalTime& t);

// Seconds in the best unit: "1 Sekunde", "60 Sekunden", "1,0 Minuten", "1,5 Stunden", ...
std::string SekundenText(double sekunden);

// The numeric value of a text as the program reads stored numbers: leading blanks skipped,
// an optional sign, digits (and a "." fraction); 0 when the text does not start with a number.
double Zahlwert(const std::string& text);

}  // namespace common
