// The training's files as an attacker or a full disk leave them: the mistakes log follows no
// planted link and keeps no half entry; the question file is read with bounded memory and
// a fallback draw reads it once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/fehlerprotokoll.h"
#include "app/fragendatei.h"
#include "app/fragerunde.h"
#include "hostile.h"
#include "platform/runtime_error.h"
#include "platform/screen.h"
#include "scripted_screen.h"
#include "temp_home.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing_support::NobodyInBackground;
using testing_support::runInChild;
using testing_support::TempHome;

// Another user plants "Fehler.Txt" as a link to a file of the user who trains (here a shell
// start-up file) in a folder everyone may write to: nothing reaches that file, and the
// failure is reported.
TEST(HostileFiles, MistakesLogFollowsNoLinkPlantedByAnotherUser) {
    SKIP_WITHOUT_SECOND_USER();
    TempHome home;
    fs::permissions(home.root(), fs::perms(0755));
    fs::permissions(home.work(), fs::perms(0777));
    const fs::path opfer = home.root() / ".bashrc";
    TempHome::write(opfer, "# eigene Einstellungen\n");
    const fs::path log = home.work() / "Fehler.Txt";
    NobodyInBackground angreifer([&](const std::function<void()>& fertig) {
        if (symlink(opfer.c_str(), log.c_str()) != 0) _exit(2);
        fertig();
    });
    ASSERT_TRUE(angreifer.ready());
    ASSERT_EQ(angreifer.wait(), 0);
    const app::FehlerProtokoll protokoll(log.string());
    EXPECT_THROW(protokoll.Fehler("x", "touch /tmp/owned"), platform::RuntimeError);
    EXPECT_EQ(TempHome::read(opfer), "# eigene Einstellungen\n");
    EXPECT_TRUE(fs::is_symlink(log));
}

// The user's own link is followed as before.
TEST(HostileFiles, MistakesLogFollowsTheUsersOwnLink) {
    TempHome home;
    const fs::path ziel = home.root() / "woanders.txt";
    TempHome::write(ziel, "alt\r\n");
    fs::create_symlink(ziel, home.work() / "Fehler.Txt");
    app::FehlerProtokoll((home.work() / "Fehler.Txt").string()).Fehler("a", "b");
    EXPECT_EQ(TempHome::read(ziel), "alt\r\nFalsch :a\r\nRichtig:b\r\n");
}

// A disk that fills up in the middle of an entry: the part that was written is taken back,
// so the log never holds a "Falsch :" line without its "Richtig:" line.
TEST(HostileFiles, FullDiskLeavesNoHalfEntryInTheMistakesLog) {
    TempHome home;
    const fs::path log = home.work() / "Fehler.Txt";
    const std::string vorher = "Falsch :eins\r\nRichtig:Eins\r\n";
    TempHome::write(log, vorher);
    const std::string antwort(100, 'a');
    const auto r = runInChild(
        [&] {
            signal(SIGXFSZ, SIG_IGN);
            // Room for the "Falsch :" line but not for the "Richtig:" line.
            const rlim_t grenze = vorher.size() + 50;
            const struct rlimit limit { grenze, grenze };
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
            try {
                app::FehlerProtokoll(log.string()).Fehler(antwort, "Zwei Worte");
            } catch (const platform::RuntimeError&) {
                return 0;
            }
            return 1;
        },
        20s);
    EXPECT_EQ(r.status, 0) << "the failed write was not reported";
    EXPECT_EQ(TempHome::read(log), vorher);
}

// The disk is full when a Windows-1252 log takes an entry in UTF-8: the old log stays as it
// was, and no copy of it is left beside it.
TEST(HostileFiles, FullDiskDuringTheSwitchToUtf8KeepsTheOldLog) {
    TempHome home;
    const fs::path log = home.work() / "Fehler.Txt";
    std::string vorher;
    for (int i = 0; i < 400; ++i) vorher += "Falsch :T\xFCr\r\n";
    TempHome::write(log, vorher);
    const auto r = runInChild(
        [&] {
            signal(SIGXFSZ, SIG_IGN);
            // The UTF-8 copy is longer than the old log and does not fit.
            const struct rlimit limit { vorher.size(), vorher.size() };
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
            try {
                app::FehlerProtokoll(log.string()).Fehler("x", "Łódź");
            } catch (const platform::RuntimeError&) {
                return 0;
            }
            return 1;
        },
        20s);
    EXPECT_EQ(r.status, 0) << "the failed switch was not reported";
    EXPECT_EQ(TempHome::read(log), vorher);
    for (const auto& e : fs::directory_iterator(home.work()))
        EXPECT_EQ(e.path().filename(), "Fehler.Txt") << "half-written copy left behind";
}

// A real full disk (a small tmpfs of its own, in a private mount namespace): the append
// fails as "disk full" once the part that fitted into the log's last page is taken back, the
// log keeps its bytes, and with room again the entry is appended whole.
TEST(HostileFiles, RealFullDiskLeavesTheMistakesLogAsItWas) {
    TempHome home;
    const fs::path ordner = home.work() / "voll";
    fs::create_directory(ordner);
    const fs::path log = ordner / "Fehler.Txt";
    std::string vorher;
    for (int i = 0; i < 3000; ++i) vorher += "Falsch :T\xFCr\r\nRichtig:Tor\r\n";
    const auto r = runInChild(
        [&] {
            if (unshare(CLONE_NEWNS) != 0 ||
                mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
                return 10;  // no mount namespace here
            if (mount("tmpfs", ordner.c_str(), "tmpfs", 0, "size=256k") != 0) return 11;
            TempHome::write(log, vorher);
            {
                // What is left of the disk is filled.
                const int fd = open((ordner / "fuellung").c_str(), O_WRONLY | O_CREAT, 0600);
                const std::string block(4096, 'f');
                while (write(fd, block.data(), block.size()) > 0) {
                }
                close(fd);
            }
            const app::FehlerProtokoll protokoll(log.string());
            // More than the room left in the log's last page: a part of it fits.
            const std::string antwort(6000, 'a');
            try {
                protokoll.Fehler(antwort, "Zwei Worte");
                return 1;
            } catch (const platform::RuntimeError& fehler) {
                if (fehler.nummer() != 61) return 2;
            }
            if (TempHome::read(log) != vorher) return 3;
            fs::remove(ordner / "fuellung");
            protokoll.Fehler(antwort, "Zwei Worte");
            if (TempHome::read(log) != vorher + "Falsch :" + antwort + "\r\nRichtig:Zwei Worte\r\n")
                return 4;
            return 0;
        },
        20s);
    if (r.status == 10) GTEST_SKIP() << "no mount namespace";
    EXPECT_EQ(r.status, 0);
}

std::string Zeilen(int anzahl, const std::string& text) {
    std::string bytes;
    for (int i = 0; i < anzahl; ++i) bytes += text + "\r\n";
    return bytes;
}

// Few lines qualify in a large file: the random draws miss and the fallback finds the one
// line in a single pass instead of reading the file once per line. The bytes read are
// measured; the busy pointer shows while the file is read through.
TEST(HostileFiles, FallbackDrawReadsTheFileOnce) {
    TempHome home;
    const fs::path pfad = home.work() / "Daten.Txt";
    const std::string kommentar = ". " + std::string(150, 'k');
    const std::string bytes = "Kopfzeile\r\n" + Zeilen(30000, kommentar) + "Die einzige Frage\r\n" +
                              Zeilen(2000, kommentar);
    TempHome::write(pfad, bytes);
    testing_support::ScriptedScreen bildschirm;
    platform::setScreen(&bildschirm);
    app::Fragerunde runde(pfad.string());
    runde.Mischen(4711);
    runde.ZeilenZaehlen();
    const long long vorher = testing_support::bytesReadSoFar();
    ASSERT_GE(vorher, 0);
    ASSERT_TRUE(runde.NeueFrage());
    const long long gelesen = testing_support::bytesReadSoFar() - vorher;
    platform::setScreen(nullptr);
    EXPECT_EQ(runde.FrageText, "Die einzige Frage");
    EXPECT_EQ(runde.ZeilenNr, 30002);
    // The random draws read the file at most once together, the fallback pass once more.
    const auto groesse = static_cast<long long>(bytes.size());
    EXPECT_LE(gelesen, 2 * groesse) << "read " << gelesen << " bytes";
    EXPECT_NE(std::find(bildschirm.pointerHistory.begin(), bildschirm.pointerHistory.end(),
                        int(platform::PointerHourglass)),
              bildschirm.pointerHistory.end());
    EXPECT_EQ(bildschirm.pointer(), platform::PointerDefault);
}

// One line of 2 GB (a sparse file): counting and reading it take memory independent of the
// file's size; the line is kept only up to its limit.
TEST(HostileFiles, HugeQuestionFileTakesBoundedMemory) {
    TempHome home;
    const fs::path pfad = home.work() / "Daten.Txt";
    TempHome::write(pfad, "Kopfzeile\r\nzweite Zeile");
    fs::resize_file(pfad, 2LL << 30);
    const auto r = runInChild(
        [&] {
            app::FragenDatei datei(pfad.string());
            if (datei.ZeilenZaehlen() != 2) return 1;
            const auto zeile = datei.RoheZeile(2);
            if (!zeile || zeile->size() != app::kHoechstZeilenLaenge) return 2;
            if (zeile->rfind("zweite Zeile", 0) != 0) return 3;
            return 0;
        },
        120s);
    EXPECT_EQ(r.status, 0);
    EXPECT_LT(r.maxRssKb, 100 * 1024) << "peak " << r.maxRssKb << " kB";
}

// A regular file that never ends (the kernel's page map streams hundreds of gigabytes):
// counting and reading stop at the most a question file can hold and report the file like
// an unreadable one.
TEST(HostileFiles, QuestionFileThatNeverEndsIsRefused) {
    TempHome home;
    const fs::path pfad = home.work() / "Daten.Txt";
    fs::create_symlink("/proc/self/pagemap", pfad);
    const auto r = runInChild(
        [&] {
            const auto unlesbar = [](const platform::RuntimeError& e) {
                return std::string(e.what()).find("kann nicht gelesen werden") != std::string::npos;
            };
            app::FragenDatei datei(pfad.string());
            try {
                datei.ZeilenZaehlen();
                return 1;
            } catch (const platform::RuntimeError& e) {
                if (!unlesbar(e)) return 2;
            }
            try {
                datei.RoheZeile(2);
                return 3;
            } catch (const platform::RuntimeError& e) {
                if (!unlesbar(e)) return 4;
            }
            return 0;
        },
        120s);
    EXPECT_EQ(r.status, 0) << "killed after " << r.millis << " ms";
    EXPECT_LT(r.maxRssKb, 100 * 1024);
}

// Things that are no files under the question file's name are refused like an unreadable
// file, at once.
TEST(HostileFiles, QuestionFileThatIsNoFileIsRefusedAtOnce) {
    TempHome home;
    const fs::path fifo = home.work() / "fifo.txt";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
    for (const std::string& pfad : {fifo.string(), std::string("/dev/zero")}) {
        const auto r = runInChild(
            [&] {
                try {
                    app::FragenDatei(pfad).ZeilenZaehlen();
                } catch (const platform::RuntimeError& fehler) {
                    return std::string(fehler.what()).find("kann nicht gelesen werden") !=
                                   std::string::npos
                               ? 0
                               : 2;
                }
                return 1;
            },
            20s);
        EXPECT_EQ(r.status, 0) << pfad << ": killed after " << r.millis << " ms";
        EXPECT_LT(r.maxRssKb, 100 * 1024) << pfad;
    }
}

// The encoding test sees a UTF-8 character that the read's block boundary cuts in two.
TEST(HostileFiles, Utf8CharacterAcrossABlockBoundaryIsRecognised) {
    TempHome home;
    const fs::path pfad = home.work() / "Daten.Txt";
    for (const std::size_t vor : {std::size_t(1) << 16, std::size_t(1) << 18}) {
        for (const std::size_t versatz : {1, 2}) {
            const std::string bytes = std::string(vor - versatz, 'a') + "\xC3\xA4 Zwei Worte\r\n";
            TempHome::write(pfad, "Kopf\r\n" + bytes.substr(6));
            app::FragenDatei datei(pfad.string());
            datei.ZeilenZaehlen();
            EXPECT_TRUE(datei.IstUtf8()) << vor << "/" << versatz;
            TempHome::write(pfad, "Kopf\r\n" + bytes.substr(6, bytes.size() - 20) + "\xC3\r\n");
            datei.ZeilenZaehlen();
            EXPECT_FALSE(datei.IstUtf8()) << vor << "/" << versatz;
        }
    }
}

}  // namespace
