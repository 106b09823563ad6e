// Read-only mode for installations on shared or write-protected media.
#pragma once

#include <string>

namespace env {

// 0 = full rights, 1 = read rights only. Decided once when the training window loads.
inline int NurLesen = 0;

// `befehlszeile`: the program's arguments joined by blanks.
void NurLesenPruefen(const std::string& befehlszeile);

}  // namespace env
