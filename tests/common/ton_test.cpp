/*
 * Checks what a name passed to common::Ton leads to, be it an alert, a sound file or silence, and
 * what happens when playing fails. The fixture lays out a temporary home with a WIN.INI sound
 * table and small wave files, while a recording sound backend and a scripted screen stand in for
 * loudspeaker and user. Most tests compare the recorded calls in order, so a missing or extra
 * "stop" fails them. Failure codes and box answers must be queued before the call that meets them.
 */
#include "common/ton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scripted_screen.h"
#include "settings/ini.h"
#include "temp_home.h"
#include "ton_aufnahme.h"

using testing_support::RecordingSound;
using testing_support::ScriptedScreen;
using testing_support::TempHome;
using Aufrufe = std::vector<std::string>;

namespace {

class Ton : public ::testing::Test {
  protected:
    Ton() {
        settings::IniZuruecksetzen();
        TempHome::write(home.windows() / "WIN.INI",
                        "[windows]\r\nload=\r\n[Sounds]\r\n"
                        "SystemHand=hand.wav,Kritischer Abbruch\r\n"
                        "RingIn=ring.wav,Klingeln\r\n"
                        "Ding=ding.wav\r\n"
                        "Fehlt=gibtsnicht.wav,Nicht da\r\n");
        for (const char* datei : {"hand.wav", "ring.wav", "ding.wav", "eins.wav", "zwei.wav"})
            TempHome::write(home.work() / datei, "RIFF");
    }
    // Runs before the members are destroyed, so the settings are reset while the temporary home
    // still exists.
    ~Ton() override { settings::IniZuruecksetzen(); }

    TempHome home;
    ScriptedScreen bildschirm;
    RecordingSound ton;
};

// RingIn and SystemHand also have files in the fixture's WIN.INI, so alerts 32 and 16 show that
// the table is passed over for them.
TEST_F(Ton, FixedNamesPlayTheirAlertAndNeverReadTheSoundTable) {
    const std::pair<const char*, int> faelle[] = {
        {"#RingOut", 48},        {"#RingIn", 32},     {"#SystemExclamation", 48},
        {"#SystemQuestion", 32}, {"#SystemHand", 16}, {"#SystemAsterisk", 64}};
    for (const auto& [name, alarm] : faelle) {
        common::Ton(name);
        EXPECT_EQ(ton.calls().back(), "stop") << name;
    }
    const Aufrufe erwartet{"alert 48", "stop", "alert 32", "stop", "alert 48", "stop",
                           "alert 32", "stop", "alert 16", "stop", "alert 64", "stop"};
    EXPECT_EQ(ton.calls(), erwartet);
    EXPECT_TRUE(bildschirm.boxes.empty());
}

TEST_F(Ton, OtherEventNamesAreLookedUpAndCutAtTheFirstComma) {
    struct Fall {
        const char* name;
        Aufrufe aufrufe;
    };
    // The entry for Ding has no comma and is taken whole. Fehlt has an entry but no file,
    // Unbekannt has no entry, and both end in a stop.
    const Fall faelle[] = {
        // Not a fixed name in this spelling: the table's keys ignore letter case.
        {"#systemhand", {"file hand.wav"}},
        {"#Ding", {"file ding.wav"}},
        {"#Unbekannt", {"stop"}},
        {"#Fehlt", {"stop"}},
        {"#", {"stop"}},
    };
    for (const auto& fall : faelle) {
        // A new recorder for each row keeps the calls of earlier rows out of the comparison.
        RecordingSound frisch;
        common::Ton(fall.name);
        EXPECT_EQ(frisch.calls(), fall.aufrufe) << fall.name;
    }
}

TEST_F(Ton, FilesPlayEachReplacingThePreviousAndEmptyStops) {
    common::Ton("eins.wav");
    common::Ton((home.work() / "zwei.wav").string());
    common::Ton("");
    EXPECT_EQ(ton.calls(),
              (Aufrufe{"file eins.wav", "file " + (home.work() / "zwei.wav").string(), "stop"}));
}

TEST_F(Ton, WildcardsAndMissingFilesPlayNothing) {
    // This file exists under exactly that name, so the stop comes from the wildcard and not from a
    // missing file.
    TempHome::write(home.work() / "stern*.wav", "RIFF");
    common::Ton("stern*.wav");
    common::Ton("frage?.wav");
    common::Ton("fehlt.wav");
    EXPECT_EQ(ton.calls(), (Aufrufe{"stop", "stop", "stop"}));
}

TEST_F(Ton, PathNotFoundIsSilent) {
    ton.failFiles = {76};
    common::Ton("eins.wav");
    EXPECT_TRUE(bildschirm.boxes.empty());
}

TEST_F(Ton, OtherErrorsAreReportedRetryPlaysAgainIgnoreGoesOn) {
    // The first failure is answered with Retry, which plays the file again, the second with
    // Ignore, which ends the call. Each report adds alert 16 and a stop.
    ton.failFiles = {321, 321};
    bildschirm.answerNext(platform::IdRetry);
    bildschirm.answerNext(platform::IdIgnore);
    common::Ton("eins.wav");
    ASSERT_EQ(bildschirm.boxes.size(), 2u);
    EXPECT_EQ(bildschirm.boxes[0].text.rfind("Fehler bei Tonausgabe\r\n\r\n", 0), 0u);
    const Aufrufe erwartet{"file eins.wav", "alert 16", "stop",
                           "file eins.wav", "alert 16", "stop"};
    EXPECT_EQ(ton.calls(), erwartet);
    EXPECT_EQ(settings::IniLesen("", "Fehler", "Pos", ""), "4");
}

TEST_F(Ton, FailingErrorSoundIsReportedOnce) {
    // The report itself plays the hand sound; if that fails too, it must not report again.
    ton.failAlerts = {51, 51, 51};
    bildschirm.answerNext(platform::IdIgnore);
    common::Ton("#SystemExclamation");
    EXPECT_EQ(bildschirm.boxes.size(), 1u);
}

using TonDeathTest = Ton;

TEST_F(TonDeathTest, AbortEndsTheProgramAtOnce) {
    // Forked without a new start: the child shares this fixture's folder, which the parent
    // then removes.
    GTEST_FLAG_SET(death_test_style, "fast");
    // The exit(0) is reached only if Ton returns, so an abort that carried on would end with 0
    // instead of the expected 3.
    EXPECT_EXIT(
        {
            ton.failFiles = {321};
            bildschirm.answerNext(platform::IdAbort);
            common::Ton("eins.wav");
            std::exit(0);
        },
        ::testing::ExitedWithCode(3), "");
}

}  // namespace
