// Usage statistics (start count in the settings) and the usage journal MEMORATO.Use.
#pragma once

#include <string>

namespace env {

// The last step of fixing the settings folder: "Stat_Starts", "Stat_StartFirst",
// "Stat_StartLast".
void StartZaehlen();

// Appends "time stamp, two blanks, text" (an empty text: an empty line) to the journal;
// nothing in read-only mode. A failure is a RuntimeError for the caller.
void NutzungProtokollieren(const std::string& text);

// A program folder that belongs to the system: under /usr, or not owned by the user who
// runs the program. The journal is then kept in the settings folder, as for a folder that
// may not be written.
bool ProgrammordnerDesSystems(const std::string& ordner);

// Installs StartZaehlen as the settings access's start counter (at program start).
void StatistikEinrichten();

}  // namespace env
