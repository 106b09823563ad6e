// The comparison rules of the training and the settings that carry them.
#pragma once

#include <string>

namespace app {

// The training settings as the settings file keeps them (0/1 each; Level only carried).
struct Einstellungen {
    int Level = 0;
    int GrossKlein = 1;
    int Leerzeichen = 0;
    int Satzzeichen = 0;
    int Laenge = 1;
};

// The comparable form of a text: lower case unless case counts, codes 33 to 64 dropped
// unless punctuation counts, blanks dropped unless blanks count.
std::string Normieren(const std::string& text, const Einstellungen& e);

bool IstRichtig(const std::string& antwort, const std::string& frage, const Einstellungen& e);

}  // namespace app
