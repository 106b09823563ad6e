#include "env/statistik.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "env/nurlesen.h"
#include "kind.h"
#include "platform/clock.h"
#include "platform/profile.h"
#include "platform/runtime_error.h"
#include "settings/ini.h"
#include "sync_watch.h"
#include "temp_home.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempHome;
using umgebung_test::Lesen;
using umgebung_test::Schreiben;

// 24.12.2013 18:05:09 local time.
platform::LocalTime Heiligabend() {
    return {2013, 12, 24, 18, 5, 9, 2};
}

// Reads a key straight from the file, past the settings access, so that reading it does not
// count a start of its own.
std::string Gespeichert(const fs::path& datei, const char* schluessel) {
    char puffer[256] = {};
    // The default "<fehlt>" tells a missing key from one with an empty value.
    platform::GetPrivateProfileString("Memorato", schluessel, "<fehlt>", puffer, sizeof puffer,
                                      datei.c_str());
    return puffer;
}

class StartZaehlenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The time stands still unless a test advances it, so the stamps can be compared to the
        // second.
        uhr.set(platform::fromLocalTime(Heiligabend()));
        platform::setClock(&uhr);
        env::NurLesen = 0;
        // Drops what an earlier test left in the settings access, so that the counting set up next
        // happens at this test's first access.
        settings::IniZuruecksetzen();
        env::StatistikEinrichten();
    }
    void TearDown() override {
        settings::IniZuruecksetzen();
        // Without this, settings accesses in later tests could count starts in their own files.
        settings::SetzeStartZaehler(nullptr);
        // The clock is a member and ends with the fixture, so the pointer to it must not stay
        // behind.
        platform::setClock(nullptr);
        env::NurLesen = 0;
    }
    // A new run of the program: the next settings access fixes the folder again.
    void NeuerLauf() { settings::IniZuruecksetzen(); }

    TempHome home;
    platform::ManualClock uhr;
};

TEST_F(StartZaehlenTest, CountsAtTheFirstSettingsAccess) {
    struct Zeile {
        const char* name;
        const char* vorher;  // the family file before the run
        const char* starts;
        const char* erster;
    };
    // A stored count goes up by one, 41 to 42, while "viele" is no number and the count begins
    // again at 1. A first start that holds a date is kept; a missing one or "gestern" is replaced
    // by today's date. The last start is overwritten in each row.
    const Zeile zeilen[] = {
        {"first_run_ever", "", "1", "24.12.2013"},
        {"second_run_on_another_day",
         "[Memorato]\r\nStat_Starts=1\r\nStat_StartFirst=01.12.2013\r\n"
         "Stat_StartLast=01.12.2013 08:00:00\r\n",
         "2", "01.12.2013"},
        {"first_start_edited_to_no_date",
         "[Memorato]\r\nStat_Starts=41\r\nStat_StartFirst=gestern\r\n", "42", "24.12.2013"},
        {"count_not_a_number_starts_again", "[Memorato]\r\nStat_Starts=viele\r\n", "1",
         "24.12.2013"},
    };
    for (const Zeile& z : zeilen) {
        SCOPED_TRACE(z.name);
        NeuerLauf();
        fs::remove(home.familyFile());
        // An empty text leaves the family file missing altogether, as before a first run.
        if (*z.vorher) Schreiben(home.familyFile(), z.vorher);

        // The value read does not matter here; the access itself sets off the count.
        settings::IniLesen("", "", "Level", "0");

        EXPECT_EQ(Gespeichert(home.familyFile(), "Stat_Starts"), z.starts);
        EXPECT_EQ(Gespeichert(home.familyFile(), "Stat_StartFirst"), z.erster);
        EXPECT_EQ(Gespeichert(home.familyFile(), "Stat_StartLast"), "24.12.2013 18:05:09");
    }
}

TEST_F(StartZaehlenTest, WritesTheThreeKeysInTheirOrder) {
    // A write sets off the count just as a read does, and the count goes first: Level ends up
    // behind the three keys.
    settings::IniSchreiben("", "", "Level", "2");
    const std::string datei = Lesen(home.familyFile());
    const auto starts = datei.find("Stat_Starts=1");
    const auto erster = datei.find("Stat_StartFirst=24.12.2013");
    const auto letzter = datei.find("Stat_StartLast=24.12.2013 18:05:09");
    ASSERT_NE(starts, std::string::npos) << datei;
    ASSERT_NE(erster, std::string::npos) << datei;
    ASSERT_NE(letzter, std::string::npos) << datei;
    EXPECT_LT(starts, erster);
    EXPECT_LT(erster, letzter);
    EXPECT_LT(letzter, datei.find("Level=2"));
}

// A start waits for the count: its keys are one replacement of the settings file (one file
// synced and put in place, one folder sync), whether the first start is new or not.
TEST_F(StartZaehlenTest, CountingIsOneWriteOfTheSettingsFile) {
    namespace watch = testing_support::sync_watch;
    for (const char* vorher :
         {"", "[Memorato]\r\nStat_Starts=7\r\nStat_StartFirst=01.12.2013\r\n"}) {
        SCOPED_TRACE(*vorher ? "counted_before" : "first_run_ever");
        NeuerLauf();
        fs::remove(home.familyFile());
        if (*vorher) Schreiben(home.familyFile(), vorher);
        // The folder is made before the watch begins, so that making it does not add to the calls
        // counted below.
        fs::create_directories(home.familyFile().parent_path());
        // The file calls made during this access are left in watch::calls, which the loop below
        // sorts and counts.
        EXPECT_EQ(watch::durableIn(home.familyFile().parent_path(),
                                   [] { settings::IniLesen("", "", "Level", "0"); }),
                  "");
        std::size_t gesetzt = 0, synchronisiert = 0;
        // The conditional picks one of the two counters itself, not a copy, so the += raises
        // gesetzt for a put and synchronisiert for a sync.
        for (const watch::Call& c : watch::calls) (c.put ? gesetzt : synchronisiert) += 1;
        EXPECT_EQ(gesetzt, 1u);
        EXPECT_EQ(synchronisiert, 2u);
        EXPECT_EQ(Gespeichert(home.familyFile(), "Stat_Starts"), *vorher ? "8" : "1");
        EXPECT_EQ(Gespeichert(home.familyFile(), "Stat_StartFirst"),
                  *vorher ? "01.12.2013" : "24.12.2013");
        EXPECT_EQ(Gespeichert(home.familyFile(), "Stat_StartLast"), "24.12.2013 18:05:09");
    }
}

TEST_F(StartZaehlenTest, CountsOncePerRun) {
    // The first access asks for another file than the family file and still counts the start.
    settings::IniLesen("Win.Ini", "Sounds", "SystemHand", "");
    // A second count in the same run would now show up as 18:06:09 in Stat_StartLast.
    uhr.advance(60);
    settings::IniWert(0, "Level", "3");
    settings::IniLesen("", "Allgemein", "User", "");
    EXPECT_EQ(Gespeichert(home.familyFile(), "Stat_Starts"), "1");
    EXPECT_EQ(Gespeichert(home.familyFile(), "Stat_StartLast"), "24.12.2013 18:05:09");

    NeuerLauf();
    // A day is added to the minute from before, which is why the new last start reads 25.12.2013
    // 18:06:09.
    uhr.advance(24 * 3600);
    settings::IniLesen("", "", "Level", "0");
    EXPECT_EQ(Gespeichert(home.familyFile(), "Stat_Starts"), "2");
    EXPECT_EQ(Gespeichert(home.familyFile(), "Stat_StartFirst"), "24.12.2013");
    EXPECT_EQ(Gespeichert(home.familyFile(), "Stat_StartLast"), "25.12.2013 18:06:09");
}

TEST_F(StartZaehlenTest, StillCountsInReadOnlyMode) {
    // Read-only mode keeps the journal from being written, as a JournalTest below shows, but not
    // the start count.
    env::NurLesen = 1;
    settings::IniLesen("", "", "Level", "0");
    EXPECT_EQ(Gespeichert(home.familyFile(), "Stat_Starts"), "1");
}

// A settings file that refuses every write costs the start count, never the start.
TEST_F(StartZaehlenTest, RefusedWritesDoNotStopTheStart) {
    TempHome::write(home.familyFile(), "[Memorato]\r\nLevel=2\r\n");
    fs::permissions(home.familyFile(), fs::perms::owner_read);
    // The value comes from the file although the count could not be stored there; the comparison
    // after it shows that no Stat_ key was added.
    EXPECT_EQ(settings::IniLesen("", "", "Level", "0"), "2");
    EXPECT_EQ(TempHome::read(home.familyFile()), "[Memorato]\r\nLevel=2\r\n");
}

// An older family file larger than the settings engine accepts is not copied; the journal
// names it, and the run's settings are kept in a new family file.
TEST_F(StartZaehlenTest, OlderFamilyFileOverTheCapIsNamedInTheJournal) {
    const fs::path alt = home.windows() / "Ranova.ini";
    // The comment line alone already has as many bytes as the limit, so the whole file is above
    // it. Level=5 gives a copied file away: the read below must return its default "0" instead.
    TempHome::write(alt, "[Memorato]\r\nLevel=5\r\n;" +
                             std::string(platform::kMaxProfileFileSize, 'x') + "\r\n");
    EXPECT_EQ(settings::IniLesen("", "", "Level", "0"), "0");
    const std::string journal = TempHome::read(home.program() / "MEMORATO.Use");
    EXPECT_NE(journal.find("  Ranova.ini nicht kopiert: " + alt.string() + " hat mehr als " +
                           std::to_string(platform::kMaxProfileFileSize) + " Bytes\r\n"),
              std::string::npos)
        << journal;
    // The count begins in the new family file.
    EXPECT_EQ(Gespeichert(home.familyFile(), "Stat_Starts"), "1");
}

// A start counts itself on a thread of its own while it builds its first window. The file it
// leaves is the one the first access would have left, and the count is there even when no
// access came; the first access that does come counts nothing more.
TEST_F(StartZaehlenTest, CountedInTheBackgroundLeavesTheFileOfTheFirstAccess) {
    for (const char* vorher :
         {"", "[Memorato]\r\nLevel=2\r\nStat_Starts=7\r\nStat_StartFirst=01.12.2013\r\n"}) {
        SCOPED_TRACE(*vorher ? "counted_before" : "first_run_ever");
        std::string beimZugriff;
        for (const bool hintergrund : {false, true}) {
            NeuerLauf();
            fs::remove(home.familyFile());
            if (*vorher) Schreiben(home.familyFile(), vorher);
            if (hintergrund) {
                settings::IniOrdnerImHintergrundBestimmen();
                settings::IniHintergrundAbwarten();
                EXPECT_EQ(Lesen(home.familyFile()), beimZugriff);
            }
            EXPECT_EQ(settings::IniLesen("", "", "Level", "0"), *vorher ? "2" : "0");
            if (!hintergrund) beimZugriff = Lesen(home.familyFile());
            EXPECT_EQ(Gespeichert(home.familyFile(), "Stat_Starts"), *vorher ? "8" : "1");
        }
        EXPECT_EQ(Lesen(home.familyFile()), beimZugriff);
    }
}

// Another program holding the settings file's lock holds up the count, not the start: the
// call comes back while the lock is held, and a settings call made while the count still
// waits for the lock waits with it and reads the count, as does another thread's write made
// at the same time; both land. The older family file over the cap makes the background work
// show how far it has come: it journals that file before it counts. The other program lets
// go of the lock by itself, well within a writer's wait.
TEST_F(StartZaehlenTest, AnotherProgramsLockHoldsUpTheCountNotTheStart) {
    TempHome::write(home.windows() / "Ranova.ini",
                    "[Memorato]\r\n;" + std::string(platform::kMaxProfileFileSize, 'x') + "\r\n");
    fs::create_directories(home.familyFile().parent_path());
    int gehalten[2];
    ASSERT_EQ(pipe(gehalten), 0);
    const pid_t anderes = fork();
    if (anderes == 0) {
        platform::WithProfileLock(home.familyFile().c_str(), [&] {
            const char c = 1;
            (void)!write(gehalten[1], &c, 1);
            struct timespec weile = {1, 500000000};
            nanosleep(&weile, nullptr);
        });
        _exit(0);
    }
    ASSERT_GT(anderes, 0);
    char c = 0;
    ASSERT_EQ(read(gehalten[0], &c, 1), 1);

    settings::IniOrdnerImHintergrundBestimmen();
    const fs::path journal = home.program() / "MEMORATO.Use";
    for (int i = 0; i < 10000 && !fs::exists(journal); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(fs::exists(journal));
    EXPECT_FALSE(fs::exists(home.familyFile()));
    // A second thread's first call, a write, comes at the same time and waits as well.
    std::thread schreiber([] { settings::IniSchreiben("", "", "Level", "3"); });
    EXPECT_EQ(settings::IniLesen("", "", "Stat_Starts", "0"), "1");
    EXPECT_EQ(settings::IniLesen("", "", "Stat_StartLast", ""), "24.12.2013 18:05:09");
    schreiber.join();
    EXPECT_EQ(Gespeichert(home.familyFile(), "Level"), "3");
    EXPECT_EQ(Gespeichert(home.familyFile(), "Stat_Starts"), "1");

    int status = 0;
    ASSERT_EQ(waitpid(anderes, &status, 0), anderes);
    for (const int fd : gehalten) close(fd);
}

// An older family file that cannot be read is the first access's run-time error, whichever
// thread fixed the folder; the accesses after it go on without it, and without a count.
TEST_F(StartZaehlenTest, ErrorOfTheBackgroundWorkReachesTheFirstAccess) {
    ASSERT_EQ(mkfifo((home.windows() / "Ranova.ini").c_str(), 0600), 0);
    int imVordergrund = -1;
    for (const bool hintergrund : {false, true}) {
        SCOPED_TRACE(hintergrund ? "background" : "first_access");
        NeuerLauf();
        if (hintergrund) settings::IniOrdnerImHintergrundBestimmen();
        int nummer = 0;
        try {
            settings::IniLesen("", "", "Level", "0");
        } catch (const platform::RuntimeError& e) {
            nummer = e.nummer();
        }
        EXPECT_NE(nummer, 0);
        if (!hintergrund) imVordergrund = nummer;
        EXPECT_EQ(nummer, imVordergrund);
        EXPECT_EQ(settings::IniLesen("", "", "Level", "0"), "0");
        EXPECT_FALSE(fs::exists(home.familyFile()));
    }
}

// A full disk under the settings folder costs the count, never the settings: the file keeps
// its bytes, no temporary file is left, and the start goes on with what it holds.
TEST_F(StartZaehlenTest, FullDiskUnderTheBackgroundCountKeepsTheSettingsFile) {
    if (!(unshare(CLONE_NEWNS) == 0 &&
          mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0))
        GTEST_SKIP() << "no mount namespace";
    const fs::path ordner = home.familyFile().parent_path();
    ASSERT_EQ(mount("tmpfs", ordner.c_str(), "tmpfs", 0, "size=256k"), 0);
    std::string vorher = "[Memorato]\r\nLevel=2\r\nStat_Starts=7\r\n";
    for (int i = 0; i < 2000; ++i) vorher += "Rand" + std::to_string(i) + "=0123456789\r\n";
    Schreiben(home.familyFile(), vorher);
    {
        const int fd = open((ordner / "fueller").c_str(), O_WRONLY | O_CREAT, 0600);
        const std::string block(4096, 'f');
        while (write(fd, block.data(), block.size()) > 0) {
        }
        close(fd);
    }

    settings::IniOrdnerImHintergrundBestimmen();
    EXPECT_EQ(settings::IniLesen("", "", "Level", "0"), "2");
    EXPECT_TRUE(Lesen(home.familyFile()) == vorher);
    std::vector<std::string> namen;
    for (const auto& e : fs::directory_iterator(ordner)) namen.push_back(e.path().filename());
    std::sort(namen.begin(), namen.end());
    EXPECT_EQ(namen, (std::vector<std::string>{".ranova16.ini.lock", "Ranova16.ini", "fueller"}));
    NeuerLauf();
    umount2(ordner.c_str(), MNT_DETACH);
}

// The journal's tests run a copy of this program from a folder of their own: the journal
// lies in the program folder, and whether that folder may be written decides where it goes.
class JournalTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::permissions(home.root(), fs::perms(0755));
        programm = umgebung_test::KopieDiesesProgramms(home.root() / "prog", "statistik_kind");
        umgebung_test::FuerAlleBeschreibbar(home.root() / "aus");
        umgebung_test::FuerAlleBeschreibbar(home.appdata());
        umgebung_test::FuerAlleBeschreibbar(home.work());
    }
    // Some tests take the write permission away, and an ordinary user could not delete the
    // folder's contents without it.
    void TearDown() override { fs::permissions(home.root() / "prog", fs::perms(0755)); }

    // Runs the child's part: NutzungProtokollieren for each text of `texte` ("|" between
    // them); returns "ok" or "Fehler <number>".
    std::string Protokollieren(const std::string& texte, int nurLesen = 0,
                               bool alsNiemand = false) {
        umgebung_test::Kind kind;
        kind.programm = programm;
        kind.test = "Kind.DISABLED_Journal";
        kind.arbeitsordner = home.work();
        kind.alsNiemand = alsNiemand;
        // The child is a new process, so a clock or mode set here would not reach it; both travel
        // as text. The names must match those that DISABLED_Journal reads.
        kind.umgebung = {
            {"MEMORATO_KIND_TEXTE", texte},
            {"MEMORATO_KIND_NURLESEN", std::to_string(nurLesen)},
            {"MEMORATO_KIND_ZEIT", std::to_string(platform::fromLocalTime(Heiligabend()))},
            {"MEMORATO_KIND_AUSGABE", (home.root() / "aus" / "ergebnis").string()}};
        kind.protokoll = home.root() / "aus" / "protokoll";
        // Removed first, so that a child that ends without an answer gives an empty string and not
        // the "ok" of the call before.
        fs::remove(home.root() / "aus" / "ergebnis");
        EXPECT_EQ(kind.Ausfuehren(), 0) << Lesen(kind.protokoll);
        return Lesen(home.root() / "aus" / "ergebnis");
    }

    fs::path imProgrammordner() const { return home.root() / "prog" / "MEMORATO.Use"; }
    fs::path imEinstellungsordner() const { return home.appdata() / "MEMORATO.Use"; }

    TempHome home;
    fs::path programm;
};

TEST_F(JournalTest, AppendsStampedLinesBesideTheProgram) {
    // The child splits this into an empty text and "Start". The empty one becomes a bare line
    // break without a stamp, which is the "\r\n" at the head of the expected journal.
    EXPECT_EQ(Protokollieren("|Start"), "ok");
    // A second process has to append to the first one's lines, not replace them.
    EXPECT_EQ(Protokollieren("Das waren 7 Fragen"), "ok");
    EXPECT_EQ(Lesen(imProgrammordner()),
              "\r\n24.12.2013 18:05:09  Start\r\n24.12.2013 18:05:09  Das waren 7 Fragen\r\n");
    EXPECT_FALSE(fs::exists(imEinstellungsordner()));
}

TEST_F(JournalTest, FindsTheJournalWhateverTheLetterCase) {
    // File names differ by letter case here, so a journal opened by its usual spelling alone would
    // become a second file beside this one.
    Schreiben(home.root() / "prog" / "Memorato.use", "alt\r\n");
    EXPECT_EQ(Protokollieren("Start"), "ok");
    EXPECT_EQ(Lesen(home.root() / "prog" / "Memorato.use"),
              "alt\r\n24.12.2013 18:05:09  Start\r\n");
    EXPECT_FALSE(fs::exists(imProgrammordner()));
}

TEST_F(JournalTest, ReadOnlyModeLeavesEveryFileAlone) {
    Schreiben(imProgrammordner(), "alt\r\n");
    // Leaving the line out in this mode is no error, and it does not send the line to the settings
    // folder either.
    EXPECT_EQ(Protokollieren("|Start", 1), "ok");
    EXPECT_EQ(Lesen(imProgrammordner()), "alt\r\n");
    EXPECT_FALSE(fs::exists(imEinstellungsordner()));
}

TEST_F(JournalTest, UnwritableProgramFolderKeepsTheJournalInTheSettingsFolder) {
    if (!umgebung_test::NiemandMoeglich()) GTEST_SKIP() << "cannot run a child as an ordinary user";
    umgebung_test::Schreibschutz(home.root() / "prog");
    EXPECT_EQ(Protokollieren("|Start", 0, true), "ok");
    // The second run has to find the journal in the settings folder again and append to it.
    EXPECT_EQ(Protokollieren("Das waren 2 Fragen", 0, true), "ok");
    EXPECT_FALSE(fs::exists(imProgrammordner()));
    EXPECT_EQ(Lesen(imEinstellungsordner()),
              "\r\n24.12.2013 18:05:09  Start\r\n24.12.2013 18:05:09  Das waren 2 Fragen\r\n");
}

// Root, too, keeps the journal out of a folder that is not its own: nothing of the run is
// left beside a program another user installed.
TEST_F(JournalTest, ProgramFolderOfAnotherUserKeepsTheJournalInTheSettingsFolder) {
    if (!umgebung_test::IstRoot()) GTEST_SKIP() << "needs root to give the folder to nobody";
    umgebung_test::FuerAlleBeschreibbar(home.root() / "prog");
    // The folder stays writable for everyone, and the child runs as root; the owner is what sends
    // the journal elsewhere.
    ASSERT_EQ(
        ::chown((home.root() / "prog").c_str(), umgebung_test::kNiemand, umgebung_test::kNiemand),
        0);
    EXPECT_EQ(Protokollieren("Start"), "ok");
    EXPECT_FALSE(fs::exists(imProgrammordner()));
    EXPECT_EQ(Lesen(imEinstellungsordner()), "24.12.2013 18:05:09  Start\r\n");
}

TEST(Programmordner, SystemFoldersAreNotTheUsers) {
    TempHome home;
    struct Zeile {
        const char* name;
        std::string ordner;
        bool desSystems;
    };
    // A folder called "usr" below the test's own root is not the system's, so the last part of the
    // path does not decide. A folder that does not exist counts as the system's.
    for (const Zeile& z :
         {Zeile{"usr_bin", "/usr/bin", true}, Zeile{"usr_local_games", "/usr/local/games", true},
          Zeile{"usr_itself", "/usr", true}, Zeile{"own_folder", home.program().string(), false},
          Zeile{"own_folder_named_like_usr", (home.root() / "usr").string(), false},
          Zeile{"missing_folder", (home.root() / "fehlt").string(), true}}) {
        SCOPED_TRACE(z.name);
        // Has to exist before the check: as a missing folder, "own_folder_named_like_usr" would
        // answer true. Repeating the call for later rows does nothing.
        std::filesystem::create_directories(home.root() / "usr");
        EXPECT_EQ(env::ProgrammordnerDesSystems(z.ordner), z.desSystems);
    }
}

// The settings access drops one trailing "\\" of APPDATA; the journal's fallback follows it
// instead of making a folder whose name ends in "\\".
TEST_F(JournalTest, FallbackFolderIsTheSettingsFolderAsTheSettingsAccessFindsIt) {
    if (!umgebung_test::NiemandMoeglich()) GTEST_SKIP() << "cannot run a child as an ordinary user";
    umgebung_test::Schreibschutz(home.root() / "prog");
    // Set in this process, it reaches the child because Starten passes the whole environment on.
    setenv("APPDATA", (home.appdata().string() + "\\").c_str(), 1);
    EXPECT_EQ(Protokollieren("Start", 0, true), "ok");
    // A backslash is an ordinary character in file names here, so an untrimmed APPDATA would name
    // a second folder beside the real one.
    EXPECT_FALSE(fs::exists(home.root() / "appdata\\"));
    EXPECT_EQ(Lesen(imEinstellungsordner()), "24.12.2013 18:05:09  Start\r\n");
}

TEST_F(JournalTest, FailureIsARunTimeErrorForTheCaller) {
    struct Zeile {
        const char* name;
        bool beideGeschuetzt;  // program and settings folder unwritable
        bool journalIstOrdner;
        const char* ergebnis;
    };
    // Error 70 is expected when neither folder can be written, 75 when a folder has taken the
    // journal's name.
    for (const Zeile& z : {Zeile{"no_folder_writable", true, false, "Fehler 70"},
                           Zeile{"journal_is_a_folder", false, true, "Fehler 75"}}) {
        SCOPED_TRACE(z.name);
        // Leaves out this row alone; the other one needs no second user and still runs.
        if (z.beideGeschuetzt && !umgebung_test::NiemandMoeglich()) continue;
        // Undoes the protection of the row before, without which an ordinary user could not clear
        // or create anything in the program folder.
        fs::permissions(home.root() / "prog", fs::perms(0755));
        fs::permissions(home.appdata(), fs::perms(0777));
        fs::remove_all(imProgrammordner());
        if (z.journalIstOrdner) fs::create_directory(imProgrammordner());
        if (z.beideGeschuetzt) {
            umgebung_test::Schreibschutz(home.root() / "prog");
            umgebung_test::Schreibschutz(home.appdata());
        }
        // The child is nobody just for the protected row, since root would write in spite of the
        // permissions.
        EXPECT_EQ(Protokollieren("Start", 0, z.beideGeschuetzt), z.ergebnis);
        // In the second row the settings folder is writable, yet no journal appears there: a
        // folder in the journal's place is reported, not avoided.
        EXPECT_FALSE(fs::exists(imEinstellungsordner()));
    }
}

// The child's part of the journal tests; runs only when a JournalTest starts it.
TEST(Kind, DISABLED_Journal) {
    platform::ManualClock uhr(std::stoll(umgebung_test::Umgebung("MEMORATO_KIND_ZEIT", "0")));
    platform::setClock(&uhr);
    env::NurLesen = std::stoi(umgebung_test::Umgebung("MEMORATO_KIND_NURLESEN", "0"));
    std::string ergebnis = "ok";
    try {
        const std::string texte = umgebung_test::Umgebung("MEMORATO_KIND_TEXTE");
        std::size_t anfang = 0;
        // For "|Start" the first separator is at 0, which gives an empty text; the search from 1
        // finds none, so the rest, "Start", is the last text. With no separator left the length is
        // far too large, and substr stops at the end of the string.
        for (;;) {
            const auto ende = texte.find('|', anfang);
            env::NutzungProtokollieren(texte.substr(anfang, ende - anfang));
            if (ende == std::string::npos) break;
            anfang = ende + 1;
        }
    } catch (const platform::RuntimeError& e) {
        // Texts before the failing one have already been handed over; those after it are not
        // tried. An exception of another type fails this test, and Protokollieren sees the exit
        // status.
        ergebnis = "Fehler " + std::to_string(e.nummer());
    }
    // The clock is a local variable, so it is taken out of use before it goes.
    platform::setClock(nullptr);
    Schreiben(umgebung_test::Umgebung("MEMORATO_KIND_AUSGABE"), ergebnis);
}

}  // namespace
