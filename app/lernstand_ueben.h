// The texts a practice series asks: those the log holds as answered wrongly that are still
// lines of the question file, matched as the comparison matches an answer.
#pragma once

#include <string>
#include <vector>

#include "app/vergleich.h"

namespace app {

class FragenDatei;
struct Lernstand;

struct UebungsText {
    std::string Text;  // the line as it is now in the question file
    int ZeilenNr = 0;
    long Anzahl = 0;  // how often it was answered wrongly
};

// Most missed first (ties in the log's order: the more recent first). Log texts that the
// rules make equal count as one. Throws platform::RuntimeError when the question file
// cannot be read.
std::vector<UebungsText> UebungsTexte(const Lernstand& stand, const FragenDatei& datei,
                                      const Einstellungen& regeln);

}  // namespace app
