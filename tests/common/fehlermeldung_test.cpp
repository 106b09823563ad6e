/*
 * Drives the error report from end to end: the box it shows, the value it returns, the record it
 * leaves under [Fehler], and how the step runner acts on the user's answer. The fixture sets up a
 * scripted screen, a recording sound output, a clock set by hand and a temporary home, so the
 * tests read results from the boxes, a shared log and the settings file. Clock and settings
 * outlive a single test, so the fixture resets them on the way in and out. An answer has to be
 * queued before the call that shows the box.
 */
#include "common/fehlermeldung.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "common/fehlertexte.h"
#include "platform/clock.h"
#include "scripted_screen.h"
#include "settings/ini.h"
#include "temp_home.h"
#include "ton_aufnahme.h"

using testing_support::RecordingSound;
using testing_support::ScriptedScreen;
using testing_support::TempHome;

namespace {

// Splits at CR LF and keeps empty pieces, so the blank lines of a box are compared too:
// "a\r\n\r\nb" gives {"a", "", "b"}. A trailing break gives a last empty entry, and an empty text
// gives one empty entry, so front() is valid on every result.
std::vector<std::string> Zeilen(const std::string& text) {
    std::vector<std::string> zeilen;
    std::string::size_type anfang = 0;
    for (;;) {
        const auto ende = text.find("\r\n", anfang);
        // For the last piece ende is npos; the count is then larger than the rest, and substr
        // stops at the end of the text.
        zeilen.push_back(text.substr(anfang, ende - anfang));
        if (ende == std::string::npos) return zeilen;
        anfang = ende + 2;
    }
}

// Records the box in the same log as the sounds, so that their order can be checked.
class LoggingScreen : public ScriptedScreen {
  public:
    // The log is borrowed and has to outlive the screen.
    explicit LoggingScreen(std::vector<std::string>* log) : log_(log) {}
    int messageBox(const platform::MessageBox& box) override {
        // Logged before the base class handles the box, so whatever stands earlier in the log
        // happened before the box.
        log_->push_back("box");
        return ScriptedScreen::messageBox(box);
    }

  private:
    std::vector<std::string>* log_;
};

// Shares its name with the function under test. Inside the tests the bare name means this class,
// so the function is called as common::Fehlermeldung.
class Fehlermeldung : public ::testing::Test {
  protected:
    Fehlermeldung() : bildschirm(&log), ton(&log) {
        settings::IniZuruecksetzen();
        // Set from local time, so the expected "20.12.2026 01:02:03" holds in any time zone. The
        // one-digit parts also show the padding with zeros.
        uhr.set(platform::fromLocalTime({2026, 12, 20, 1, 2, 3}));
        platform::setClock(&uhr);
    }
    ~Fehlermeldung() override {
        // uhr is destroyed right after this body, so the global pointer to it must be cleared
        // here.
        platform::setClock(nullptr);
        settings::IniZuruecksetzen();
    }

    std::string Record(const std::string& key) {
        // "?" is the fallback for a missing key. A check for "" therefore proves that the key was
        // written with an empty value.
        return settings::IniLesen("", "Fehler", key, "?");
    }
    // Needs at least one box shown before, since back() on an empty container is undefined.
    const platform::MessageBox& Box() const { return bildschirm.boxes.back(); }

    TempHome home;
    // Must stay ahead of bildschirm and ton: both hold its address, and members are destroyed in
    // reverse order.
    std::vector<std::string> log;
    LoggingScreen bildschirm;
    RecordingSound ton;
    platform::ManualClock uhr;
};

TEST_F(Fehlermeldung, NumberZeroShowsWritesAndSoundsNothing) {
    EXPECT_EQ(common::Fehlermeldung(0, "Beschreibung", 4), 0);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(bildschirm.boxes.empty());
    EXPECT_EQ(TempHome::read(home.familyFile()), "");
}

TEST_F(Fehlermeldung, BoxReadsLineByLineAfterTheErrorSound) {
    // A pointer other than the default is set first, so the last check proves that the report
    // resets it.
    bildschirm.setPointer(platform::PointerHourglass);
    common::Fehlermeldung(53, "Es ist ein Fehler beim Text-Laden aufgetreten.");

    const std::vector<std::string> erwartet{"Es ist ein Fehler beim Text-Laden aufgetreten.", "",
                                            common::SystemText(53) + " (53).", "",
                                            "Tipp: Ist der Dateiname in Ordnung?"};
    EXPECT_EQ(Zeilen(Box().text), erwartet);
    EXPECT_EQ(Box().title, "Fehler in MEMORATO");
    EXPECT_EQ(Box().buttons, platform::Buttons::AbortRetryIgnore);
    EXPECT_EQ(Box().icon, platform::Icon::Exclamation);
    // Buttons count from 1, so 2 is Retry.
    EXPECT_EQ(Box().defaultButton, 2);
    EXPECT_TRUE(Box().systemModal);
    // The hand sound plays (and our own playback stops) before the box appears.
    EXPECT_EQ(log, (std::vector<std::string>{"alert 16", "stop", "box"}));
    EXPECT_EQ(bildschirm.pointer(), platform::PointerDefault);
}

// One row of the table below. The name becomes part of the test name, so it has to be unique and
// made of letters, digits and underscores.
struct TippFall {
    const char* name;
    int nummer;
    const char* tipp;  // empty: no tip
    int standardKnopf;
};

class TippUndKnopf : public Fehlermeldung, public ::testing::WithParamInterface<TippFall> {};

TEST_P(TippUndKnopf, FollowTheErrorNumber) {
    const auto& fall = GetParam();
    common::Fehlermeldung(fall.nummer, "Text");
    std::string erwartet = "Text\r\n\r\n" + common::SystemText(fall.nummer) + " (" +
                           std::to_string(fall.nummer) + ").";
    // The first character of an empty tip is the terminating zero, so such a row expects no blank
    // line after the system text either.
    if (*fall.tipp) erwartet += std::string("\r\n\r\n") + fall.tipp;
    EXPECT_EQ(Box().text, erwartet);
    EXPECT_EQ(Box().defaultButton, fall.standardKnopf);
}

// The tip and the default button are independent: 380 has a tip but defaults to Ignore (3), while
// 61 has none and still defaults to Retry (2).
INSTANTIATE_TEST_SUITE_P(
    Tabelle, TippUndKnopf,
    ::testing::Values(TippFall{"printer", 482, "Tipp: Ist der Drucker angeschaltet?", 2},
                      TippFall{"bad_file_name_or_number", 52, "Tipp: Ist der Dateiname in Ordnung?",
                               2},
                      TippFall{"file_not_found", 53, "Tipp: Ist der Dateiname in Ordnung?", 2},
                      TippFall{"bad_file_name", 64, "Tipp: Ist der Dateiname in Ordnung?", 2},
                      TippFall{"path_file_access", 75, "Tipp: Ist der Dateiname in Ordnung?", 2},
                      TippFall{"path_not_found", 76, "Tipp: Ist der Dateiname in Ordnung?", 2},
                      TippFall{"access_denied", 70, "Tipp: Ist der Schreibschutz entfernt?", 2},
                      TippFall{"drive_not_ready", 71, "Tipp: Ist eine Diskette eingelegt?", 2},
                      TippFall{"stack", 28, "Tipp: Das Programm sollte neu gestartet werden.", 2},
                      TippFall{"control_value", 380, "Tipp: Evtl. andere Schriftart wählen.", 3},
                      TippFall{"division_by_zero", 11, "", 3},
                      TippFall{"past_end_of_file", 62, "", 3}, TippFall{"disk_full", 61, "", 2}),
    [](const auto& info) { return std::string(info.param.name); });

// A negative number gets no system text and no tip, but the break after the description stays. The
// 2 passed here is the position for the record, not the button.
TEST_F(Fehlermeldung, NegativeNumberShowsTheDescriptionAlone) {
    common::Fehlermeldung(-3, "Nur die Beschreibung", 2);
    EXPECT_EQ(Box().text, "Nur die Beschreibung\r\n\r\n");
    EXPECT_EQ(Box().defaultButton, 2);
    EXPECT_EQ(Record("Nummer"), "-3");
    EXPECT_EQ(Record("Txt2"), "");
}

// Without a description its separating blank line is dropped too, so the box does not start with
// empty lines.
TEST_F(Fehlermeldung, EmptyDescriptionStartsWithTheSystemText) {
    common::Fehlermeldung(76, "");
    EXPECT_EQ(Box().text,
              common::SystemText(76) + " (76).\r\n\r\nTipp: Ist der Dateiname in Ordnung?");
}

TEST_F(Fehlermeldung, TildesOfTheDescriptionBreakLines) {
    common::Fehlermeldung(-1, "Erste~Zweite");
    // The box text is "Erste\r\nZweite\r\n\r\n"; the two empty entries come from the break that
    // follows the description.
    EXPECT_EQ(Zeilen(Box().text), (std::vector<std::string>{"Erste", "Zweite", "", ""}));
}

TEST_F(Fehlermeldung, ReturnsTheChoiceAndClosingCountsAsAbort) {
    const std::pair<int, int> faelle[] = {{platform::IdAbort, 3},
                                          {platform::IdRetry, 4},
                                          {platform::IdIgnore, 5},
                                          {platform::IdCancel, 3}};
    for (const auto& [antwort, ergebnis] : faelle) {
        // Queued anew in each pass, because each report shows one box and uses one answer.
        bildschirm.answerNext(antwort);
        EXPECT_EQ(common::Fehlermeldung(53, "x"), ergebnis) << "answer " << antwort;
    }
}

TEST_F(Fehlermeldung, RecordsAllSixKeysInOrder) {
    common::Fehlermeldung(53, "Beim Laden~der Datei", 7);
    EXPECT_EQ(Record("Programm"), "MEMORATO");
    EXPECT_EQ(Record("Wann"), "20.12.2026 01:02:03");
    EXPECT_EQ(Record("Nummer"), "53");
    EXPECT_EQ(Record("Pos"), "7");
    // The tilde turns into a line break only in the box; the record keeps it, so the value stays
    // on one line.
    EXPECT_EQ(Record("Txt1"), "Beim Laden~der Datei");
    EXPECT_EQ(Record("Txt2"), common::SystemText(53) + " (53).");

    const std::string datei = TempHome::read(home.familyFile());
    std::string::size_type zuletzt = datei.find("[Fehler]");
    ASSERT_NE(zuletzt, std::string::npos);
    for (const char* key : {"Programm=", "Wann=", "Nummer=", "Pos=", "Txt1=", "Txt2="}) {
        // The search starts where the previous key was found, so a key standing too early in the
        // section is missed and the test fails.
        const auto hier = datei.find(key, zuletzt);
        ASSERT_NE(hier, std::string::npos) << key;
        zuletzt = hier;
    }
}

TEST_F(Fehlermeldung, SecondReportReplacesTheFirst) {
    common::Fehlermeldung(53, "Erster Fehler", 3);
    // 61 seconds change both minute and second: 01:02:03 becomes 01:03:04.
    uhr.advance(61);
    common::Fehlermeldung(-7, "Zweiter Fehler");
    EXPECT_EQ(Record("Wann"), "20.12.2026 01:03:04");
    EXPECT_EQ(Record("Nummer"), "-7");
    // The second call passes no position. The 0 and the empty Txt2 must replace the 3 and the
    // system text of the first report instead of leaving them behind.
    EXPECT_EQ(Record("Pos"), "0");
    EXPECT_EQ(Record("Txt1"), "Zweiter Fehler");
    EXPECT_EQ(Record("Txt2"), "");
    const std::string datei = TempHome::read(home.familyFile());
    EXPECT_EQ(datei.find("Erster"), std::string::npos);
    // First and last occurrence coincide only if the section exists once.
    EXPECT_EQ(datei.find("[Fehler]"), datei.rfind("[Fehler]"));
}

TEST_F(Fehlermeldung, UnwritableSettingsFileStillShowsTheMessage) {
    // A settings folder below a plain file can never be created, not even by root.
    TempHome::write(home.root() / "blocker", "x");
    setenv("APPDATA", (home.root() / "blocker" / "appdata").c_str(), 1);
    // Comes after the change of APPDATA, so that the settings start over with the blocked folder.
    settings::IniZuruecksetzen();
    bildschirm.answerNext(platform::IdIgnore);
    EXPECT_EQ(common::Fehlermeldung(70, "Schreiben"), 5);
    ASSERT_EQ(bildschirm.boxes.size(), 1u);
    EXPECT_EQ(Zeilen(Box().text).front(), "Schreiben");
}

// The step runner and the report together: what each answer does to a failing step.
class SchrittMitFehler : public Fehlermeldung {
  protected:
    // Each step notes its name before it can fail, so ablauf lists attempts, not successes. The
    // handler turns a thrown error into the report, and the answer decides how the runner goes on.
    common::Ablauf Ausfuehren() {
        return common::SchritteAusfuehren({[&] { ablauf.push_back("eins"); },
                                           [&] {
                                               ablauf.push_back("zwei");
                                               // Counts down on each attempt: with 2, the first two
                                               // attempts throw and the third passes.
                                               if (fehlschlaege-- > 0)
                                                   throw platform::RuntimeError(53, "Daten.Txt");
                                           },
                                           [&] { ablauf.push_back("drei"); }},
                                          common::MitFehlermeldung("Beim Laden"));
    }
    std::vector<std::string> ablauf;
    int fehlschlaege = 1;
};

TEST_F(SchrittMitFehler, AbortLeavesTheOperation) {
    bildschirm.answerNext(platform::IdAbort);
    EXPECT_EQ(Ausfuehren(), common::Ablauf::Abgebrochen);
    EXPECT_EQ(ablauf, (std::vector<std::string>{"eins", "zwei"}));
    // The runner passes on the number of the failed step, counted from 1; "zwei" is the second.
    EXPECT_EQ(Record("Pos"), "2");
    EXPECT_EQ(Record("Txt1"), "Beim Laden");
}

TEST_F(SchrittMitFehler, TheBoxShowsTheTextTheErrorCarries) {
    bildschirm.answerNext(platform::IdAbort);
    Ausfuehren();
    const std::vector<std::string> erwartet{"Beim Laden",
                                            "",
                                            "Daten.Txt",
                                            "",
                                            common::SystemText(53) + " (53).",
                                            "",
                                            "Tipp: Ist der Dateiname in Ordnung?"};
    EXPECT_EQ(Zeilen(Box().text), erwartet);
    // The record keeps the caller's description and the system part as they are.
    EXPECT_EQ(Record("Txt1"), "Beim Laden");
    EXPECT_EQ(Record("Txt2"), common::SystemText(53) + " (53).");
}

TEST_F(Fehlermeldung, AnErrorWithoutTextOfItsOwnAddsNoLine) {
    bildschirm.answerNext(platform::IdAbort);
    common::SchritteAusfuehren({[] { throw platform::RuntimeError(6); }},
                               common::MitFehlermeldung("Beim Laden"));
    // Error 6 has neither a text of its own nor a tip, so three entries remain.
    EXPECT_EQ(Zeilen(Box().text),
              (std::vector<std::string>{"Beim Laden", "", common::SystemText(6) + " (6)."}));
}

TEST_F(SchrittMitFehler, RetryRunsTheFailedStepAgain) {
    fehlschlaege = 2;
    bildschirm.answerNext(platform::IdRetry);
    bildschirm.answerNext(platform::IdRetry);
    EXPECT_EQ(Ausfuehren(), common::Ablauf::Fertig);
    // Retry resumes at the failed step: "eins" is not repeated, and "drei" waits until "zwei" has
    // passed.
    EXPECT_EQ(ablauf, (std::vector<std::string>{"eins", "zwei", "zwei", "zwei", "drei"}));
    EXPECT_EQ(bildschirm.boxes.size(), 2u);
}

TEST_F(SchrittMitFehler, IgnoreGoesOnWithTheNextStep) {
    bildschirm.answerNext(platform::IdIgnore);
    // An ignored error still ends as Fertig, so the return value alone does not tell it from a run
    // without errors.
    EXPECT_EQ(Ausfuehren(), common::Ablauf::Fertig);
    EXPECT_EQ(ablauf, (std::vector<std::string>{"eins", "zwei", "drei"}));
    EXPECT_EQ(bildschirm.boxes.size(), 1u);
}

}  // namespace
