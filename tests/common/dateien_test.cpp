/*
 * Checks the helpers for folders, files and paths. The folder and file tests work on real files
 * below a TempHome, and relative names rely on home.work() being the working directory. PfadTeil
 * is tested on text alone, with drive letters and backslashes that need not exist on this system.
 */
#include "common/dateien.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "temp_home.h"

namespace {

namespace fs = std::filesystem;

// The temporary stream closes at the end of the statement, so the one byte is on disk before the
// next line runs. The folder has to exist already; a failed open goes unnoticed here.
void Schreibe(const fs::path& pfad) {
    std::ofstream(pfad) << "x";
}

TEST(Ordner, ProgramFolderIsTheFolderOfTheRunningFile) {
    const std::string ordner = common::Programmordner();
    // On Linux /proc/self/exe links to the running binary and canonical resolves that link, so the
    // expected folder does not depend on the working directory.
    EXPECT_EQ(ordner, fs::canonical("/proc/self/exe").parent_path().string());
    EXPECT_NE(ordner.back(), '/');
}

TEST(Ordner, WindowsFolderKeepsItsLetterCase) {
    testing_support::TempHome home;
    const fs::path gemischt = home.root() / "Mein Windows";
    fs::create_directories(gemischt);
    // The slash is added on purpose: the result is expected without it. The last argument 1
    // replaces a WINDIR that is already set.
    setenv("WINDIR", (gemischt.string() + "/").c_str(), 1);
    const std::string ordner = common::WindowsOrdner();
    EXPECT_EQ(ordner, gemischt.string());
    // The folder text must name the real folder on a file system that tells cases apart.
    EXPECT_TRUE(fs::is_directory(ordner));
}

class DateiVorhandenTest : public testing::Test {
  protected:
    // googletest builds a new fixture object for every test, so each one gets its own TempHome.
    testing_support::TempHome home;
};

TEST_F(DateiVorhandenTest, ExistingFileRelativeAndAbsolute) {
    Schreibe(home.work() / "Daten.Txt");
    EXPECT_TRUE(common::DateiVorhanden("Daten.Txt"));
    EXPECT_TRUE(common::DateiVorhanden((home.work() / "Daten.Txt").string()));
}

TEST_F(DateiVorhandenTest, WhatIsNoReadableFile) {
    Schreibe(home.work() / "a.txt");
    fs::create_directories(home.work() / "Ordner");
    // Opening a FIFO for reading normally blocks until a writer comes, so a check that simply
    // opened the name would hang here instead of returning false.
    ASSERT_EQ(mkfifo((home.work() / "fifo.txt").c_str(), 0666), 0);
    for (const char* name : {"", "*", "*.txt", "a.tx?", "?.txt", "fehlt.txt", "Ordner",
                             "fehlt/a.txt", "a.txt/", "fifo.txt", "/dev/zero"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(common::DateiVorhanden(name));
    }
}

// Here "*" and "?" may be part of a real file name; such a name still never exists.
TEST_F(DateiVorhandenTest, WildcardNameIsFalseEvenForAFileOfThatName) {
    for (const char* name : {"st*rn.txt", "fr?ge.txt", "*"}) {
        SCOPED_TRACE(name);
        Schreibe(home.work() / name);
        // Makes sure the file really exists, so that the false below can only come from the
        // wildcard in its name.
        ASSERT_TRUE(fs::is_regular_file(home.work() / name));
        EXPECT_FALSE(common::DateiVorhanden(name));
        EXPECT_FALSE(common::DateiVorhanden((home.work() / name).string()));
    }
}

TEST_F(DateiVorhandenTest, UnreadableFileDoesNotExist) {
    // The effective user is what counts when a file is opened, and root passes the permission
    // bits, so the mode 0 set below would have no effect.
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    Schreibe(home.work() / "gesperrt.txt");
    chmod((home.work() / "gesperrt.txt").c_str(), 0);
    EXPECT_FALSE(common::DateiVorhanden("gesperrt.txt"));
}

// The first point ends the base name and the remainder is the ending: "A.B.C" gives "A" and "B.c".
struct Pfadfall {
    const char* name;
    std::string pfad;
    std::string ordnerOhne, ordner, basis, endung, datei;  // teil -1, 0, 1, 2, 3
};

class PfadTeilTest : public testing::TestWithParam<Pfadfall> {};

TEST_P(PfadTeilTest, Parts) {
    const auto& f = GetParam();
    EXPECT_EQ(common::PfadTeil(f.pfad, -1), f.ordnerOhne);
    EXPECT_EQ(common::PfadTeil(f.pfad, 0), f.ordner);
    EXPECT_EQ(common::PfadTeil(f.pfad, 1), f.basis);
    EXPECT_EQ(common::PfadTeil(f.pfad, 2), f.endung);
    EXPECT_EQ(common::PfadTeil(f.pfad, 3), f.datei);
    // Only -1 to 3 name a part; the numbers just outside give an empty text.
    EXPECT_EQ(common::PfadTeil(f.pfad, 4), "");
    EXPECT_EQ(common::PfadTeil(f.pfad, -2), "");
}

// Each part gets its own letter case: the folder is lowered after its drive letter, while base
// name and ending each begin with a capital. In the whole file name only the first letter is
// large, so "PROG.EXE" gives "Exe" as ending but "Prog.exe" as file. Text before the drive and
// arguments after the name drop out. "NAME." has an empty ending, yet the file name keeps its
// point.
INSTANTIATE_TEST_SUITE_P(
    Pfade, PfadTeilTest,
    testing::Values(Pfadfall{"command_line_with_switch", "C:\\TOOLS\\PROG.EXE /x", "C:\\tools",
                             "C:\\tools\\", "Prog", "Exe", "Prog.exe"},
                    Pfadfall{"switch_without_blank", "c:\\tools\\prog.exe/x", "C:\\tools",
                             "C:\\tools\\", "Prog", "Exe", "Prog.exe"},
                    Pfadfall{"arguments_dropped", "  C:\\WINDOWS\\NOTEPAD.EXE DATEI.TXT",
                             "C:\\windows", "C:\\windows\\", "Notepad", "Exe", "Notepad.exe"},
                    Pfadfall{"two_points", "A.B.C", "", "", "A", "B.c", "A.b.c"},
                    Pfadfall{"no_folder", "readme", "", "", "Readme", "", "Readme"},
                    Pfadfall{"root_folder_only", "D:\\", "D:", "D:\\", "", "", ""},
                    Pfadfall{"text_before_drive", "xyC:\\DOS\\EDIT.COM", "C:\\dos", "C:\\dos\\",
                             "Edit", "Com", "Edit.com"},
                    Pfadfall{"network_path", "\\\\SERVER\\TEIL\\F.TXT", "\\\\server\\teil",
                             "\\\\server\\teil\\", "F", "Txt", "F.txt"},
                    Pfadfall{"umlauts",
                             "C:\\ÄRGER\\Ü"
                             "BEL.TXT",
                             "C:\\ärger", "C:\\ärger\\",
                             "Ü"
                             "bel",
                             "Txt",
                             "Ü"
                             "bel.txt"},
                    Pfadfall{"trailing_point", "NAME.", "", "", "Name", "", "Name."},
                    Pfadfall{"empty", "", "", "", "", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
