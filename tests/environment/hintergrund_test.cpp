/*
 * Tables of inputs and expected answers check two background decisions: which colour numbers count
 * as light yellow, and whether a number of colours calls for a white background under the options
 * in force. The first is a question about the number alone. The second also depends on the
 * settings, so its loop writes a new family file for each row before it asks.
 */
#include "env/hintergrund.h"

#include <gtest/gtest.h>

#include <string>

#include "settings/ini.h"
#include "temp_home.h"

namespace {

using testing_support::TempHome;

TEST(IstHellgelb, RedAndGreenFullBlueFrom224) {
    struct Zeile {
        const char* name;
        long farbe;
        bool hellgelb;
    };
    // Red is the lowest byte and blue the highest of the three: 0xE0FFFF has blue 224 with red and
    // green at 255 and passes, 0xDFFFFF has blue 223 and does not.
    for (const Zeile& z : {
             Zeile{"pale_yellow_E0FFFF", 0xE0FFFF, true},
             Zeile{"white_stays_white", 0xFFFFFF, true},
             Zeile{"blue_240", 0xF0FFFF, true},
             Zeile{"blue_223_too_dark", 0xDFFFFF, false},
             Zeile{"pale_blue_FFFFE0", 0xFFFFE0, false},
             Zeile{"light_grey", 0xC0C0C0, false},
             Zeile{"green_254", 0xFFFEFF, false},
             Zeile{"red_254", 0xFFFFFE, false},
             Zeile{"black", 0, false},
             Zeile{"system_colour_window_background", -2147483643L, false},
             Zeile{"minus_one", -1, false},
         })
        EXPECT_EQ(env::IstHellgelb(z.farbe), z.hellgelb) << z.name;
}

TEST(HintergrundWeissNoetig, OptionsAndColourCount) {
    struct Zeile {
        const char* name;
        const char* allgemein;  // lines of section "Allgemein"
        double farben;
        bool noetig;
    };
    const Zeile zeilen[] = {
        {"16_colours_defaults", "", 16, true},
        {"256_colours_defaults", "", 256, true},
        {"65536_colours_defaults", "", 65536, false},
        {"unreadable_depth", "", 4294967295.0, false},
        {"always_white_on_rich_display", "ImmerWeiss=1\r\n", 65536, true},
        {"always_white_any_number", "ImmerWeiss=-2\r\n", 16777216, true},
        {"always_white_text_is_no_number", "ImmerWeiss=ja\r\n", 65536, false},
        {"ignore_256", "Ignore256=1\r\n", 256, false},
        {"ignore_256_on_16_colours", "Ignore256=1\r\n", 16, false},
        {"ignore_256_zero", "Ignore256=0\r\n", 16, true},
        {"always_white_beats_ignore_256", "ImmerWeiss=1\r\nIgnore256=1\r\n", 256, true},
    };
    for (const Zeile& z : zeilen) {
        TempHome home;
        // The settings access keeps the folder it found first; without the reset a row would go on
        // with the folder of the row before.
        settings::IniZuruecksetzen();
        TempHome::write(home.familyFile(), std::string("[Allgemein]\r\n") + z.allgemein);
        EXPECT_EQ(env::HintergrundWeissNoetig(z.farben), z.noetig) << z.name;
    }
    settings::IniZuruecksetzen();
}

}  // namespace
