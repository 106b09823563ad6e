/*
 * Checks the short texts and the grade shown to the user: grade and colour from a percentage or
 * from counts, the farewell text, the question counter with its elapsed time, and the clock. The
 * time tests take their moments from one fixture helper, so they don't depend on when they run.
 */
#include "app/anzeige.h"

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/locale.h"

namespace {

// Blue sits in the high byte and red in the low one, the reverse of the usual RRGGBB notation.
constexpr unsigned kGruen = 0x00FF00, kBlau = 0x800000, kRot = 0x000080;

struct NotenFall {
    int prozent, note;
    unsigned farbe;
};

TEST(Note, BoundaryValuesGetTheLowerGrade) {
    // Both ends of each grade's range are listed, so a limit shifted by one percent fails: 84 is
    // still a 2, 83 already a 3.
    const NotenFall faelle[] = {{100, 1, kGruen}, {99, 1, kGruen}, {98, 2, kGruen}, {84, 2, kGruen},
                                {83, 3, kBlau},   {67, 3, kBlau},  {66, 4, kBlau},  {51, 4, kBlau},
                                {50, 5, kRot},    {26, 5, kRot},   {25, 6, kRot},   {0, 6, kRot}};
    for (const auto& f : faelle) {
        const app::Bewertung b = app::Note(f.prozent);
        EXPECT_EQ(b.note, f.note) << f.prozent << " %";
        EXPECT_EQ(b.farbe, f.farbe) << f.prozent << " %";
    }
}

TEST(Note, FromCountsRoundsThePercentage) {
    struct Fall {
        int richtig, falsch;
        const char* text;
    };
    // Rounding decides grades here: 2 of 3 is 66.7 %, rounded to 67 and a 3, while cutting it to
    // 66 would give a 4. With no answers at all there is no grade and the text is empty.
    const Fall faelle[] = {{3, 0, "Note : 1"}, {5, 1, "Note : 3"},  {1, 1, "Note : 5"},
                           {2, 1, "Note : 3"}, {49, 1, "Note : 2"}, {0, 3, "Note : 6"},
                           {0, 0, ""}};
    for (const auto& f : faelle)
        EXPECT_EQ(app::NotenText(app::NoteFuer(f.richtig, f.falsch)), f.text)
            << f.richtig << " right, " << f.falsch << " wrong";
    EXPECT_EQ(app::Prozent(2, 1), 67);
    EXPECT_EQ(app::Prozent(1, 2), 33);
}

TEST(AbbruchText, FollowsTheCompulsoryCount) {
    EXPECT_EQ(app::AbbruchText(0), "Tschüß");
    EXPECT_EQ(app::AbbruchText(-2), "Tschüß");
    EXPECT_EQ(app::AbbruchText(1), "1\r Frage");
    EXPECT_EQ(app::AbbruchText(3), "3 Fragen");
}

class Zaehler : public ::testing::Test {
  protected:
    // The time is given as local time, so the expected texts hold in whatever time zone the test
    // runs.
    std::time_t Um(int stunde, int minute, int sekunde) {
        return platform::fromLocalTime({2026, 12, 19, stunde, minute, sekunde, 6});
    }
};

// One second across a minute change counts as 1 minute, while 59 seconds inside the same minute
// count as none. Um knows a single date, hence the 86400 seconds added to get past midnight.
TEST_F(Zaehler, MinutesAreChangesOfTheClockMinute) {
    EXPECT_EQ(app::AnzahlText(5, Um(10, 0, 0), Um(10, 0, 59)), "Die 5. Frage");
    EXPECT_EQ(app::AnzahlText(5, Um(10, 0, 59), Um(10, 1, 0)), "Die 5. Frage seit 1 Minuten");
    EXPECT_EQ(app::AnzahlText(5, Um(10, 0, 0), Um(10, 59, 59)), "Die 5. Frage seit 59 Minuten");
    EXPECT_EQ(app::AnzahlText(1, Um(23, 59, 30), Um(0, 0, 10) + 86400),
              "Die 1. Frage seit 1 Minuten");
}

// From 60 minutes on the text changes to hours, 90 minutes being 1.5. The separator is asked of
// the system, since a fixed comma would fail under other regional settings.
TEST_F(Zaehler, HoursWithOneDecimalInTheSystemsSeparator) {
    const char trenner = platform::regionalSettings().decimalSeparator;
    EXPECT_EQ(app::AnzahlText(12, Um(10, 0, 0), Um(11, 30, 0)),
              std::string("Die 12. Frage seit 1") + trenner + "5 Stunden");
    EXPECT_EQ(app::AnzahlText(2, Um(10, 0, 0), Um(11, 0, 0)),
              std::string("Die 2. Frage seit 1") + trenner + "0 Stunden");
}

// The minute keeps its two digits, and seconds are dropped, not rounded: 23:59:59 stays 23:59.
TEST_F(Zaehler, ClockHasNoLeadingZeroForTheHour) {
    EXPECT_EQ(app::UhrText(Um(9, 5, 0)), "9:05");
    EXPECT_EQ(app::UhrText(Um(0, 0, 0)), "0:00");
    EXPECT_EQ(app::UhrText(Um(23, 59, 59)), "23:59");
}

}  // namespace
