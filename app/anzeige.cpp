/*
 * Formats values for display and holds no state: the current time and the answer counts come in as
 * parameters. A grade is made in steps, from two counts to a rounded percentage and from there to
 * a number with its colour.
 */
#include "app/anzeige.h"

#include <cmath>
#include <cstdio>

#include "common/zahlen.h"
#include "platform/clock.h"

namespace app {
namespace {

constexpr unsigned kHellgruen = 0x00FF00;   // palette index 10
constexpr unsigned kDunkelblau = 0x800000;  // palette index 1
constexpr unsigned kDunkelrot = 0x000080;   // palette index 4

// Time zones differ from UTC by whole minutes, so the minute of the epoch changes exactly
// when the clock's minute does.
long MinutenNummer(std::time_t t) {
    // Integer division rounds towards zero, so times before the epoch are shifted to round down:
    // -1 gives -60 / 60 = -1, not 0.
    return static_cast<long>(t >= 0 ? t / 60 : (t - 59) / 60);
}

}  // namespace

std::string UhrText(std::time_t jetzt) {
    const platform::LocalTime l = platform::toLocalTime(jetzt);
    char puffer[16];
    std::snprintf(puffer, sizeof puffer, "%d:%02d", l.hour, l.minute);
    return puffer;
}

std::string AbbruchText(int pflichtfragen) {
    if (pflichtfragen == 1) return "1\r Frage";
    if (pflichtfragen > 0) return std::to_string(pflichtfragen) + " Fragen";
    return "Tschüß";
}

// Counts minute changes, not full sixty seconds: from second 59 to second 60 is already one
// minute.
long MinutenSeit(std::time_t start, std::time_t jetzt) {
    return MinutenNummer(jetzt) - MinutenNummer(start);
}

std::string AnzahlText(int frageNr, std::time_t start, std::time_t jetzt) {
    std::string text = "Die " + std::to_string(frageNr) + ". Frage";
    const long minuten = MinutenSeit(start, jetzt);
    if (minuten <= 0) return text;
    if (minuten < 60) return text + " seit " + std::to_string(minuten) + " Minuten";
    return text + " seit " + common::Format(static_cast<double>(minuten) / 60.0, "#.0") +
           " Stunden";
}

int Prozent(int richtig, int falsch) {
    const int alle = richtig + falsch;
    if (alle <= 0) return 0;
    return static_cast<int>(std::lround(richtig * 100.0 / alle));
}

Bewertung Note(int prozent) {
    // Neighbouring ranges share their boundary and a later match overwrites an earlier one, so the
    // order matters: 83 is first set to 2, then to 3. A percentage below 0 matches nothing and
    // keeps grade 0.
    Bewertung b;
    if (prozent >= 98) b = {1, kHellgruen};
    if (prozent >= 83 && prozent <= 98) b = {2, kHellgruen};
    if (prozent >= 66 && prozent <= 83) b = {3, kDunkelblau};
    if (prozent >= 50 && prozent <= 66) b = {4, kDunkelblau};
    if (prozent >= 25 && prozent <= 50) b = {5, kDunkelrot};
    if (prozent >= 0 && prozent <= 25) b = {6, kDunkelrot};
    return b;
}

Bewertung NoteFuer(int richtig, int falsch) {
    // Without this check Prozent would return 0 for no answers and Note would turn that into a 6.
    if (richtig + falsch <= 0) return {};
    return Note(Prozent(richtig, falsch));
}

std::string NotenText(const Bewertung& b) {
    if (b.note == 0) return {};
    return "Note : " + std::to_string(b.note);
}

}  // namespace app
