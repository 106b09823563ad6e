// The difference as a screen reader says it. The bracket form of UnterschiedText reads
// well but sounds wrong: speech drops capitals, punctuation and invisible characters, so
// "[„d“ statt „D“]" is heard as "de statt de". Here every departure names what differs.
#pragma once

#include <string>

#include "app/unterschied.h"

namespace app {

// The right text (UTF-8) with each departure in brackets, spoken as words:
// "[kleines d statt großes D]er Hund bellt [„laut“ fehlt]", "Ja[Komma zu viel] klar".
std::string UnterschiedAnsage(const Unterschied& u);

// The word for a character that speech leaves silent (a blank, a no-break space, a soft
// hyphen, a zero-width or combining character, punctuation); empty when it has a sound.
std::string StummesZeichen(char32_t zeichen);

}  // namespace app
