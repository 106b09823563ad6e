/*
 * Checks when read-only mode is switched on: by a word on the command line, by a marker file in
 * the current or parent folder, or by a program file its owner may not write to. The tests of
 * NurLesenTest call NurLesenPruefen directly, then compare the global NurLesen and the boxes and
 * sounds that aufnahme recorded. Those of NurLesenKindTest start a copy of the test program
 * instead; its disabled test at the end makes the same call and writes the outcome into a file,
 * which Pruefen hands back as text.
 */
#include "env/nurlesen.h"

#include <gtest/gtest.h>

#include <string>

#include "aufnahme.h"
#include "kind.h"
#include "temp_home.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempHome;
using umgebung_test::Schreiben;

constexpr const char* kTitel = "Memorato, nur Leserechte";
const std::string kAusrufTon = "Ton 48";

class NurLesenTest : public ::testing::Test {
  protected:
    // NurLesen is a global that outlives the test, so it is cleared before and after each one.
    void SetUp() override { env::NurLesen = 0; }
    void TearDown() override { env::NurLesen = 0; }

    TempHome home;  // the current folder is home.work(), its parent home.root()
    umgebung_test::Aufnahme aufnahme;
};

TEST_F(NurLesenTest, CommandLineWord) {
    struct Zeile {
        const char* befehlszeile;
        int nurLesen;
    };
    for (const Zeile& z : {Zeile{"", 0}, Zeile{"readonly", 1}, Zeile{"5 ReadOnly", 1},
                           Zeile{"/READONLYX", 1}, Zeile{"--nurreadonlybitte 3", 1},
                           Zeile{"read-only", 0}, Zeile{"read only", 0}, Zeile{"12", 0}}) {
        // Starting from the opposite of the expected value makes a call that leaves NurLesen
        // untouched fail: the row "12" starts at 1 and must end at 0.
        env::NurLesen = 1 - z.nurLesen;  // the decision starts from full rights every time
        env::NurLesenPruefen(z.befehlszeile);
        EXPECT_EQ(env::NurLesen, z.nurLesen) << '"' << z.befehlszeile << '"';
    }
    EXPECT_TRUE(aufnahme.ereignisse.empty());
}

TEST_F(NurLesenTest, MarkerFile) {
    struct Zeile {
        const char* name;
        // An empty string still creates the file, and an empty marker switches the mode on;
        // nullptr creates none.
        const char* hier;     // bytes of READONLY.TXT in the current folder, nullptr: none
        const char* eltern;   // the same in the parent folder
        std::string meldung;  // empty: no box and no sound
        const char* dateiname = "READONLY.TXT";
    };
    // These strings need names because the rows keep just the pointers from c_str(), which must
    // stay valid until the loop ends.
    const std::string lang(400, 'x');
    const std::string genau(300, 'x');
    const std::string einMehr = genau + "y";
    // The "~" becomes CR LF, two characters that fill places 299 and 300, so "zz" is cut off
    // although it began at place 300.
    const std::string mitUmbruch = std::string(298, 'x') + "~zz";
    std::string polnisch;
    // Each letter takes two bytes in UTF-8: 301 letters are 602 bytes, and the 300 that are kept
    // are the first 600.
    for (int i = 0; i < 301; ++i) polnisch += "ł";
    const std::string polnisch300 = polnisch.substr(0, 600);
    // Larger than what is read of a marker: what is shown stays the same.
    const std::string riesig = std::string(290, 'x') + std::string(8 << 20, 'y');
    // The closing "z" keeps the line breaks from being trailing ones, which would be removed; 10
    // letters and 290 breaks then make up the 300.
    const std::string vieleUmbrueche = std::string(10, 'x') + std::string(5000, '\n') + "z";
    std::string umlaute;
    while (umlaute.size() < 5000) umlaute += "\xC3\xBC";
    const Zeile zeilen[] = {
        {"tilde_is_a_line_break", "Nur Lesen~bitte\r\n", nullptr, "Nur Lesen\r\nbitte"},
        {"lines_joined_with_cr", "Zeile 1\r\nZeile 2\nZeile 3", nullptr,
         "Zeile 1\rZeile 2\rZeile 3"},
        {"trailing_line_breaks_removed", "Text\r\n\r\n\r\n", nullptr, "Text"},
        {"empty_marker_is_silent", "", nullptr, ""},
        {"only_line_breaks_is_silent", "\r\n\n", nullptr, ""},
        {"long_text_cut_to_300", lang.c_str(), nullptr, std::string(300, 'x') + "..."},
        {"exactly_300_kept_whole", genau.c_str(), nullptr, genau},
        {"limit_counts_characters_not_bytes", polnisch.c_str(), nullptr, polnisch300 + "..."},
        {"301_cut", einMehr.c_str(), nullptr, genau + "..."},
        {"line_breaks_count_towards_300", mitUmbruch.c_str(), nullptr,
         std::string(298, 'x') + "\r\n..."},
        {"huge_marker_cut_to_300", riesig.c_str(), nullptr,
         std::string(290, 'x') + std::string(10, 'y') + "..."},
        {"long_run_of_line_breaks_cut_to_300", vieleUmbrueche.c_str(), nullptr,
         std::string(10, 'x') + std::string(290, '\r') + "..."},
        {"utf8_marker_cut_to_300", umlaute.c_str(), nullptr, umlaute.substr(0, 600) + "..."},
        {"marker_in_parent", nullptr, "Schulnetz", "Schulnetz"},
        {"current_folder_wins", "hier", "oben", "hier"},
        {"name_in_any_letter_case", "klein", nullptr, "klein", "readonly.txt"},
        {"utf8_text_shown_in_program_text", "Schreibschutz f\xC3\xBCr alle \xE2\x86\x92 \xC5\x81",
         nullptr, "Schreibschutz für alle → Ł"},
        {"windows_1252_text_decoded", "Schreibschutz f\xFCr alle \x84gut\x93", nullptr,
         "Schreibschutz für alle „gut“"},
    };
    for (const Zeile& z : zeilen) {
        SCOPED_TRACE(z.name);
        // A marker left by the row before, in either folder, would decide this row too.
        for (const fs::path& ordner : {home.work(), home.root()})
            for (const auto& eintrag : fs::directory_iterator(ordner))
                if (eintrag.is_regular_file()) fs::remove(eintrag.path());
        if (z.hier) Schreiben(home.work() / z.dateiname, z.hier);
        if (z.eltern) Schreiben(home.root() / z.dateiname, z.eltern);
        aufnahme.boxes.clear();
        aufnahme.ereignisse.clear();

        env::NurLesenPruefen("");

        EXPECT_EQ(env::NurLesen, 1);
        if (z.meldung.empty()) {
            EXPECT_TRUE(aufnahme.ereignisse.empty());
            continue;
        }
        ASSERT_EQ(aufnahme.boxes.size(), 1u);
        EXPECT_EQ(aufnahme.boxes[0].text, z.meldung);
        EXPECT_EQ(aufnahme.boxes[0].title, kTitel);
        EXPECT_EQ(aufnahme.boxes[0].buttons, platform::Buttons::Ok);
        EXPECT_EQ(aufnahme.boxes[0].icon, platform::Icon::Information);
        // Comparing the whole list also fixes the order: the sound, then the box, and nothing
        // else.
        EXPECT_EQ(aufnahme.ereignisse,
                  (std::vector<std::string>{kAusrufTon, std::string("Box ") + kTitel}));
    }
}

TEST_F(NurLesenTest, AFolderNamedLikeTheMarkerIsNoMarker) {
    fs::create_directory(home.work() / "READONLY.TXT");
    env::NurLesenPruefen("");
    EXPECT_EQ(env::NurLesen, 0);

    // The folder of that name is still in the current folder, so the search has to pass over it to
    // reach the parent's marker.
    Schreiben(home.root() / "READONLY.TXT", "oben");
    env::NurLesenPruefen("");
    EXPECT_EQ(env::NurLesen, 1);
    ASSERT_EQ(aufnahme.boxes.size(), 1u);
    EXPECT_EQ(aufnahme.boxes[0].text, "oben");
}

TEST_F(NurLesenTest, NoMarkerAndAWritableProgramFileGiveFullRights) {
    env::NurLesen = 1;
    env::NurLesenPruefen("5");
    EXPECT_EQ(env::NurLesen, 0);
    EXPECT_TRUE(aufnahme.ereignisse.empty());
}

// The program file's permissions and an unreadable marker need a copy of this program and,
// for the marker, a user other than root.
class NurLesenKindTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The child may run as nobody and has to get through this folder to its program and its
        // working folder.
        fs::permissions(home.root(), fs::perms(0755));
        programm = umgebung_test::KopieDiesesProgramms(home.root() / "prog", "nurlesen_kind");
        umgebung_test::FuerAlleBeschreibbar(home.root() / "aus");
        umgebung_test::FuerAlleBeschreibbar(home.work());
    }
    std::string Pruefen(bool alsNiemand = false) {
        umgebung_test::Kind kind;
        kind.programm = programm;
        kind.test = "Kind.DISABLED_NurLesenPruefen";
        kind.arbeitsordner = home.work();
        kind.alsNiemand = alsNiemand;
        kind.umgebung = {{"MEMORATO_KIND_AUSGABE", (home.root() / "aus" / "ergebnis").string()}};
        kind.protokoll = home.root() / "aus" / "protokoll";
        // Lesen gives an empty string for a missing file, so a child that writes nothing cannot
        // pass with the answer of an earlier call.
        fs::remove(home.root() / "aus" / "ergebnis");
        EXPECT_EQ(kind.Ausfuehren(), 0) << umgebung_test::Lesen(kind.protokoll);
        return umgebung_test::Lesen(home.root() / "aus" / "ergebnis");
    }

    TempHome home;
    fs::path programm;
};

TEST_F(NurLesenKindTest, ProgramFileWithoutWritePermissionForItsOwner) {
    EXPECT_EQ(Pruefen(), "NurLesen=0 Boxen=0 Ereignisse=0");
    fs::permissions(programm, fs::perms(0555));
    // When the test runs as root, the child could still write to this file, yet the answer is 1:
    // the permission bits decide.
    EXPECT_EQ(Pruefen(), "NurLesen=1 Boxen=0 Ereignisse=0");
    // Only the owner's write permission counts.
    fs::permissions(programm, fs::perms(0577));
    EXPECT_EQ(Pruefen(), "NurLesen=1 Boxen=0 Ereignisse=0");
}

TEST_F(NurLesenKindTest, UnreadableMarkerSwitchesTheModeOnWithoutMessage) {
    // Root would read the marker in spite of its permissions, so the child has to be an ordinary
    // user.
    if (!umgebung_test::NiemandMoeglich()) GTEST_SKIP() << "cannot run a child as an ordinary user";
    Schreiben(home.work() / "READONLY.TXT", "geheim");
    fs::permissions(home.work() / "READONLY.TXT", fs::perms(0));
    EXPECT_EQ(Pruefen(true), "NurLesen=1 Boxen=0 Ereignisse=0");
}

// The child's part of NurLesenKindTest.
TEST(Kind, DISABLED_NurLesenPruefen) {
    umgebung_test::Aufnahme aufnahme;
    env::NurLesenPruefen("");
    Schreiben(umgebung_test::Umgebung("MEMORATO_KIND_AUSGABE"),
              "NurLesen=" + std::to_string(env::NurLesen) +
                  " Boxen=" + std::to_string(aufnahme.boxes.size()) +
                  " Ereignisse=" + std::to_string(aufnahme.ereignisse.size()));
}

}  // namespace
