// German system texts for the run-time error numbers the program can raise.
#pragma once

#include <string>

namespace common {

// "Datei nicht gefunden" for 53, ...; a general text for numbers without an entry.
std::string SystemText(int nummer);

}  // namespace common
