/*
 * Tests the settings module against real files in a temporary home, mostly by calling it and then
 * comparing the raw bytes on disk. The module keeps state for the whole process: the first access
 * fixes the settings folder, may copy an older family file and runs the start counter. The fixture
 * therefore resets that state around each test, and a reset in the middle of a test plays the part
 * of a new program start. Environment variables and planted files must be in place before the
 * access that is to see them. Later tests cover file names, sections, encodings, line breaks,
 * blanks and failures.
 */
#include "settings/ini.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/profile.h"
#include "platform/runtime_error.h"
#include "scripted_screen.h"
#include "temp_home.h"

using testing_support::ScriptedScreen;
using testing_support::TempHome;

namespace {

// These are globals because the start counter is registered as a plain function pointer and cannot
// carry state of its own.
int gStarts = 0;
std::string gFolderSeenByCounter;

// Stands in for the program's start counter. It notes the folder as seen from inside the callback,
// which shows that the folder is already fixed when the counter runs. IniWert reads with 1 as its
// first argument and writes with 0.
void zaehlen() {
    ++gStarts;
    gFolderSeenByCounter = settings::IniOrdner();
    // The counter itself reads and writes settings; that must not start the determination again.
    const int n = std::stoi(settings::IniWert(1, "Stat_Starts", "0"));
    settings::IniWert(0, "Stat_Starts", std::to_string(n + 1));
}

class Ini : public ::testing::Test {
  protected:
    // The members are constructed before this body runs, so the temporary home already exists when
    // the module is reset. The counter is cleared as well, so only tests that register one count
    // starts.
    Ini() {
        settings::IniZuruecksetzen();
        settings::SetzeStartZaehler(nullptr);
        gStarts = 0;
        gFolderSeenByCounter.clear();
    }
    // Runs before the members are destroyed, so the module forgets the folder while the home still
    // exists and the next test starts without it.
    ~Ini() override {
        settings::IniZuruecksetzen();
        settings::SetzeStartZaehler(nullptr);
    }
    // Returns the file's raw bytes, so the expectations also cover line ends, order and encoding.
    std::string family() const { return TempHome::read(home.familyFile()); }

    TempHome home;
    ScriptedScreen screen;
};

TEST_F(Ini, FirstAccessFixesTheFolderAndCountsOneStart) {
    settings::SetzeStartZaehler(&zaehlen);
    // Asking for the folder is not an access: it returns an empty string and does not start the
    // determination. The IniLesen below does.
    EXPECT_EQ(settings::IniOrdner(), "");
    settings::IniLesen("", "", "Level", "1");
    settings::IniSchreiben("", "", "Level", "2");
    // A first argument of -1 reads just as 1 does; the default "x" is not used because the key
    // exists.
    EXPECT_EQ(settings::IniWert(-1, "Level", "x"), "2");
    EXPECT_EQ(gStarts, 1);
    EXPECT_EQ(gFolderSeenByCounter, home.appdata().string());
    EXPECT_EQ(settings::IniOrdner(), home.appdata().string());
    EXPECT_EQ(settings::FamilienDatei(), home.familyFile().string());
    // Stat_Starts stands before Level because the counter ran during the first read, ahead of the
    // first write of Level.
    EXPECT_EQ(family(), "[Memorato]\r\nStat_Starts=1\r\nLevel=2\r\n");

    // After the reset the next access counts as a new start, so the stored number goes from 1 to
    // 2.
    settings::IniZuruecksetzen();
    settings::IniLesen("", "", "Level", "");
    EXPECT_EQ(gStarts, 2);
    EXPECT_EQ(settings::IniWert(1, "Stat_Starts", "0"), "2");
}

TEST_F(Ini, FinalSlashOfTheSettingsFolderIsDropped) {
    for (const char* ende : {"/", "\\"}) {
        SCOPED_TRACE(ende);
        // Without the reset the second pass would keep the folder fixed in the first, and the new
        // APPDATA would go unnoticed. Removing the file lets each pass prove that it created its
        // own.
        settings::IniZuruecksetzen();
        std::filesystem::remove(home.familyFile());
        setenv("APPDATA", (home.appdata().string() + ende).c_str(), 1);
        settings::IniSchreiben("", "Allgemein", "User", "jo");
        EXPECT_EQ(settings::IniOrdner(), home.appdata().string());
        EXPECT_EQ(family(), "[Allgemein]\r\nUser=jo\r\n");
    }
}

TEST_F(Ini, WithoutAppdataThePerUserFolderIsUsedAndCreated) {
    unsetenv("APPDATA");
    settings::IniSchreiben("", "", "Level", "4");
    // The folder is not made by the test, so reading the file back shows that the module created
    // it.
    const auto folder = home.root() / "config" / "ranova";
    EXPECT_EQ(settings::IniOrdner(), folder.string());
    EXPECT_EQ(TempHome::read(folder / "Ranova16.ini"), "[Memorato]\r\nLevel=4\r\n");
    EXPECT_EQ(settings::IniLesen("", "", "Level", ""), "4");
}

TEST_F(Ini, OlderFamilyFileIsCopiedOnce) {
    const std::string old = "[Allgemein]\r\nUser=alt\r\n; kept\r\n";
    TempHome::write(home.windows() / "RANOVA.INI", old);
    EXPECT_EQ(settings::IniLesen("", "Allgemein", "User", ""), "alt");
    // The copy is byte for byte, including the comment line, and the older file stays as it was.
    EXPECT_EQ(family(), old);
    EXPECT_EQ(TempHome::read(home.windows() / "RANOVA.INI"), old);

    // The changed value has to survive a new start. A second copy would bring back "alt" in place
    // of "neu".
    settings::IniSchreiben("", "Allgemein", "User", "neu");
    settings::IniZuruecksetzen();
    EXPECT_EQ(settings::IniLesen("", "Allgemein", "User", ""), "neu");
    EXPECT_EQ(TempHome::read(home.windows() / "RANOVA.INI"), old);
}

TEST_F(Ini, FailedCopyIsARunTimeErrorOfTheCallerAndNotRepeated) {
    settings::SetzeStartZaehler(&zaehlen);
    TempHome::write(home.windows() / "Ranova.ini", "[Memorato]\r\nLevel=1\r\n");
    // A regular file takes the place of a parent folder, so the settings folder beneath it cannot
    // be created and the copy must fail.
    TempHome::write(home.root() / "blocked", "x");
    setenv("APPDATA", (home.root() / "blocked" / "appdata").c_str(), 1);
    try {
        settings::IniLesen("", "", "Level", "0");
        FAIL() << "no run-time error";
    } catch (const platform::RuntimeError& e) {
        EXPECT_EQ(e.nummer(), 76);
    }
    // The second access neither throws nor tries again but returns the default. The counter never
    // ran, neither on the failed access nor on this one.
    EXPECT_EQ(settings::IniLesen("", "", "Level", "0"), "0");
    EXPECT_EQ(gStarts, 0);
}

TEST_F(Ini, ExistingFamilyFileIgnoresTheOlderOne) {
    // The existing file is spelt differently from the usual name, so it must be found regardless
    // of case. The last check relies on a case-sensitive file system: a copy would have appeared
    // under the usual spelling.
    TempHome::write(home.appdata() / "ranova16.INI", "[Memorato]\r\nLevel=5\r\n");
    TempHome::write(home.windows() / "Ranova.ini", "[Memorato]\r\nLevel=1\r\n");
    EXPECT_EQ(settings::IniWert(1, "Level", ""), "5");
    EXPECT_FALSE(std::filesystem::exists(home.familyFile()));
}

std::vector<std::string> gJournal;

// Takes the module's journal lines; a global list holds them because SetzeProtokoll is given a
// plain function.
void protokollieren(const std::string& text) {
    gJournal.push_back(text);
}

// The copy takes only what the engine accepts: a larger older file would become a family
// file that refuses every later write. It is left out with a journal line naming it.
TEST_F(Ini, OlderFamilyFileIsCopiedOnlyWithinTheEnginesCap) {
    // The closing semicolon turns the filler that follows into one long comment line, so the size
    // grows without changing any setting.
    const std::string kopf = "[Allgemein]\r\nUser=alt\r\n;";
    struct Row {
        const char* name;
        std::size_t size;
        bool copied;
    };
    for (const Row& row : {Row{"at_the_cap", platform::kMaxProfileFileSize, true},
                           Row{"one_byte_over", platform::kMaxProfileFileSize + 1, false}}) {
        SCOPED_TRACE(row.name);
        // Each row needs a fresh start without a family file, otherwise the module would not
        // consider a copy at all.
        settings::IniZuruecksetzen();
        std::filesystem::remove(home.familyFile());
        gJournal.clear();
        settings::SetzeProtokoll(&protokollieren);
        // The header has 24 bytes, so size minus 24 filler characters make the file exactly as
        // large as the row says.
        const std::string alt = kopf + std::string(row.size - kopf.size(), 'x');
        TempHome::write(home.windows() / "Ranova.ini", alt);
        EXPECT_EQ(settings::IniLesen("", "Allgemein", "User", "vorgabe"),
                  row.copied ? "alt" : "vorgabe");
        settings::SetzeProtokoll(nullptr);
        EXPECT_EQ(std::filesystem::exists(home.familyFile()), row.copied);
        if (row.copied) {
            // A plain comparison keeps a failure from printing both large files.
            EXPECT_TRUE(family() == alt);
            EXPECT_TRUE(gJournal.empty());
            continue;
        }
        ASSERT_EQ(gJournal.size(), 1u);
        EXPECT_NE(gJournal[0].find((home.windows() / "Ranova.ini").string()), std::string::npos)
            << gJournal[0];
        // The run goes on, and its settings are kept.
        EXPECT_EQ(settings::IniSchreiben("", "Allgemein", "User", "neu"), "neu");
        // The new family file holds only the written value, so nothing of the refused file was
        // taken over.
        EXPECT_EQ(family(), "[Allgemein]\r\nUser=neu\r\n");
    }
}

// A number as the program stores it (with its leading blank) reads "Form_Links= 1500" in the
// file however often it is written.
TEST_F(Ini, StoredNumberKeepsOneLeadingBlank) {
    // The write returns the value with its leading blank, while the read below returns "1500",
    // since blanks after the equals sign are skipped.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(settings::IniWert(0, "Form_Links", " 1500"), " 1500");
    EXPECT_EQ(family(), "[Memorato]\r\nForm_Links= 1500\r\n");
    EXPECT_EQ(settings::IniWert(1, "Form_Links", ""), "1500");
}

struct FileCase {
    const char* name;
    // A leading "ROOT/" stands for the test's temporary folder, whose path is not known when the
    // table is built.
    const char* datei;
    const char* readsFrom;  // relative to the test's root
    const char* writesTo;
};

class IniFile : public Ini, public ::testing::WithParamInterface<FileCase> {};

// The planted file is read first and then written, which shows that both calls resolve to the same
// file. An existing file keeps its spelling: "notes" finds NOTES.INI, and "AB" finds AB.ini.
TEST_P(IniFile, ResolvesTheName) {
    const FileCase& c = GetParam();
    std::string datei = c.datei;
    // Cuts off the five characters of "ROOT/", slash included. Were the slash left, the path would
    // be absolute and would replace the root instead of extending it.
    if (datei.rfind("ROOT/", 0) == 0) datei = (home.root() / datei.substr(5)).string();
    TempHome::write(home.root() / c.readsFrom, "[Memorato]\r\nk=gelesen\r\n");
    EXPECT_EQ(settings::IniLesen(datei, "", "k", ""), "gelesen");
    EXPECT_EQ(settings::IniSchreiben(datei, "", "j", "x"), "x");
    EXPECT_EQ(TempHome::read(home.root() / c.writesTo), "[Memorato]\r\nk=gelesen\r\nj=x\r\n");
}

const FileCase kFileCases[] = {
    {"empty_is_family_file", "", "appdata/Ranova16.ini", "appdata/Ranova16.ini"},
    {"blanks_are_family_file", "   ", "appdata/Ranova16.ini", "appdata/Ranova16.ini"},
    {"win_ini_any_case", "Win.Ini", "windows/WIN.INI", "windows/WIN.INI"},
    {"system_gets_extension", "system", "windows/system.ini", "windows/system.ini"},
    {"bare_name_in_windows_folder", "notes", "windows/NOTES.INI", "windows/NOTES.INI"},
    {"short_name", "AB", "windows/AB.ini", "windows/AB.ini"},
    {"trailing_blanks_of_name", "notes  ", "windows/notes.ini", "windows/notes.ini"},
    {"full_path_with_extension", "ROOT/work/daten.cfg", "work/daten.cfg", "work/daten.cfg"},
    {"full_path_without_extension", "ROOT/work/daten", "work/daten.ini", "work/daten.ini"},
    {"older_family_name_is_a_bare_name", "Ranova.ini", "windows/Ranova.ini", "windows/Ranova.ini"},
};

// The row names become part of the test names, so they must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, IniFile, ::testing::ValuesIn(kFileCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The names of the files in `folder`, exactly as they are spelt on disk.
std::vector<std::string> Names(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
            names.push_back(entry.path().filename().string());
    // The directory iterator gives no fixed order, so the names are sorted to make comparisons
    // stable.
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(Ini, NewFileGetsItsNameInCapitals) {
    struct Case {
        const char* name;
        const char* datei;
        const char* folder;  // relative to the test's root
        const char* created;
    };
    // Unlike the existing files above, a new file is created in capitals. Only the file name
    // changes: "ROOT/work/Sub/daten" gives DATEN.INI, while the folder stays "Sub".
    const Case cases[] = {
        {"bare_name_without_extension", "notes", "windows", "NOTES.INI"},
        {"system_ini", "system", "windows", "SYSTEM.INI"},
        {"short_name", "ab", "windows", "AB.INI"},
        {"with_extension", "Neu.ini", "windows", "NEU.INI"},
        {"folder_keeps_its_spelling", "ROOT/work/Sub/daten", "work/Sub", "DATEN.INI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto folder = home.root() / c.folder;
        // Emptying the folder keeps a file from an earlier row from being found again or listed by
        // Names.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::string datei = c.datei;
        if (datei.rfind("ROOT/", 0) == 0) datei = (home.root() / datei.substr(5)).string();
        EXPECT_EQ(settings::IniSchreiben(datei, "", "k", "1"), "1");
        EXPECT_EQ(Names(folder), std::vector<std::string>{c.created});
        EXPECT_EQ(TempHome::read(folder / c.created), "[Memorato]\r\nk=1\r\n");
        EXPECT_EQ(settings::IniLesen(datei, "", "k", ""), "1");
    }
}

TEST_F(Ini, NameWithAPointFourthFromTheEndGetsNoExtension) {
    settings::IniSchreiben(".ab", "", "k", "1");
    // Names leaves out entries that begin with a point, so the list is empty although .AB was
    // created. That is why the file is checked for directly.
    EXPECT_EQ(Names(home.windows()), std::vector<std::string>{});
    EXPECT_TRUE(std::filesystem::exists(home.windows() / ".AB"));
}

TEST_F(Ini, ExtensionRuleCountsCharacters) {
    // In UTF-8 each umlaut takes two bytes, so the point is the seventh byte from the end. A rule
    // that counted bytes would miss it and add an extension.
    settings::IniSchreiben("ab.äöü", "", "k", "1");  // "." fourth character from the end
    settings::IniSchreiben("mäße", "", "k", "1");
    EXPECT_TRUE(std::filesystem::exists(home.windows() / "AB.ÄÖÜ"));
    EXPECT_TRUE(std::filesystem::exists(home.windows() / "MÄßE.INI"));
}

// Section names are stored with a capital first letter and the rest small, so "ALLGEMEIN" and
// "allgemein" share one section. This holds for umlauts too, and an empty name means Memorato.
TEST_F(Ini, SectionNamingRule) {
    settings::IniSchreiben("", "ALLGEMEIN", "User", "a");
    settings::IniSchreiben("", "allgemein", "Farbe", "b");
    settings::IniSchreiben("", "ÄRGER", "k", "c");  // stored in the file as Windows-1252
    settings::IniSchreiben("", "", "Level", "d");
    EXPECT_EQ(family(),
              "[Allgemein]\r\nUser=a\r\nFarbe=b\r\n[\xC4rger]\r\nk=c\r\n[Memorato]\r\nLevel=d\r\n");
    EXPECT_EQ(settings::IniLesen("", "Allgemein", "user", ""), "a");
    EXPECT_EQ(settings::IniLesen("", "MEMORATO", "Level", ""), "d");
}

// Values that fit stay Windows-1252 for older readers; one that does not is stored in UTF-8,
// that value alone, and comes back unchanged.
TEST_F(Ini, ValuesOutsideWindows1252ComeBackUnchanged) {
    // The Japanese characters and the Polish first letter below have no place in Windows-1252,
    // whereas "Grün" does. The file therefore ends up with both encodings, chosen value by value.
    settings::IniWert(0, "Schrift", "Noto Sans CJK 日本語;10;0;0;0;0;16777215;");
    settings::IniSchreiben("", "Allgemein", "User", "Łukasz");
    settings::IniSchreiben("", "Allgemein", "Farbe", "Grün");
    EXPECT_EQ(family(),
              "[Memorato]\r\nSchrift=Noto Sans CJK \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E;10;0;0;0;"
              "0;16777215;\r\n[Allgemein]\r\nUser=\xC5\x81ukasz\r\nFarbe=Gr\xFCn\r\n");
    EXPECT_EQ(settings::IniWert(1, "Schrift", ""), "Noto Sans CJK 日本語;10;0;0;0;0;16777215;");
    EXPECT_EQ(settings::IniLesen("", "Allgemein", "User", ""), "Łukasz");
    EXPECT_EQ(settings::IniLesen("", "Allgemein", "Farbe", ""), "Grün");
}

TEST_F(Ini, HandWrittenUtf8ValueIsReadAsUtf8) {
    // The same name is written in both encodings. The byte FC cannot occur in UTF-8, so the second
    // value is taken as Windows-1252.
    TempHome::write(home.familyFile(), "[Allgemein]\r\nUser=J\xC3\xBCrgen\r\nAlt=J\xFCrgen\r\n");
    EXPECT_EQ(settings::IniLesen("", "Allgemein", "User", ""), "Jürgen");
    EXPECT_EQ(settings::IniLesen("", "Allgemein", "Alt", ""), "Jürgen");
    // A section name saved in UTF-8 by another editor is the same section.
    TempHome::write(home.familyFile(), "[\xC3\x84rger]\r\nk=v\r\n");
    EXPECT_EQ(settings::IniLesen("", "ÄRGER", "K", ""), "v");
}

TEST_F(Ini, LineBreaksAreStoredAsTwoStars) {
    // Both kinds of line break become two stars, so the difference is lost: the lone line feed
    // after "zwei" is read back as a carriage return and line feed.
    EXPECT_EQ(settings::IniSchreiben("", "", "Text", "eins\r\nzwei\ndrei  "), "eins**zwei**drei");
    EXPECT_EQ(family(), "[Memorato]\r\nText=eins**zwei**drei\r\n");
    EXPECT_EQ(settings::IniWert(1, "Text", ""), "eins\r\nzwei\r\ndrei");

    TempHome::write(home.familyFile(), "[Memorato]\r\nHand=a**b***c\r\n");
    // Stars are paired from the left. Of the three after "b", the first two become a line break
    // and the third stays as text.
    EXPECT_EQ(settings::IniWert(1, "Hand", ""), "a\r\nb\r\n*c");
    // A default passes through the same trimming as a stored value, so its trailing blanks go too.
    EXPECT_EQ(settings::IniWert(1, "Fehlt", "x\r\ny  "), "x\r\ny");
}

// Leading blanks are written as they are, but on reading the blanks after "=" only separate.
TEST_F(Ini, TrailingBlanksGoLeadingBlanksAreWrittenButNotRead) {
    // Trailing blanks are dropped from the key as well as from the value, so the read below finds
    // the key without them.
    EXPECT_EQ(settings::IniWert(0, "Schrift  ", "  Arial  "), "  Arial");
    EXPECT_EQ(settings::IniWert(1, "Schrift", ""), "Arial");
    EXPECT_EQ(family(), "[Memorato]\r\nSchrift=  Arial\r\n");
}

TEST_F(Ini, EmptyKeyIsRefusedWithAMessage) {
    TempHome::write(home.familyFile(), "[Memorato]\r\nLevel=1\r\n");
    for (const char* key : {"", "   "}) {
        screen.boxes.clear();
        // A key of blanks counts as empty. The message repeats all four arguments as they were
        // passed, so the trailing blank of "Wert " is still there.
        EXPECT_EQ(settings::IniSchreiben("Datei", "Abschnitt", key, "Wert "), "");
        // This has to be an assertion that ends the test, since the next line takes the first box.
        ASSERT_EQ(screen.boxes.size(), 1u);
        const auto& box = screen.boxes[0];
        EXPECT_EQ(box.text, std::string("Kein Schlüssel definiert beim Schreiben der Inidatei\r"
                                        "|Datei|Abschnitt|") +
                                key + "|Wert ");
        EXPECT_EQ(box.title, "Memorato");
        EXPECT_EQ(box.buttons, platform::Buttons::Ok);
        EXPECT_EQ(box.icon, platform::Icon::None);
    }
    EXPECT_EQ(family(), "[Memorato]\r\nLevel=1\r\n");
    EXPECT_FALSE(std::filesystem::exists(home.windows() / "Datei.INI"));

    screen.boxes.clear();
    // Reading with an empty key is not an error: the default comes back and no message appears.
    EXPECT_EQ(settings::IniLesen("", "", "  ", "vorgabe"), "vorgabe");
    EXPECT_TRUE(screen.boxes.empty());
}

TEST_F(Ini, ReadIsCutToTheReadBuffer) {
    std::string lang(settings::kLesePuffer + 500, 'a');
    // A digit at every seventh position breaks up the row of equal letters, so a result cut or
    // started at a wrong place would differ.
    for (std::size_t i = 0; i < lang.size(); i += 7) lang[i] = static_cast<char>('0' + i % 10);
    TempHome::write(home.familyFile(), "[Memorato]\r\nLang=" + lang + "\r\n");
    EXPECT_EQ(settings::IniWert(1, "Lang", ""), lang.substr(0, settings::kLesePuffer));
    // A value of exactly the buffer's length must come back whole, which guards the limit against
    // being one too small.
    const std::string genau(settings::kLesePuffer, 'b');
    settings::IniWert(0, "Genau", genau);
    EXPECT_EQ(settings::IniWert(1, "Genau", ""), genau);
}

// A refused write is the caller's run-time error, told apart from writing an empty value.
TEST_F(Ini, FailedWriteIsARunTimeErrorAndKeepsTheFile) {
    TempHome::write(home.root() / "blocked", "not a folder");
    // The parent of this path is a regular file, so x.ini can never be created there.
    const std::string datei = (home.root() / "blocked" / "x.ini").string();
    try {
        settings::IniSchreiben(datei, "", "k", "1");
        FAIL() << "no run-time error";
    } catch (const platform::RuntimeError& e) {
        EXPECT_EQ(e.nummer(), 76);
        // The error names the file in capitals, as a new file would have been created.
        EXPECT_NE(std::string(e.what()).find("X.INI"), std::string::npos) << e.what();
    }
    EXPECT_EQ(TempHome::read(home.root() / "blocked"), "not a folder");
    // Reading through the same impossible path does not throw but gives the default, unlike
    // writing.
    EXPECT_EQ(settings::IniLesen(datei, "", "k", "vorgabe"), "vorgabe");
    // An empty value is a valid write: it returns an empty string and leaves the key in the file
    // with nothing after the equals sign.
    EXPECT_EQ(settings::IniSchreiben("", "", "Leer", ""), "");
    EXPECT_EQ(family(), "[Memorato]\r\nLeer=\r\n");
}

}  // namespace
