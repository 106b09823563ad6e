/*
 * Checks helpers for UTF-8 texts: capitalising words, repairing umlauts that were read in the
 * wrong code page, and tildes as line breaks in messages. AussenText and MeldungsText work as a
 * pair: text from outside passes through AussenText before it is joined to a message, or its own
 * tildes would break the line.
 */
#include "common/texte.h"

#include <gtest/gtest.h>

#include "platform/utf8.h"

#include <string>

namespace {

struct Gross {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::string text, erwartet;
};

class WortAnfaengeGrossTest : public testing::TestWithParam<Gross> {};

TEST_P(WortAnfaengeGrossTest, Capitalises) {
    EXPECT_EQ(common::WortAnfaengeGross(GetParam().text), GetParam().erwartet);
}

// A letter behind a separator is raised and the others are lowered. A dot separates too, but a
// three-letter extension is lowered whole: "datei.txt" keeps "txt" while "datei.html" gives
// "Datei.Html". Letters map one to one, so ß stays and a closing Σ becomes σ.
INSTANTIATE_TEST_SUITE_P(
    Faelle, WortAnfaengeGrossTest,
    testing::Values(Gross{"empty", "", ""}, Gross{"single_small_letter", "a", "A"},
                    Gross{"single_umlaut", "ä", "Ä"},
                    Gross{"polish_name", "łUKASZ ŻÓŁW", "Łukasz Żółw"},
                    Gross{"sharp_s_keeps_its_length", "ßtraße", "ßtraße"},
                    Gross{"greek_simple_case_mapping", "ΟΔΟΣ", "Οδοσ"},
                    Gross{"extension_after_multibyte", "łódź.TXT", "Łódź.txt"},
                    Gross{"hyphenated_name", "HANS-PETER MAIER", "Hans-Peter Maier"},
                    Gross{"three_letter_extension_stays_small", "datei.txt", "Datei.txt"},
                    Gross{"four_letter_extension_capitalised", "datei.html", "Datei.Html"},
                    Gross{"umlauts_follow_case",
                          "Ü"
                          "BER ÄPFEL",
                          "Ü"
                          "ber Äpfel"},
                    Gross{"quote_and_brackets_separate", "\"x\"(y)[z]", "\"X\"(Y)[Z]"},
                    Gross{"degree_and_guillemets_separate",
                          "°"
                          "a«"
                          "b»"
                          "c",
                          "°"
                          "A«"
                          "B»"
                          "C"},
                    Gross{"control_character_separates", "eins\tzwei\r\ndrei",
                          "Eins\tZwei\r\nDrei"},
                    Gross{"digits_do_not_separate", "3er reihe", "3er Reihe"},
                    Gross{"path_separators", "c:\\tools\\prog", "C:\\Tools\\Prog"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WandleUmlaute, ConvertsTheSevenDosLettersAndKeepsTheRest) {
    // These are DOS bytes read as code page 1252: 0x84 is ä in DOS but „ in 1252. The last
    // character, byte 0x82, is not among the seven and stays.
    const std::string dos = "„”\u0081áŽ™š abc ‚";
    const std::string ergebnis = common::WandleUmlaute(dos);
    EXPECT_EQ(ergebnis, "äöüßÄÖÜ abc ‚");
    EXPECT_EQ(platform::utf8::length(ergebnis), platform::utf8::length(dos));
}

TEST(Meldungstexte, TildeBecomesLineBreakAndOutsideTildeBecomesBar) {
    EXPECT_EQ(common::MeldungsText("Zeile~~Ende~"), "Zeile\r\n\r\nEnde\r\n");
    EXPECT_EQ(common::AussenText("C:\\PROGRA~1\\X"), "C:\\PROGRA|1\\X");
    // "A~1" has become "A|1" before the joining, so only the tilde in front of "fehlt" breaks the
    // line.
    EXPECT_EQ(common::MeldungsText("Ordner " + common::AussenText("A~1") + "~fehlt"),
              "Ordner A|1\r\nfehlt");
    // A "~" that an accent joins is another character, shown as it is.
    EXPECT_EQ(common::MeldungsText("Ordner " + common::AussenText("A~\u0301") + "~fehlt"),
              "Ordner A~\u0301\r\nfehlt");
}

}  // namespace
