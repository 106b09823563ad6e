// The texts and the grade the training window shows: clock, end button, counter, grade.
#pragma once

#include <ctime>
#include <string>

namespace app {

// "h:nn": hour without a leading zero.
std::string UhrText(std::time_t jetzt);

// "Tschüß", "N Fragen", or "1", CR, " Frage" while right answers are still required.
std::string AbbruchText(int pflichtfragen);

// Whole minutes between two moments, counted as changes of the clock minute.
long MinutenSeit(std::time_t start, std::time_t jetzt);

// "Die N. Frage", with " seit M Minuten" or " seit H,h Stunden" once a minute has passed.
std::string AnzahlText(int frageNr, std::time_t start, std::time_t jetzt);

struct Bewertung {
    int note = 0;        // 0: no answer yet
    unsigned farbe = 0;  // red + 256 * green + 65536 * blue
};

// Right answers in whole per cent, rounded.
int Prozent(int richtig, int falsch);
// A boundary value gets the lower grade (98 % gives 2).
Bewertung Note(int prozent);
Bewertung NoteFuer(int richtig, int falsch);
// "Note : 2"; empty without an answer.
std::string NotenText(const Bewertung& b);

}  // namespace app
