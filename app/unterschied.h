// Where a typed answer departs from the right text, character by character, under the
// comparison rules in force: what the rules ignore is never marked.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/vergleich.h"

namespace app {

enum class Abweichung : unsigned char {
    Gleich,  // the same (or a difference the rules ignore)
    Anders,  // typed in place of another character
    Fehlt,   // in the right text, not typed
    Zuviel,  // typed, not in the right text
};

struct MarkiertesZeichen {
    char32_t zeichen;
    Abweichung art;
};

// One piece of the right text read with the answer: the same, or a departure holding what
// was typed and what was right there.
struct Stueck {
    Abweichung art;
    std::u32string eingabe;
    std::u32string richtig;
};

struct Unterschied {
    std::vector<MarkiertesZeichen> eingabe;  // the typed answer: Gleich, Anders or Zuviel
    std::vector<MarkiertesZeichen> richtig;  // the right text: Gleich, Anders or Fehlt
    std::vector<Stueck> stuecke;             // the right text with the departures in order
    std::vector<int> luecken;  // places in the typed answer before which something is missing
    bool Keiner() const;
};

// Both texts are UTF-8, read and compared by the rules of app/vergleich.h.
Unterschied UnterschiedBilden(std::string_view eingabe, std::string_view richtig,
                              const Einstellungen& regeln);

// The same marking as plain text (UTF-8), for reading aloud: the right text in which a
// missing, extra or different piece is named in brackets, e.g. "Der fr[fehlt: ü]he Vogel".
std::string UnterschiedText(const Unterschied& u);

}  // namespace app
