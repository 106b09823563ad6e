/*
 * Checks the German system texts by error number: some exact wordings, then for a longer list that
 * none falls back to the general text.
 */
#include "common/fehlertexte.h"

#include <gtest/gtest.h>

namespace {

TEST(SystemText, GermanTextsForTheFileErrors) {
    EXPECT_EQ(common::SystemText(53), "Datei nicht gefunden");
    EXPECT_EQ(common::SystemText(76), "Pfad nicht gefunden");
    EXPECT_EQ(common::SystemText(70), "Zugriff verweigert");
    EXPECT_EQ(common::SystemText(61), "Datenträger voll");
    EXPECT_EQ(common::SystemText(6),
              "Ü"
              "berlauf");
    // A wave file the sound output cannot read.
    EXPECT_EQ(common::SystemText(321), "Ungültiges Dateiformat");
}

TEST(SystemText, EveryNumberTheProgramRaisesHasItsOwnText) {
    // 9999 stands for a number without an entry; if it ever got one, the comparison below would
    // prove nothing.
    const std::string allgemein = common::SystemText(9999);
    EXPECT_FALSE(allgemein.empty());
    for (int nummer : {5,  6,  7,  9,  11, 13, 28, 51, 52, 53, 54,  55,  57, 58,
                       61, 62, 64, 67, 68, 70, 71, 74, 75, 76, 321, 380, 482}) {
        SCOPED_TRACE(nummer);
        const std::string text = common::SystemText(nummer);
        EXPECT_NE(text, allgemein);
        // Written once as UTF-8: no text went through a second decoding.
        EXPECT_EQ(text.find("Ã"), std::string::npos);
    }
}

}  // namespace
