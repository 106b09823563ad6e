/*
 * Checks how a stored window position is repaired before use and how it is read from the settings.
 * One parameterised test serves two tables: for windows that can be resized, and for windows of
 * fixed size, told apart by the start of the case name. Two single tests add a window larger than
 * the screen and the reading of keys with a prefix.
 */
#include "env/platzierung.h"

#include <gtest/gtest.h>

#include "settings/ini.h"
#include "temp_home.h"

namespace {

using env::Platzierung;

// 15 units make one pixel.
constexpr int kW = 19200, kH = 12000;  // 1280 x 800 pixels

// Values stand in the order height, width, left, top; -1 marks an edge that was not stored.
struct Fall {
    const char* name;
    Platzierung gelesen;
    Platzierung erwartet;
};

class PlatzierungTest : public ::testing::TestWithParam<Fall> {};

TEST_P(PlatzierungTest, RepairsInOrder) {
    const Fall& fall = GetParam();
    // The name picks the function under test: a case for the fixed size must start with "fixed_",
    // or it runs through the other one.
    const bool fest = std::string(fall.name).rfind("fixed_", 0) == 0;
    // Mind the order: the window's size is given height first, the screen's width first.
    const Platzierung p = fest ? env::PlatzierungPruefenFest(fall.gelesen, 4440, 8160, kW, kH)
                               : env::PlatzierungPruefen(fall.gelesen, kW, kH);
    const Platzierung& e = GetParam().erwartet;
    EXPECT_EQ(p.hoehe, e.hoehe);
    EXPECT_EQ(p.weite, e.weite);
    EXPECT_EQ(p.links, e.links);
    EXPECT_EQ(p.oben, e.oben);
    EXPECT_EQ(p.maximiert, e.maximiert);
}

// Centring gives (19200 - 8160) / 2 = 5520 and (12000 - 4440) / 2 = 3780. Each edge is judged by
// itself: 12000 + 8160 passes the right border, so left is centred while top stays 100. A height
// under 2000 becomes the full screen height.
INSTANTIATE_TEST_SUITE_P(
    Table, PlatzierungTest,
    ::testing::Values(
        Fall{"nothing_stored_centred", {4440, 8160, -1, -1}, {4440, 8160, 5520, 3780, false}},
        Fall{"stored_edges_fit", {4440, 8160, 100, 100}, {4440, 8160, 100, 100, false}},
        Fall{"right_edge_past_screen", {4440, 8160, 12000, 100}, {4440, 8160, 5520, 100, false}},
        Fall{"height_1999_full", {1999, 8160, 0, 0}, {kH, 8160, 0, 0, false}},
        Fall{"height_2000_stays", {2000, 8160, 0, 0}, {2000, 8160, 0, 0, false}},
        Fall{"not_a_number_edge_zero_fits", {4440, 8160, 0, 0}, {4440, 8160, 0, 0, false}},
        Fall{"not_a_number_size_full", {0, 0, 0, 0}, {kH, kW, 0, 0, true}},
        Fall{"whole_screen_maximised", {kH + 10, kW + 10, 5, 5}, {kH, kW, 0, 0, true}}),
    [](const auto& info) { return std::string(info.param.name); });

// A window of fixed size 4440 x 8160: whatever size was stored, the window keeps its own.
INSTANTIATE_TEST_SUITE_P(
    FesteGroesse, PlatzierungTest,
    ::testing::Values(
        Fall{
            "fixed_height_1999_keeps_edges", {1999, 8160, 100, 200}, {4440, 8160, 100, 200, false}},
        Fall{"fixed_whole_screen_not_maximised", {kH, kW, 300, 400}, {4440, 8160, 300, 400, false}},
        Fall{
            "fixed_beyond_screen_keeps_edges", {kH + 10, kW + 10, 5, 5}, {4440, 8160, 5, 5, false}},
        Fall{"fixed_nothing_stored_centred", {0, 0, -1, -1}, {4440, 8160, 5520, 3780, false}},
        Fall{"fixed_edge_past_screen_centred",
             {4440, 8160, 15000, 9000},
             {4440, 8160, 5520, 3780, false}}),
    [](const auto& info) { return std::string(info.param.name); });

// Centring would give -150 and -300; the edges stop at 0, so the top left corner stays in sight.
TEST(PlatzierungPruefenFest, WindowLargerThanTheScreenStaysAtTheTopLeft) {
    const Platzierung p = env::PlatzierungPruefenFest({0, 0, -1, -1}, kH + 600, kW + 300, kW, kH);
    EXPECT_EQ(p.links, 0);
    EXPECT_EQ(p.oben, 0);
    EXPECT_FALSE(p.maximiert);
}

TEST(PlatzierungLesen, PrefixSeparatesTheKeys) {
    testing_support::TempHome home;
    settings::IniZuruecksetzen();
    settings::IniSchreiben("", "", "InfoForm_Links", "300");
    // Text that is no number reads as 0, while a missing edge reads as -1 and a missing size as
    // the default passed in.
    settings::IniSchreiben("", "", "Form_Links", "abc");
    settings::IniSchreiben("", "", "Form_Höhe", "2500");
    const Platzierung info = env::PlatzierungLesen("Info", 4440, 8160);
    EXPECT_EQ(info.links, 300);
    EXPECT_EQ(info.oben, -1);
    EXPECT_EQ(info.hoehe, 4440);
    const Platzierung haupt = env::PlatzierungLesen("", 4440, 8160);
    EXPECT_EQ(haupt.links, 0);
    EXPECT_EQ(haupt.hoehe, 2500);
    EXPECT_EQ(haupt.weite, 8160);
    settings::IniZuruecksetzen();
}

}  // namespace
