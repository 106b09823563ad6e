/*
 * Checks the conversions between numbers, durations, dates and text, mostly through tables in
 * which one row becomes one test. Number patterns, durations and short dates depend on the
 * regional settings, so their tests choose a region before converting. The stored date form is
 * compared as fixed text and is also read back, which ties writing and reading together. The
 * reading tables cover bad input as well: a text that is no date gives no value, while a text
 * without a number gives 0.
 */
#include "common/zahlen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/locale.h"

namespace {

// One row: a value, a pattern and the text expected under German and under American settings. The
// name becomes part of the test's name, so it must be unique in its table and may hold only
// letters, digits and underscores.
struct Zahlfall {
    const char* name;
    double zahl;
    std::string muster, deutsch, englisch;
};

class FormatTest : public testing::TestWithParam<Zahlfall> {};

// The ASSERT ends the test if the region cannot be set; otherwise the comparison would run with
// whatever separators were in force before.
TEST_P(FormatTest, GermanSettings) {
    ASSERT_TRUE(platform::setRegionalSettings("de_DE.UTF-8"));
    EXPECT_EQ(common::Format(GetParam().zahl, GetParam().muster), GetParam().deutsch);
}

TEST_P(FormatTest, AmericanSettings) {
    ASSERT_TRUE(platform::setRegionalSettings("en_US.UTF-8"));
    EXPECT_EQ(common::Format(GetParam().zahl, GetParam().muster), GetParam().englisch);
}

INSTANTIATE_TEST_SUITE_P(
    Muster, FormatTest,
    testing::Values(Zahlfall{"whole_rounds_half_up", 2.5, "0", "3", "3"},
                    Zahlfall{"whole_no_grouping", 1234567.4, "0", "1234567", "1234567"},
                    Zahlfall{"whole_negative", -2.5, "0", "-3", "-3"},
                    Zahlfall{"whole_tiny_negative_is_zero", -0.2, "0", "0", "0"},
                    Zahlfall{"two_digits_leading_zero", 7, "00", "07", "07"},
                    Zahlfall{"two_digits_wider", 123, "00", "123", "123"},
                    Zahlfall{"one_place", 3.14159, "0.0", "3,1", "3.1"},
                    Zahlfall{"one_place_below_one", 0.25, "0.0", "0,3", "0.3"},
                    Zahlfall{"one_place_decimal_tie", 0.15, "0.0", "0,2", "0.2"},
                    Zahlfall{"one_place_carry", 9.96, "0.0", "10,0", "10.0"},
                    Zahlfall{"optional_whole_half", 0.5, "#.0", ",5", ".5"},
                    Zahlfall{"optional_whole_zero", 0, "#.0", ",0", ".0"},
                    Zahlfall{"optional_whole_rounds_to_one", 0.96, "#.0", "1,0", "1.0"},
                    Zahlfall{"optional_whole_large", 1234.5, "#.0", "1234,5", "1234.5"},
                    Zahlfall{"grouped", 1234567, "#,##0", "1.234.567", "1,234,567"},
                    Zahlfall{"grouped_zero", 0, "#,##0", "0", "0"},
                    Zahlfall{"grouped_three_digits", 999.6, "#,##0", "1.000", "1,000"},
                    Zahlfall{"grouped_negative", -12345, "#,##0", "-12.345", "-12,345"},
                    Zahlfall{"grouped_optional", 30000, "#,###", "30.000", "30,000"},
                    Zahlfall{"grouped_optional_zero_is_empty", 0, "#,###", "", ""},
                    Zahlfall{"four_digits", 42, "0000", "0042", "0042"},
                    Zahlfall{"four_digits_wider", 123456, "0000", "123456", "123456"},
                    Zahlfall{"build_number", 7, "\\.0000", ".0007", ".0007"},
                    Zahlfall{"build_number_large", 12345, "\\.0000", ".12345", ".12345"},
                    Zahlfall{"sign_before_literal", -5, "\\.0000", "-.0005", "-.0005"},
                    Zahlfall{"huge", 1e20, "#,##0", "100.000.000.000.000.000.000",
                             "100,000,000,000,000,000,000"},
                    Zahlfall{"tiny", 1e-20, "0.0", "0,0", "0.0"},
                    Zahlfall{"not_a_number", std::nan(""), "0", "0", "0"}),
    [](const auto& info) { return std::string(info.param.name); });

struct Dauer {
    const char* name;
    double sekunden;
    std::string erwartet;
};

class SekundenTextTest : public testing::TestWithParam<Dauer> {
  protected:
    // The expected texts below carry a decimal comma, so the German region is set before each row.
    void SetUp() override { ASSERT_TRUE(platform::setRegionalSettings("de_DE.UTF-8")); }
};

TEST_P(SekundenTextTest, BestUnit) {
    EXPECT_EQ(common::SekundenText(GetParam().sekunden), GetParam().erwartet);
}

// The unit changes at 61 seconds, 5400 seconds and one year of 365.25 days, which is 31557600
// seconds. So 60.9 still gives "61 Sekunden", 5399 / 60 = 89.98 gives "90,0 Minuten", and one
// second less than a year gives "365,2 Tage". The sign is dropped: -90 gives "1,5 Minuten". The
// singular depends on the value before rounding, so 1.4 gives "1 Sekunden".
INSTANTIATE_TEST_SUITE_P(Einheiten, SekundenTextTest,
                         testing::Values(Dauer{"zero", 0, "0 Sekunden"},
                                         Dauer{"one", 1, "1 Sekunde"},
                                         Dauer{"minus_one", -1, "1 Sekunde"},
                                         Dauer{"fraction_rounded", 1.4, "1 Sekunden"},
                                         Dauer{"sixty_stays_seconds", 60, "60 Sekunden"},
                                         Dauer{"just_below_minutes", 60.9, "61 Sekunden"},
                                         Dauer{"sixty_one_minutes", 61, "1,0 Minuten"},
                                         Dauer{"minus_ninety", -90, "1,5 Minuten"},
                                         Dauer{"below_hours", 5399, "90,0 Minuten"},
                                         Dauer{"ninety_minutes_hours", 5400, "1,5 Stunden"},
                                         Dauer{"one_and_a_half_days", 129600, "1,5 Tage"},
                                         Dauer{"below_years", 31557599, "365,2 Tage"},
                                         Dauer{"one_year", 31557600, "1,0 Jahre"},
                                         Dauer{"ten_years", 315576000, "10,0 Jahre"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SekundenText, FollowsRegionalDecimalSeparator) {
    ASSERT_TRUE(platform::setRegionalSettings("en_US.UTF-8"));
    EXPECT_EQ(common::SekundenText(5400), "1.5 Stunden");
    // Leaves the German region set once this test is done.
    ASSERT_TRUE(platform::setRegionalSettings("de_DE.UTF-8"));
}

TEST(GespeicherteDaten, LeadingZerosEverywhere) {
    // The fields run from year down to second, followed by the weekday, where 3 is Wednesday.
    const platform::LocalTime t{2014, 3, 5, 7, 4, 3, 3};
    EXPECT_EQ(common::DatumText(t), "05.03.2014");
    EXPECT_EQ(common::ZeitstempelText(t), "05.03.2014 07:04:03");
    EXPECT_EQ(common::ZeitstempelText({2013, 12, 24, 18, 5, 9, 2}), "24.12.2013 18:05:09");
    // A time built from empty braces counts as the first day of 1970, not as year 0.
    EXPECT_EQ(common::DatumText({}), "01.01.1970");
}

TEST(GespeicherteDaten, StampReadsBackToTheSameTime) {
    const platform::LocalTime t{2014, 3, 5, 7, 4, 3, 3};
    const auto gelesen = common::DatumLesen(common::ZeitstempelText(t));
    ASSERT_TRUE(gelesen);
    EXPECT_EQ(common::ZeitstempelText(*gelesen), "05.03.2014 07:04:03");
    // The stamp carries no weekday, so the reader has to work it out from the date.
    EXPECT_EQ(gelesen->weekday, 3);  // a Wednesday
}

struct Datumsfall {
    const char* name;
    std::string text;
    std::string erwartet;  // the stamp read, or empty when the text is no date
};

class DatumLesenTest : public testing::TestWithParam<Datumsfall> {};

TEST_P(DatumLesenTest, Reads) {
    const auto t = common::DatumLesen(GetParam().text);
    // A failed read turns into the empty text, which is how the table marks a text that is no
    // date.
    EXPECT_EQ(t ? common::ZeitstempelText(*t) : "", GetParam().erwartet);
}

// Missing time parts count as zero, so "5.3.2014 7:04" gets 00 seconds, and the year 99 is read as
// 1999. The day is checked against its month and year: 29.02 passes in 2016 and fails in 2015. One
// stray character after the date, as in "01.01.2014x", rejects the whole text.
INSTANTIATE_TEST_SUITE_P(
    Texte, DatumLesenTest,
    testing::Values(Datumsfall{"date_only", "24.12.2013", "24.12.2013 00:00:00"},
                    Datumsfall{"stamp", "24.12.2013 18:05:09", "24.12.2013 18:05:09"},
                    Datumsfall{"single_digits", "5.3.2014 7:04", "05.03.2014 07:04:00"},
                    Datumsfall{"blanks_around", "  01.01.1970  ", "01.01.1970 00:00:00"},
                    Datumsfall{"two_digit_year", "01.02.99", "01.02.1999 00:00:00"},
                    Datumsfall{"leap_day", "29.02.2016", "29.02.2016 00:00:00"},
                    Datumsfall{"no_leap_day", "29.02.2015", ""},
                    Datumsfall{"month_13", "01.13.2014", ""},
                    Datumsfall{"day_zero", "00.01.2014", ""},
                    Datumsfall{"hour_24", "01.01.2014 24:00:00", ""}, Datumsfall{"empty", "", ""},
                    Datumsfall{"words", "gestern", ""},
                    Datumsfall{"american_order_slashes", "12/24/2013", ""},
                    Datumsfall{"trailing_garbage", "01.01.2014x", ""},
                    Datumsfall{"three_digit_year", "01.01.201", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The same moment is written as 19.12.2026 or 12/19/2026, so day and month change places with the
// region as well as the separator.
TEST(KurzeFormen, FollowTheRegionalSettings) {
    const platform::LocalTime t{2026, 12, 19, 10, 15, 33, 6};
    ASSERT_TRUE(platform::setRegionalSettings("de_DE.UTF-8"));
    EXPECT_EQ(common::KurzesDatum(t), "19.12.2026");
    EXPECT_EQ(common::KurzeZeit(t), "10:15:33");
    ASSERT_TRUE(platform::setRegionalSettings("en_US.UTF-8"));
    EXPECT_EQ(common::KurzesDatum(t), "12/19/2026");
    ASSERT_TRUE(platform::setRegionalSettings("de_DE.UTF-8"));
}

struct Wertfall {
    const char* name;
    std::string text;
    double erwartet;
};

class ZahlwertTest : public testing::TestWithParam<Wertfall> {};

TEST_P(ZahlwertTest, Reads) {
    EXPECT_DOUBLE_EQ(common::Zahlwert(GetParam().text), GetParam().erwartet);
}

// Reading stops at the first character that cannot continue the number. The decimal sign is the
// point, so "10,5" gives 10 and "1.2.3" gives 1.2. Without any digits the result is 0, so a caller
// cannot tell "abc" from "0" by the value.
INSTANTIATE_TEST_SUITE_P(Texte, ZahlwertTest,
                         testing::Values(Wertfall{"whole", "42", 42},
                                         Wertfall{"leading_blanks", "   17", 17},
                                         Wertfall{"negative", "-3", -3}, Wertfall{"plus", "+8", 8},
                                         Wertfall{"fraction_with_point", "10.5", 10.5},
                                         Wertfall{"comma_ends_number", "10,5", 10},
                                         Wertfall{"trailing_text", "12 Minuten", 12},
                                         Wertfall{"starts_with_point", ".25", 0.25},
                                         Wertfall{"second_point_ends", "1.2.3", 1.2},
                                         Wertfall{"empty", "", 0}, Wertfall{"word", "abc", 0},
                                         Wertfall{"sign_alone", "-", 0},
                                         Wertfall{"point_alone", ".", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
