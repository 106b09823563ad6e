// The comparison rules of the training and the settings that carry them. One definition:
// the verdict (IstRichtig) and the marking of differences (app/unterschied.h) both read a
// text as Vergleichszeichen and apply Zaehlt and Vergleichsform to each character.
#pragma once

#include <string>
#include <string_view>

namespace app {

// The training settings as the settings file keeps them (0/1 each; Level only carried).
struct Einstellungen {
    int Level = 0;
    int GrossKlein = 1;
    int Leerzeichen = 0;
    int Satzzeichen = 0;
    int Laenge = 1;
};

// The characters of a text (UTF-8) as the comparison reads them: composed (NFC) code points.
std::u32string Vergleichszeichen(std::string_view text);

// Whether a character takes part at all: control characters and invisible ones (soft
// hyphen, zero-width characters, direction marks, a BOM) never do, since nobody can type
// or see them; a blank of any kind only when blanks count; the ASCII characters 33 to 64
// only when punctuation counts; everything else always.
bool Zaehlt(char32_t zeichen, const Einstellungen& regeln);
// The form in which a character that takes part is compared: every blank (no-break space,
// thin space...) as the typed blank, letters case-folded unless case counts.
char32_t Vergleichsform(char32_t zeichen, const Einstellungen& regeln);

// A blank for the comparison and for "whole sentences": any white space a line can hold
// (tab and other controls excepted, they take no part).
bool IstLeerzeichen(char32_t zeichen);

// The comparable form of a text (UTF-8): the characters that take part, in compared form.
std::string Normieren(const std::string& text, const Einstellungen& e);

bool IstRichtig(const std::string& antwort, const std::string& frage, const Einstellungen& e);

// True when a line holds nothing a user can type and send: only control characters,
// invisible characters, lone combining accents and blanks. Such a line can never be answered.
bool NichtsEintippbar(const std::string& text);
// True when a line holds a blank of any kind (IstLeerzeichen).
bool HatLeerzeichen(const std::string& text);

}  // namespace app
