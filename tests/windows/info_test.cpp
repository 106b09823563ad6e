// The texts of the information window: statistics, caption, folders, version, mail address.
#include <gtest/gtest.h>

#include "platform/locale.h"
#include "windows/info.h"

namespace {

// The time is one minute before midnight. Counted from the start of the same day almost 24 hours
// have then passed, and still no whole day may be counted.
platform::LocalTime Tag(int tag, int monat, int jahr) {
    platform::LocalTime t;
    t.day = tag;
    t.month = monat;
    t.year = jahr;
    t.hour = 23;
    t.minute = 59;
    return t;
}

// Sets German number formats before each statistics test; if that fails, the ASSERT in SetUp keeps
// the test body from running. The InfoTexte tests do without this fixture.
class StatistikTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(platform::setRegionalSettings("de_DE.UTF-8")); }
};

const std::string kInfoUeber = std::string("Info ü") + "ber ";

// The count 12345 gets a thousands point, and 600 minutes are shown as 10,0 hours.
const std::string kErsterSatz =
    "Seit dem 01.12.2026 wurde das Programm auf diesem Rechner 12.345 mal gestartet und lief "
    "dabei 10,0 Stunden.";

TEST_F(StatistikTest, GermanThousandsAndAveragesPerDay) {
    // 10 calendar days, though less than 10 * 24 hours lie between the two times.
    EXPECT_EQ(windows::StatistikText("12345", "01.12.2026", "600", Tag(11, 12, 2026)),
              kErsterSatz +
                  "~~Das entspricht durchschnittlich 1234,5 Starts pro Tag und 60,0 Minuten pro "
                  "Tag.");
}

TEST_F(StatistikTest, FirstSentenceAloneWithoutAWholeDay) {
    struct Fall {
        const char* name;
        const char* erster;
        platform::LocalTime heute;
    };
    // The first case is zero days after the first start, the second one day before it. Neither is
    // a usable divisor, so the sentence with the averages is left out.
    for (const Fall& f : {Fall{"day_of_first_start", "01.12.2026", Tag(1, 12, 2026)},
                          Fall{"first_start_after_today", "01.12.2026", Tag(30, 11, 2026)}}) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(windows::StatistikText("12345", f.erster, "600", f.heute), kErsterSatz);
    }
    // An unreadable first date gives no average either; the text shows it as stored.
    EXPECT_EQ(windows::StatistikText("2", "gestern", "", Tag(1, 12, 2026)),
              "Seit dem gestern wurde das Programm auf diesem Rechner 2 mal gestartet und lief "
              "dabei 0 Sekunden.");
}

TEST_F(StatistikTest, NothingBeforeTheFirstCountedStart) {
    // Empty, zero, not a number and negative all give an empty text, the result for which a
    // double-click on the notice shows no box.
    for (const char* starts : {"", "0", "abc", "-3"})
        EXPECT_EQ(windows::StatistikText(starts, "01.12.2026", "600", Tag(11, 12, 2026)), "")
            << starts;
}

TEST(InfoTexte, CaptionAndLargeTitle) {
    EXPECT_EQ(windows::InfoTitel("Memorato"), kInfoUeber + "Memorato");
    // The prefix counts only with the blank after it: "SCRNSAVE Sterne" is rewritten, while
    // "SCRNSAVER" stays as it is. The caption puts a German word in place of the prefix, the large
    // title drops it.
    EXPECT_EQ(windows::InfoTitel("SCRNSAVE Sterne"), kInfoUeber + "Bildschirmschoner Sterne");
    EXPECT_EQ(windows::InfoTitel("SCRNSAVER"), kInfoUeber + "SCRNSAVER");
    EXPECT_EQ(windows::GrosserTitel("SCRNSAVE Sterne"), "Sterne");
    EXPECT_EQ(windows::GrosserTitel("Memorato"), "Memorato");
}

TEST(InfoTexte, FoldersAsTheyAreWithTildeAsBar) {
    EXPECT_EQ(windows::OrdnerText("/home/Anna/PROGRA~1/Ärger"), "/home/Anna/PROGRA|1/Ärger");
}

TEST(InfoTexte, VersionWithFourDigitBuildNumber) {
    // Four digits are the least, not the most: 7 is filled up to 0007, 12345 is not cut, and 0
    // leaves the number and its point away.
    EXPECT_EQ(windows::VersionText("Version 1.0", 7), "Version 1.0.0007");
    EXPECT_EQ(windows::VersionText("Version 1.0", 12345), "Version 1.0.12345");
    EXPECT_EQ(windows::VersionText("Version 1.0", 0), "Version 1.0");
}

TEST(InfoTexte, MailAddressEncodesTheSubject) {
    EXPECT_EQ(windows::MailAdresse("info@memorato.example", "Memorato"),
              "mailto:info@memorato.example?subject=Memorato");
    // The subject is encoded byte by byte from UTF-8, so ü becomes %C3%BC. The blank, & and ? are
    // encoded as well, because bare they would not be read as part of the subject.
    EXPECT_EQ(windows::MailAdresse("a@b.example", std::string("Grüß") + "e & mehr?"),
              "mailto:a@b.example?subject=Gr%C3%BC%C3%9Fe%20%26%20mehr%3F");
}

TEST(InfoTexte, TitleFillsTheWindowUpTo45Points) {
    // The window is 440 pixels wide; the title leaves 120 of them free.
    EXPECT_DOUBLE_EQ(windows::TitelGroesse(440, 640, 30), 15);  // a long name shrinks
    EXPECT_DOUBLE_EQ(windows::TitelGroesse(440, 160, 30), 45);  // a short one stops at 45
    EXPECT_DOUBLE_EQ(windows::TitelGroesse(440, 0, 30), 30);    // nothing to measure
}

TEST(InfoTexte, TitleColoursChangeAt256Colours) {
    // The limit belongs to the lower side: 256 colours still get the same set as 16, and 257 is
    // the first count with the other one.
    EXPECT_EQ(windows::TitelFarben(256), windows::TitelFarben(16));
    EXPECT_NE(windows::TitelFarben(257), windows::TitelFarben(256));
    EXPECT_EQ(windows::TitelFarben(65536), windows::TitelFarben(16777216));
}

}  // namespace
