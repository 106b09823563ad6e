/*
 * Checks the help given around a program start: finding the installed sample question file, adding
 * a hint about it to the error of a missing question file, and reporting rescued texts left in the
 * working folder. Each test builds its files in a temporary home. The report test also puts a
 * scripted screen in place of the real one, so message boxes are collected in a list instead of
 * waiting for a click.
 */
#include "app/erststart.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <filesystem>

#include "env/nurlesen.h"
#include "platform/screen.h"
#include "scripted_screen.h"
#include "settings/ini.h"
#include "temp_home.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempHome;

// An installation as the package lays it out: <prefix>/bin/memorato and
// <prefix>/share/memorato/Daten.Txt.
struct Installation {
    // Must stay the first member: the two paths below are initialised from it, and members are
    // initialised in the order of their declaration.
    TempHome home;
    fs::path bin = home.root() / "usr" / "bin";
    fs::path beispiel = home.root() / "usr" / "share" / "memorato" / "Daten.Txt";
    Installation() {
        fs::create_directories(bin);
        TempHome::write(beispiel, "Beispiel\r\n");
    }
};

TEST(Erststart, SampleFileIsFoundBesideTheInstallation) {
    Installation inst;
    EXPECT_EQ(app::BeispielDatei(inst.bin.string()), inst.beispiel.string());
    // Deleting the sample shows that the path is returned only while the file exists; otherwise
    // the result is empty.
    fs::remove(inst.beispiel);
    EXPECT_EQ(app::BeispielDatei(inst.bin.string()), "");
}

// Only a load that found no question file gets the hint; it names the sample and how to
// start with it, after the error's own explanation.
TEST(Erststart, MissingQuestionFileNamesTheSample) {
    struct Zeile {
        const char* name;
        int nummer;
        bool fragendatei;
        bool beispiel;
        bool hinweis;
    };
    // The first row meets all three conditions for the hint: error 53, no question file, a sample
    // at hand. Each other row breaks exactly one of them.
    for (const Zeile& z : {Zeile{"no_question_file", 53, false, true, true},
                           Zeile{"question_file_there", 53, true, true, false},
                           Zeile{"other_error", 70, false, true, false},
                           Zeile{"no_sample_installed", 53, false, false, false}}) {
        SCOPED_TRACE(z.name);
        // A new installation for each row keeps the Daten.Txt written for one row out of the next.
        Installation inst;
        if (z.fragendatei) TempHome::write(inst.home.work() / "Daten.Txt", "x\r\n");
        const platform::RuntimeError fehler(z.nummer, "Daten.Txt: Datei nicht gefunden");
        const auto ergebnis =
            app::MitBeispielHinweis(fehler, z.beispiel ? inst.beispiel.string() : "");
        EXPECT_EQ(ergebnis.nummer(), z.nummer);
        if (!z.hinweis) {
            EXPECT_EQ(ergebnis.text(), fehler.text());
            continue;
        }
        // The original explanation stays in front, and "~~" separates it from the hint.
        EXPECT_EQ(ergebnis.text().rfind("Daten.Txt: Datei nicht gefunden~~", 0), 0u);
        for (const std::string& teil :
             {"\u201E" + inst.beispiel.string() + "\u201C", "cp \"" + inst.beispiel.string() + "\"",
              std::string("memorato-start")})
            EXPECT_NE(ergebnis.text().find(teil), std::string::npos) << teil;
    }
}

// Sets access and modification time alike. A failed ASSERT in here leaves only this helper, not
// the calling test.
void Alter(const fs::path& datei, time_t mtime) {
    const struct utimbuf zeiten { mtime, mtime };
    ASSERT_EQ(::utime(datei.c_str(), &zeiten), 0);
}

TEST(Erststart, RescueCopiesAreFoundByTheirNames) {
    TempHome home;
    // The name must end in ".gerettet", with or without a number; "gerettet.txt" and a further
    // ".bak" don't count. The folder made below has a matching name and is recent, so only its
    // being a folder excludes it.
    for (const char* name : {"Daten.Txt.gerettet", "Daten.Txt.gerettet2", "Liste.txt.gerettet",
                             "gerettet.txt", "Daten.Txt.gerettet.bak", "Daten.Txt"})
        TempHome::write(home.work() / name, "x");
    fs::create_directory(home.work() / "Ordner.gerettet");
    Alter(home.work() / "Liste.txt.gerettet", 1000);
    // The second argument is a lower time limit: the copy dated 1000 is dropped at 2000 and is the
    // third one found at 0.
    const app::Gerettet g = app::GeretteteTexte(home.work().string(), 2000);
    EXPECT_EQ(g.pfade, (std::vector<std::string>{(home.work() / "Daten.Txt.gerettet").string(),
                                                 (home.work() / "Daten.Txt.gerettet2").string()}));
    EXPECT_EQ(app::GeretteteTexte(home.work().string(), 0).pfade.size(), 3u);
}

// The next start names the copy with its path, once; a newer copy is named again.
TEST(Erststart, RescuedTextIsMentionedOnceWithItsPath) {
    TempHome home;
    env::NurLesen = 0;
    // The settings folder is fixed once per process, so it is forgotten here to be determined
    // again for this test's home.
    settings::IniZuruecksetzen();
    testing_support::ScriptedScreen bildschirm;
    platform::setScreen(&bildschirm);
    const fs::path kopie = home.work() / "Daten.Txt.gerettet";
    TempHome::write(kopie, "ungespeichert");
    // Backdated by a minute, so that the second copy is clearly newer even where file times are
    // coarse.
    Alter(kopie, time(nullptr) - 60);

    app::GeretteteMelden();
    ASSERT_EQ(bildschirm.boxes.size(), 1u);
    EXPECT_NE(bildschirm.boxes[0].text.find(kopie.string()), std::string::npos)
        << bildschirm.boxes[0].text;
    EXPECT_EQ(bildschirm.boxes[0].title, "Memorato: Text gerettet");

    // Stands in for the next program start: the settings folder is determined again while the copy
    // still lies there unchanged.
    settings::IniZuruecksetzen();
    app::GeretteteMelden();
    EXPECT_EQ(bildschirm.boxes.size(), 1u) << "the same copy was mentioned twice";

    const fs::path zweite = home.work() / "Daten.Txt.gerettet2";
    TempHome::write(zweite, "noch einmal");
    app::GeretteteMelden();
    ASSERT_EQ(bildschirm.boxes.size(), 2u);
    EXPECT_NE(bildschirm.boxes[1].text.find(zweite.string()), std::string::npos);
    // The first path is also the beginning of the second one (".gerettet" and ".gerettet2"), so
    // only with the line break behind it does the search tell them apart.
    EXPECT_EQ(bildschirm.boxes[1].text.find(kopie.string() + "\r\n"), std::string::npos);
    // The screen is a local object, so its pointer has to be withdrawn before the test ends.
    platform::setScreen(nullptr);
    settings::IniZuruecksetzen();
}

}  // namespace
