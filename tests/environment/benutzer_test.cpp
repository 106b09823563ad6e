/*
 * Checks where env::BenutzerName takes the user's name from, how it shapes the name and what it
 * leaves stored in the family file. A stored name comes first, then the environment, then WIN.INI,
 * and the user is asked only when none of these gives one. Each test runs in a temporary home with
 * the relevant environment variables removed, and the scripted screen supplies typed names and
 * logs sounds and input boxes in one list. Resetting the settings stands for a new program run.
 */
#include "env/benutzer.h"

#include <gtest/gtest.h>
#include <strings.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "aufnahme.h"
#include "platform/profile.h"
#include "settings/ini.h"
#include "temp_home.h"

// The whole list is needed because getenv finds a single exact spelling, while the class below
// looks for the names in any letter case.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using testing_support::TempHome;

constexpr const char* kFrage =
    "Wählen Sie bitte einen Benutzernamen aus. Dieser darf bis zu 7 Zeichen lang sein.";
// These match the entries that Aufnahme logs for alert 32 and for an input box with this title.
const std::string kFrageTon = "Ton 32";
const std::string kEingabe = "Eingabe Benutzername";

// The user's own environment holds USER and friends; each test starts without any spelling
// of the four names and gets them back afterwards.
class OhneNamenImUmfeld {
  public:
    OhneNamenImUmfeld() {
        for (char** e = environ; *e; ++e) {
            const std::string eintrag = *e;
            const auto gleich = eintrag.find('=');
            const std::string name = eintrag.substr(0, gleich);
            for (const char* quelle : {"USER", "USERID", "STATION", "USERNAME"})
                if (strcasecmp(name.c_str(), quelle) == 0)
                    gesichert_.emplace_back(name, eintrag.substr(gleich + 1));
        }
        // Removal waits until the walk above is over, because unsetenv changes the very list that
        // the loop steps through.
        for (const auto& [name, wert] : gesichert_) unsetenv(name.c_str());
    }
    // Names set by the test go first and the saved ones come back after that. In the other order,
    // a name that was both saved and set would end up removed.
    ~OhneNamenImUmfeld() {
        for (const char* name : gesetzt_) unsetenv(name);
        for (const auto& [name, wert] : gesichert_) setenv(name.c_str(), wert.c_str(), 1);
    }
    // Only the pointer to the name is kept for the destructor, so the name must outlive this
    // object, as a string literal does.
    void Setzen(const char* name, const char* wert) {
        setenv(name, wert, 1);
        gesetzt_.push_back(name);
    }

  private:
    std::vector<std::pair<std::string, std::string>> gesichert_;
    std::vector<const char*> gesetzt_;
};

std::string GespeicherterName(const fs::path& datei) {
    char puffer[64] = {};
    // The default "<fehlt>" tells a missing entry apart from one that is stored empty.
    platform::GetPrivateProfileString("Allgemein", "User", "<fehlt>", puffer, sizeof puffer,
                                      datei.c_str());
    return puffer;
}

class BenutzerNameTest : public ::testing::Test {
  protected:
    void SetUp() override { settings::IniZuruecksetzen(); }
    void TearDown() override { settings::IniZuruecksetzen(); }

    TempHome home;
    OhneNamenImUmfeld umfeld;
    umgebung_test::Aufnahme aufnahme;
};

TEST_F(BenutzerNameTest, TakesTheFirstSourceThatGivesAName) {
    struct Zeile {
        const char* name;
        const char* gespeichert;  // "User" of "Allgemein", nullptr: missing
        std::vector<std::pair<const char*, const char*>> umgebung;
        const char* defName;  // "DefName" of "MS User Info" in WIN.INI, nullptr: missing
        const char* ergebnis;
        const char* danachGespeichert;
    };
    // The sources are tried in the order stored name, USER, USERID, STATION, USERNAME, DefName.
    // The name is trimmed, cut to seven characters and given one leading capital: "Erika
    // Mustermann" becomes "Erika M" and then "Erika m". The cut counts characters, so "Łukasz-"
    // keeps seven although it takes eight bytes in UTF-8. A name that was already stored keeps its
    // spelling in the file.
    const Zeile zeilen[] = {
        {"stored_name_normalised_but_kept", "HANS", {{"USER", "otto"}}, nullptr, "Hans", "HANS"},
        {"only_username_set", nullptr, {{"USERNAME", "mueller"}}, nullptr, "Mueller", "Mueller"},
        {"cut_to_seven", nullptr, {{"USER", "SCHMIDT-MUELLER"}}, nullptr, "Schmidt", "Schmidt"},
        {"blank_inside_kept", nullptr, {{"USER", "de Vries"}}, nullptr, "De vrie", "De vrie"},
        {"blanks_around_removed", nullptr, {{"USER", "  otto  "}}, nullptr, "Otto", "Otto"},
        {"user_before_userid",
         nullptr,
         {{"USERID", "zwei"}, {"STATION", "drei"}, {"USERNAME", "vier"}, {"USER", "eins"}},
         "fuenf",
         "Eins",
         "Eins"},
        {"userid_before_station",
         nullptr,
         {{"STATION", "drei"}, {"USERID", "zwei"}},
         nullptr,
         "Zwei",
         "Zwei"},
        {"station_before_username",
         nullptr,
         {{"USERNAME", "vier"}, {"STATION", "drei"}},
         nullptr,
         "Drei",
         "Drei"},
        {"name_found_in_any_letter_case", nullptr, {{"user", "anna"}}, nullptr, "Anna", "Anna"},
        {"windows_user_entry_last", nullptr, {}, "Erika Mustermann", "Erika m", "Erika m"},
        {"utf8_environment", nullptr, {{"USER", "j\xC3\xBCrgen"}}, nullptr, "Jürgen", "Jürgen"},
        {"latin1_environment_read_as_1252",
         nullptr,
         {{"USER", "j\xFCrgen"}},
         nullptr,
         "Jürgen",
         "Jürgen"},
        {"seven_characters_not_bytes",
         nullptr,
         {{"USER", "łukasz-włodzimierz"}},
         nullptr,
         "Łukasz-",
         "Łukasz-"},
    };
    for (const Zeile& z : zeilen) {
        SCOPED_TRACE(z.name);
        // Lives for one row, so the variables of this row are gone before the next one starts.
        OhneNamenImUmfeld zeilenUmfeld;
        // The previous row may have stored a name, which would win over every other source in this
        // one.
        fs::remove(home.familyFile());
        fs::remove(home.windows() / "WIN.INI");
        if (z.gespeichert)
            TempHome::write(home.familyFile(),
                            std::string("[Allgemein]\r\nUser=") + z.gespeichert + "\r\n");
        if (z.defName)
            TempHome::write(home.windows() / "WIN.INI",
                            std::string("[MS User Info]\r\nDefName=") + z.defName + "\r\n");
        for (const auto& [name, wert] : z.umgebung) zeilenUmfeld.Setzen(name, wert);

        EXPECT_EQ(env::BenutzerName(), z.ergebnis);
        EXPECT_EQ(GespeicherterName(home.familyFile()), z.danachGespeichert);
        EXPECT_TRUE(aufnahme.inputCalls.empty());
    }
}

TEST_F(BenutzerNameTest, TypedNameIsCutAfterSevenCharactersAndStoredUnchanged) {
    aufnahme.typeNext("Żółwików");
    EXPECT_EQ(env::BenutzerName(), "Żółwikó");
    // Windows-1252 cannot hold it: stored in UTF-8 and read back the same in the next run.
    EXPECT_EQ(TempHome::read(home.familyFile()), "[Allgemein]\r\nUser=Żółwikó\r\n");
    // After the reset the name has to come from the file, and no further typed answer is queued.
    settings::IniZuruecksetzen();
    EXPECT_EQ(env::BenutzerName(), "Żółwikó");
}

// A cancelled box and an empty text both lead to the question being asked again. The typed name is
// cut but keeps its capitals, so "AnneMarie" is returned and stored as "AnneMar". The next call
// reads it as a stored name and returns "Annemar".
TEST_F(BenutzerNameTest, AsksUntilANameIsTypedAndStoresItAsTyped) {
    aufnahme.typeNext(std::nullopt);
    aufnahme.typeNext("");
    aufnahme.typeNext("AnneMarie");

    EXPECT_EQ(env::BenutzerName(), "AnneMar");
    EXPECT_EQ(GespeicherterName(home.familyFile()), "AnneMar");

    ASSERT_EQ(aufnahme.inputCalls.size(), 3u);
    for (const auto& frage : aufnahme.inputCalls) {
        EXPECT_EQ(frage.prompt, kFrage);
        EXPECT_EQ(frage.title, "Benutzername");
        EXPECT_EQ(frage.proposal, "");
    }
    EXPECT_EQ(aufnahme.ereignisse, (std::vector<std::string>{kFrageTon, kEingabe, kFrageTon,
                                                             kEingabe, kFrageTon, kEingabe}));

    // Stored now: the next call asks nothing.
    EXPECT_EQ(env::BenutzerName(), "Annemar");
    EXPECT_EQ(aufnahme.inputCalls.size(), 3u);
}

// Three blanks count as an answer and are returned as they are, but the stored entry reads back
// empty, so the next call asks again.
TEST_F(BenutzerNameTest, BlanksTypedServeThisCallAndAreAskedForAgain) {
    aufnahme.typeNext("   ");
    EXPECT_EQ(env::BenutzerName(), "   ");
    EXPECT_EQ(GespeicherterName(home.familyFile()), "");

    aufnahme.typeNext("Ida");
    EXPECT_EQ(env::BenutzerName(), "Ida");
    EXPECT_EQ(aufnahme.inputCalls.size(), 2u);
}

// With no answer queued, the question is put 20 times before "Gast" is returned. The guest name is
// not stored, so a later call can still ask.
TEST_F(BenutzerNameTest, AScreenThatNeverAnswersEndsWithAGuestName) {
    EXPECT_EQ(env::BenutzerName(), "Gast");
    EXPECT_EQ(aufnahme.inputCalls.size(), 20u);
    EXPECT_EQ(GespeicherterName(home.familyFile()), "<fehlt>");
}

}  // namespace
