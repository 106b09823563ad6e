/*
 * Checks which separators, dates and times result from a locale name or from the environment. The
 * settings are shared by the whole process, so each test that names a locale sets it before
 * reading them through regionalSettings. The environment test works in child processes and reports
 * its findings through their exit codes.
 */
#include "platform/locale.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Day 19 cannot be a month, so a swapped order shows in the text.
const platform::LocalTime kStunde{2026, 12, 19, 10, 15, 33, 6};
// One-digit day, month, minute and second show the zero padding; hour 21 tells the 12-hour clock
// from the 24-hour one.
const platform::LocalTime kAbend{2026, 3, 5, 21, 4, 3, 4};

TEST(RegionalSettings, GermanLocale) {
    ASSERT_TRUE(platform::setRegionalSettings("de_DE.UTF-8"));
    const auto& s = platform::regionalSettings();
    EXPECT_EQ(s.decimalSeparator, ',');
    EXPECT_EQ(s.thousandsSeparator, ".");
    EXPECT_EQ(s.shortDate(kStunde), "19.12.2026");
    EXPECT_EQ(s.shortTime(kStunde), "10:15:33");
    EXPECT_EQ(s.shortDate(kAbend), "05.03.2026");
    EXPECT_EQ(s.shortTime(kAbend), "21:04:03");
}

TEST(RegionalSettings, AmericanLocale) {
    ASSERT_TRUE(platform::setRegionalSettings("en_US.UTF-8"));
    const auto& s = platform::regionalSettings();
    EXPECT_EQ(s.decimalSeparator, '.');
    EXPECT_EQ(s.thousandsSeparator, ",");
    EXPECT_EQ(s.shortDate(kStunde), "12/19/2026");
    // 21 - 12 gives 9, padded to "09".
    EXPECT_EQ(s.shortTime(kAbend), "09:04:03 PM");
}

TEST(RegionalSettings, CLocaleHasNoThousandsSeparator) {
    ASSERT_TRUE(platform::setRegionalSettings("C"));
    const auto& s = platform::regionalSettings();
    EXPECT_EQ(s.decimalSeparator, '.');
    // The thousands separator is a string, unlike the decimal one, so that it can be empty.
    EXPECT_EQ(s.thousandsSeparator, "");
    EXPECT_EQ(s.shortTime(kStunde), "10:15:33");
}

TEST(RegionalSettings, UnknownLocaleIsRefusedAndKeepsTheSettings) {
    // German comes first because its comma would turn into a point if the refused call fell back
    // to "C".
    ASSERT_TRUE(platform::setRegionalSettings("de_DE.UTF-8"));
    EXPECT_FALSE(platform::setRegionalSettings("xx_NOWHERE.UTF-8"));
    EXPECT_EQ(platform::regionalSettings().decimalSeparator, ',');
    EXPECT_EQ(platform::regionalSettings().shortDate(kStunde), "19.12.2026");
}

}  // namespace

namespace {

// The settings are read once, at first use; a fresh process shows what the environment gives.
int AusUmgebung(const char* lcAll, const char* lcNumeric, const char* lang) {
    // An inherited LC_ALL would override the values under test, and an inherited LC_TIME would
    // keep the dates from following LANG.
    unsetenv("LC_ALL");
    unsetenv("LC_NUMERIC");
    unsetenv("LC_TIME");
    if (lcAll) setenv("LC_ALL", lcAll, 1);
    if (lcNumeric) setenv("LC_NUMERIC", lcNumeric, 1);
    if (lang) setenv("LANG", lang, 1);
    // Must come after the setenv calls, as this first use fixes the settings.
    const auto& s = platform::regionalSettings();
    return s.decimalSeparator == ',' ? 0 : 1;
}

TEST(RegionalSettingsDeathTest, CategoryVariableOverridesLangAndLcAllOverridesBoth) {
    // This style starts the test program anew for each child, so settings read by earlier tests
    // are not inherited.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Numbers from LC_NUMERIC, dates from LANG.
    EXPECT_EXIT(std::exit(AusUmgebung(nullptr, "de_DE.UTF-8", "en_US.UTF-8") == 0 &&
                                  platform::regionalSettings().shortDate(kStunde) == "12/19/2026"
                              ? 0
                              : 1),
                testing::ExitedWithCode(0), "");
    // Exit code 1 means a decimal point: LC_ALL wins over two German values.
    EXPECT_EXIT(std::exit(AusUmgebung("en_US.UTF-8", "de_DE.UTF-8", "de_DE.UTF-8")),
                testing::ExitedWithCode(1), "");
    EXPECT_EXIT(std::exit(AusUmgebung(nullptr, nullptr, "de_DE.UTF-8") == 0 &&
                                  platform::regionalSettings().shortDate(kStunde) == "19.12.2026"
                              ? 0
                              : 1),
                testing::ExitedWithCode(0), "");
}

}  // namespace
