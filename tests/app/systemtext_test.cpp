// Names from the file system that are not UTF-8 are shown the one way utf8::fromSystem
// gives: each stray byte as its Windows-1252 character, so the name stays readable and the
// same in every message and window.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/fragendatei.h"
#include "platform/runtime_error.h"
#include "platform/utf8.h"
#include "temp_home.h"

namespace {

using testing_support::TempHome;

std::string LadeFehler(const std::string& pfad) {
    try {
        app::FragenDatei(pfad).ZeilenZaehlen();
    } catch (const platform::RuntimeError& e) {
        return e.what();
    }
    return "(kein Fehler)";
}

TEST(SystemText, LoadErrorNamesAFolderThatIsNotUtf8AsFromSystemDoes) {
    TempHome home;
    const std::filesystem::path ordner = home.work() / "nu_x\xE4y\xFF";
    std::filesystem::create_directories(ordner);
    std::filesystem::current_path(ordner);

    const std::string meldung = LadeFehler("Daten.Txt");
    EXPECT_TRUE(platform::utf8::isValid(meldung)) << meldung;
    EXPECT_EQ(meldung, "Die Fragendatei " + platform::utf8::fromSystem(ordner.string()) +
                           "/Daten.Txt kann nicht gelesen werden:~Die Datei wurde nicht gefunden.");
    EXPECT_NE(meldung.find("/nu_x\u00E4y\u00FF/Daten.Txt"), std::string::npos) << meldung;
}

}  // namespace
