// Real runs of the program in a settings folder of their own: each run counts one start and
// leaves its lines in the usage journal.
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>

#include <algorithm>
#include <chrono>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "kind.h"
#include "platform/profile.h"
#include "temp_home.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempHome;

std::string Gespeichert(const fs::path& datei, const char* schluessel) {
    char puffer[256] = {};
    platform::GetPrivateProfileString("Memorato", schluessel, "<fehlt>", puffer, sizeof puffer,
                                      datei.c_str());
    return puffer;
}

std::vector<std::string> Zeilen(const std::string& text) {
    std::vector<std::string> zeilen;
    std::size_t anfang = 0;
    for (auto ende = text.find("\r\n"); ende != std::string::npos;
         anfang = ende + 2, ende = text.find("\r\n", anfang))
        zeilen.push_back(text.substr(anfang, ende - anfang));
    if (anfang < text.size()) zeilen.push_back(text.substr(anfang) + "<ohne Zeilenende>");
    return zeilen;
}

std::size_t Anzahl(const std::string& text, const std::string& teil) {
    std::size_t n = 0;
    for (auto p = text.find(teil); p != std::string::npos; p = text.find(teil, p + 1)) ++n;
    return n;
}

// How long the program may take to come up or go down on a loaded machine: the test waits
// for events, it does not time them.
constexpr auto kGeduld = std::chrono::seconds(60);

class ProgrammLauf : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::permissions(home.root(), fs::perms(0755));
        programm = umgebung_test::KopieDiesesProgramms(home.root() / "prog", "memorato",
                                                       MEMORATO_PROGRAMM);
        for (const fs::path& ordner : {home.appdata(), home.windows(), home.work(),
                                       home.root() / "config", home.root() / "aus"})
            umgebung_test::FuerAlleBeschreibbar(ordner);
        TempHome::write(home.work() / "Daten.Txt",
                        "Ein Satz zum Merken\r\nNoch ein Satz\r\nDer dritte Satz\r\n");
        fs::permissions(home.work() / "Daten.Txt", fs::perms(0666));
    }
    void TearDown() override { fs::permissions(home.root() / "prog", fs::perms(0755)); }

    // Starts the program, waits until its start line is in `journal`, then ends it the way
    // the system does when it shuts down.
    void EinLauf(const fs::path& journal, bool alsNiemand = false) {
        const std::size_t startsVorher = Anzahl(TempHome::read(journal), "  Start\r\n");
        const fs::path protokoll = home.root() / "aus" / "protokoll";
        const pid_t pid =
            umgebung_test::Starten(programm, {}, {}, home.work(), alsNiemand, protokoll);
        ASSERT_GT(pid, 0);
        const auto bis = std::chrono::steady_clock::now() + kGeduld;
        bool gestartet = false;
        while (!(gestartet = Anzahl(TempHome::read(journal), "  Start\r\n") > startsVorher) &&
               std::chrono::steady_clock::now() < bis)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // The first question comes up with the first paint; let the shutdown meet it.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        kill(pid, SIGTERM);

        pid_t fertig = 0;
        int status = 0;
        while ((fertig = waitpid(pid, &status, WNOHANG)) == 0 &&
               std::chrono::steady_clock::now() < bis + kGeduld)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (fertig == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            FAIL() << "the program did not end on SIGTERM\n" << TempHome::read(protokoll);
        }
        EXPECT_TRUE(gestartet) << "no start line in the journal\n" << TempHome::read(protokoll);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n"
                                                                   << TempHome::read(protokoll);
    }

    // Each run leaves an empty line, its start and its end in the journal.
    static void LaeufeImJournal(const std::string& journal, std::size_t laeufe) {
        const auto zeilen = Zeilen(journal);
        ASSERT_EQ(zeilen.size(), 3 * laeufe) << journal;
        const std::regex start(R"(\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d  Start)");
        const std::regex ende(R"(\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d  Das waren \d+ Fragen)");
        for (std::size_t lauf = 0; lauf < laeufe; ++lauf) {
            EXPECT_EQ(zeilen[3 * lauf], "");
            EXPECT_TRUE(std::regex_match(zeilen[3 * lauf + 1], start)) << zeilen[3 * lauf + 1];
            EXPECT_TRUE(std::regex_match(zeilen[3 * lauf + 2], ende)) << zeilen[3 * lauf + 2];
        }
    }

    fs::path JournalBeimProgramm() const { return home.root() / "prog" / "MEMORATO.Use"; }
    fs::path JournalImEinstellungsordner() const { return home.appdata() / "MEMORATO.Use"; }

    TempHome home;
    fs::path programm;
};

TEST_F(ProgrammLauf, EachRunCountsOneStartAndJournalsIt) {
    ASSERT_NO_FATAL_FAILURE(EinLauf(JournalBeimProgramm()));
    EXPECT_EQ(Gespeichert(home.familyFile(), "Stat_Starts"), "1");
    // The first start's date and time stamp come from the same moment.
    const std::string erster = Gespeichert(home.familyFile(), "Stat_StartFirst");
    const std::string letzter = Gespeichert(home.familyFile(), "Stat_StartLast");
    EXPECT_TRUE(std::regex_match(erster, std::regex(R"(\d\d\.\d\d\.\d{4})"))) << erster;
    EXPECT_EQ(letzter.substr(0, 11), erster + " ") << letzter;

    ASSERT_NO_FATAL_FAILURE(EinLauf(JournalBeimProgramm()));
    EXPECT_EQ(Gespeichert(home.familyFile(), "Stat_Starts"), "2");
    EXPECT_EQ(Gespeichert(home.familyFile(), "Stat_StartFirst"), erster);

    LaeufeImJournal(TempHome::read(JournalBeimProgramm()), 2);
    EXPECT_FALSE(fs::exists(JournalImEinstellungsordner()));
}

// Installed into a folder its user may not write to, the program runs as usual and keeps
// its journal in the user's settings folder.
TEST_F(ProgrammLauf, UnwritableInstallationJournalsInTheSettingsFolder) {
    if (!umgebung_test::NiemandMoeglich()) GTEST_SKIP() << "cannot run a child as an ordinary user";
    umgebung_test::Schreibschutz(home.root() / "prog");
    ASSERT_NO_FATAL_FAILURE(EinLauf(JournalImEinstellungsordner(), true));
    EXPECT_EQ(Gespeichert(home.familyFile(), "Stat_Starts"), "1");
    LaeufeImJournal(TempHome::read(JournalImEinstellungsordner()), 1);
    EXPECT_FALSE(fs::exists(JournalBeimProgramm()));
}

// Another user plants the journal beside the program as a link to a file of the user who
// runs it: the link is not followed, and the journal goes to the settings folder instead.
TEST_F(ProgrammLauf, PlantedJournalLinkIsNotFollowed) {
    if (!umgebung_test::IstRoot() || !umgebung_test::NiemandMoeglich())
        GTEST_SKIP() << "needs root to plant the link as the second user nobody (runs in CI)";
    const fs::path opfer = home.root() / "opfer.txt";
    TempHome::write(opfer, "eigene Zeile\n");
    umgebung_test::FuerAlleBeschreibbar(home.root() / "prog");
    const pid_t angreifer = fork();
    if (angreifer == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(umgebung_test::kNiemand) != 0 ||
            setuid(umgebung_test::kNiemand) != 0)
            _exit(2);
        _exit(symlink(opfer.c_str(), JournalBeimProgramm().c_str()) == 0 ? 0 : 3);
    }
    ASSERT_EQ(umgebung_test::Warten(angreifer), 0);
    ASSERT_NO_FATAL_FAILURE(EinLauf(JournalImEinstellungsordner()));
    EXPECT_EQ(TempHome::read(opfer), "eigene Zeile\n");
    EXPECT_TRUE(fs::is_symlink(JournalBeimProgramm()));
    LaeufeImJournal(TempHome::read(JournalImEinstellungsordner()), 1);
}

// Programs started at the same moment each count their start.
TEST_F(ProgrammLauf, SimultaneousStartsAreAllCounted) {
    constexpr int kLaeufe = 16;
    std::vector<pid_t> pids;
    for (int i = 0; i < kLaeufe; ++i) {
        const fs::path protokoll = home.root() / "aus" / ("protokoll" + std::to_string(i));
        pids.push_back(umgebung_test::Starten(programm, {}, {}, home.work(), false, protokoll));
        ASSERT_GT(pids.back(), 0);
    }
    const auto bis = std::chrono::steady_clock::now() + 2 * kGeduld;
    while (Anzahl(TempHome::read(JournalBeimProgramm()), "  Start\r\n") < kLaeufe &&
           std::chrono::steady_clock::now() < bis)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    for (const pid_t pid : pids) kill(pid, SIGTERM);
    for (const pid_t pid : pids) EXPECT_EQ(umgebung_test::Warten(pid), 0);
    EXPECT_EQ(Anzahl(TempHome::read(JournalBeimProgramm()), "  Start\r\n"), std::size_t(kLaeufe));
    const std::string gezaehlt = Gespeichert(home.familyFile(), "Stat_Starts");
    std::printf("%d simultaneous starts counted %s\n", kLaeufe, gezaehlt.c_str());
    EXPECT_EQ(gezaehlt, std::to_string(kLaeufe));
}

// Starts killed at moments spread over their first milliseconds, some of them while their
// count is on its way to the disk, leave the settings file whole; the next run counts on
// from it and leaves nothing of the killed ones beside it.
TEST_F(ProgrammLauf, StartsKilledMidwayLeaveAWholeSettingsFile) {
    const std::regex zeile(R"(\[Memorato\]|Stat_Starts=\d+|Stat_StartFirst=\d\d\.\d\d\.\d{4}|)"
                           R"(Stat_StartLast=\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d|[A-Za-z_]+=.*)");
    const fs::path protokoll = home.root() / "aus" / "protokoll";
    // How long a start takes on this machine (and build) to have its count on the disk: the
    // kills are spread from the spawn to half as long again.
    const auto anfang = std::chrono::steady_clock::now();
    pid_t pid = umgebung_test::Starten(programm, {}, {}, home.work(), false, protokoll);
    ASSERT_GT(pid, 0);
    while (!fs::exists(home.familyFile()) && std::chrono::steady_clock::now() < anfang + kGeduld)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    const auto bisGezaehlt = std::chrono::steady_clock::now() - anfang;
    kill(pid, SIGKILL);
    umgebung_test::Warten(pid);
    ASSERT_TRUE(fs::exists(home.familyFile())) << TempHome::read(protokoll);

    constexpr int kLaeufe = 24;
    int gezaehlt = 0;
    for (int lauf = 0; lauf < kLaeufe; ++lauf) {
        const int vorher = std::stoi(Gespeichert(home.familyFile(), "Stat_Starts"));
        pid = umgebung_test::Starten(programm, {}, {}, home.work(), false, protokoll);
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(bisGezaehlt * 3 * lauf / (2 * kLaeufe));
        kill(pid, SIGKILL);
        umgebung_test::Warten(pid);
        const std::string inhalt = TempHome::read(home.familyFile());
        for (const std::string& z : Zeilen(inhalt))
            EXPECT_TRUE(std::regex_match(z, zeile)) << "after kill " << lauf << ": " << z;
        const std::string starts = Gespeichert(home.familyFile(), "Stat_Starts");
        ASSERT_TRUE(std::regex_match(starts, std::regex(R"(\d+)"))) << inhalt;
        EXPECT_GE(std::stoi(starts), vorher);
        EXPECT_LE(std::stoi(starts), vorher + 1);
        gezaehlt += std::stoi(starts) - vorher;
    }
    const int gespeichert = std::stoi(Gespeichert(home.familyFile(), "Stat_Starts"));
    std::printf(
        "%d of %d killed starts were counted (the count is on disk %.1f ms after spawning)\n",
        gezaehlt, kLaeufe, std::chrono::duration<double, std::milli>(bisGezaehlt).count());

    ASSERT_NO_FATAL_FAILURE(EinLauf(JournalBeimProgramm()));
    EXPECT_EQ(Gespeichert(home.familyFile(), "Stat_Starts"), std::to_string(gespeichert + 1));
    std::vector<std::string> namen;
    for (const auto& e : fs::directory_iterator(home.familyFile().parent_path()))
        namen.push_back(e.path().filename());
    std::sort(namen.begin(), namen.end());
    EXPECT_EQ(namen, (std::vector<std::string>{".ranova16.ini.lock", "Ranova16.ini"}));
}

}  // namespace
