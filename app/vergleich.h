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

// The comparable form of a text: composed (NFC); control characters dropped (a tab or a
// Ctrl+Z cannot be typed, so it never decides); case folded unless case counts; the ASCII
// characters 33 to 64 dropped unless punctuation counts; blanks dropped unless blanks count.
std::string Normieren(const std::string& text, const Einstellungen& e);

// True when a line holds nothing but control characters: such a line can never be answered.
bool NurSteuerzeichen(const std::string& text);

bool IstRichtig(const std::string& antwort, const std::string& frage, const Einstellungen& e);

}  // namespace app
