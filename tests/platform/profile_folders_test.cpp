/*
 * Checks how environment variables and directory entries turn into folder and file paths. Each
 * test first sets up variables or files and then compares exact strings, so a stray slash or a
 * changed letter case fails. The environment belongs to the whole process, so the order of setenv,
 * lookup and unsetenv within a test matters.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/folders.h"
#include "temp_home.h"

using testing_support::TempHome;

namespace {

TEST(Folders, EnvironmentIgnoresTheLetterCaseOfTheName) {
    setenv("MEMORATO_TEST_VAR", "upper", 1);
    EXPECT_EQ(platform::environment("Memorato_Test_Var"), "upper");
    // POSIX names differ by letter case, so both variables now exist side by side.
    setenv("memorato_test_var", "lower", 1);
    EXPECT_EQ(platform::environment("memorato_test_var"), "lower");  // an exact match wins
    EXPECT_EQ(platform::environment("MEMORATO_TEST_VAR"), "upper");
    unsetenv("MEMORATO_TEST_VAR");
    unsetenv("memorato_test_var");
    EXPECT_EQ(platform::environment("Memorato_Test_Var"), std::nullopt);
}

TEST(Folders, SettingsAndWindowsFolders) {
    TempHome home;
    // Copied into a string because a later setenv may invalidate the pointer getenv returned.
    const std::string previousHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("APPDATA", "/data/app/", 1);
    setenv("WINDIR", "/data/win//", 1);
    EXPECT_EQ(platform::settingsFolder(), "/data/app");
    EXPECT_EQ(platform::windowsFolder(), "/data/win");

    unsetenv("APPDATA");
    unsetenv("WINDIR");
    setenv("XDG_CONFIG_HOME", "/x/config", 1);
    EXPECT_EQ(platform::settingsFolder(), "/x/config/ranova");
    EXPECT_EQ(platform::windowsFolder(), "/x/config/ranova/windows");
    EXPECT_EQ(platform::systemFolder(), "/x/config/ranova/windows/SYSTEM");

    // An empty XDG_CONFIG_HOME counts as unset, so the path is built from HOME and .config.
    setenv("XDG_CONFIG_HOME", "", 1);
    setenv("HOME", "/home/jo", 1);
    EXPECT_EQ(platform::settingsFolder(), "/home/jo/.config/ranova");
    setenv("HOME", previousHome.c_str(), 1);
}

TEST(Folders, SystemFolderFoundWithoutLetterCase) {
    TempHome home;
    // The exact spelling has to go first, or it would be found and the search without letter case
    // would not be tested.
    std::filesystem::remove(home.windows() / "SYSTEM");
    std::filesystem::create_directory(home.windows() / "System");
    EXPECT_EQ(platform::systemFolder(), (home.windows() / "System").string());
}

TEST(Folders, ProgramFileIsThisExecutable) {
    const std::string file = platform::programFile();
    EXPECT_EQ(file, std::filesystem::canonical("/proc/self/exe").string());
    EXPECT_EQ(platform::programFolder(), std::filesystem::path(file).parent_path().string());
}

TEST(Folders, LookupWithoutLetterCase) {
    TempHome home;
    const std::string dir = home.root().string();
    TempHome::write(home.root() / "Daten.Txt", "a");
    EXPECT_EQ(platform::findNoCase(dir, "DATEN.TXT"), dir + "/Daten.Txt");
    EXPECT_EQ(platform::findNoCase(dir, "daten.txt"), dir + "/Daten.Txt");
    EXPECT_EQ(platform::findNoCase(dir, "Fehler.Txt"), std::nullopt);
    EXPECT_EQ(platform::findNoCase(dir + "/missing", "x"), std::nullopt);
    // Without a match the name comes back as asked for, where findNoCase gives nullopt.
    EXPECT_EQ(platform::resolveNoCase(dir, "fehler.TXT"), dir + "/fehler.TXT");
    EXPECT_EQ(platform::resolveNoCase(dir + "/", "DATEN.txt"), dir + "/Daten.Txt");

    TempHome::write(home.root() / "DATEN.TXT", "b");  // an exact match wins
    EXPECT_EQ(platform::findNoCase(dir, "DATEN.TXT"), dir + "/DATEN.TXT");
    EXPECT_EQ(platform::findNoCase(dir, "Daten.Txt"), dir + "/Daten.Txt");
}

}  // namespace
