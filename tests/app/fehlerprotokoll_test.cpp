#include "app/fehlerprotokoll.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <thread>
#include <vector>

#include "app/lernstand_log.h"
#include "common/zahlen.h"
#include "hostile.h"
#include "platform/cp1252.h"
#include "platform/runtime_error.h"
#include "platform/utf8.h"
#include "temp_home.h"

namespace {

using testing_support::TempHome;

TEST(FehlerProtokoll, AppendsPairsAndTheSummaryByteForByte) {
    TempHome home;
    const auto pfad = home.work() / "Fehler.Txt";
    TempHome::write(pfad, "alt\r\n");
    const app::FehlerProtokoll log(pfad.string());
    const platform::LocalTime t{2026, 12, 19, 10, 15, 33, 6};

    log.Fehler("die tuer", "Die Tür, Nr. 12!");
    log.Fehler("", "Zwei");
    log.Abschluss(12, t);

    EXPECT_EQ(TempHome::read(pfad),
              "alt\r\n"
              "Falsch :die tuer\r\n"
              "Richtig:Die T\xFCr, Nr. 12!\r\n"
              "Falsch :\r\n"
              "Richtig:Zwei\r\n"
              "Das waren die 12  Fragen vom " +
                  common::KurzesDatum(t) + " " + common::KurzeZeit(t) + "\r\n\r\n");
}

TEST(FehlerProtokoll, CreatedWhenMissingAndFindsItWhateverTheLetterCase) {
    TempHome home;
    app::FehlerProtokoll(app::FehlerProtokollPfad()).Fehler("a", "b");
    EXPECT_EQ(TempHome::read(home.work() / "Fehler.Txt"), "Falsch :a\r\nRichtig:b\r\n");

    std::filesystem::rename(home.work() / "Fehler.Txt", home.work() / "FEHLER.TXT");
    app::FehlerProtokoll(app::FehlerProtokollPfad()).Fehler("c", "d");
    EXPECT_EQ(TempHome::read(home.work() / "FEHLER.TXT"),
              "Falsch :a\r\nRichtig:b\r\nFalsch :c\r\nRichtig:d\r\n");
}

constexpr const char* kEintrag = "Falsch :a\r\nRichtig:b\r\n";

void FalschEintragen() {
    app::FehlerProtokoll(app::FehlerProtokollPfad()).Fehler("a", "b");
}

// The folder's entries and their bytes.
std::map<std::string, std::string> Dateien(const std::filesystem::path& ordner) {
    std::map<std::string, std::string> dateien;
    for (const auto& e : std::filesystem::directory_iterator(ordner))
        dateien[e.path().filename().string()] = TempHome::read(e.path());
    return dateien;
}

struct SchreibungsFall {
    const char* name;
    std::map<std::string, std::string> vorher;
    bool ersteAntwort;  // a wrong answer before the change; else only the log was read
    std::function<void(const std::filesystem::path&)> aenderung;
    std::map<std::string, std::string> nachher;
};

// The log a run found or made stays its log while it is there; one that was not there yet
// is looked for again, since another program may make it in another spelling meanwhile.
TEST(FehlerProtokoll, EachAnswerGoesToTheLogInTheFolderNow) {
    namespace fs = std::filesystem;
    const std::string e = kEintrag, ee = e + e;
    const auto schreiben = [](const char* name, const char* bytes) {
        return [=](const fs::path& ordner) { TempHome::write(ordner / name, bytes); };
    };
    const SchreibungsFall faelle[] = {
        {"made_by_another_program_after_none_was_found",
         {},
         false,
         schreiben("FEHLER.TXT", "x\r\n"),
         {{"FEHLER.TXT", "x\r\n" + e}}},
        {"own_log_kept_beside_a_new_spelling",
         {},
         true,
         schreiben("FEHLER.TXT", "x\r\n"),
         {{"Fehler.Txt", ee}, {"FEHLER.TXT", "x\r\n"}}},
        {"renamed_log_followed",
         {{"FEHLER.TXT", ""}},
         true,
         [](const fs::path& o) { fs::rename(o / "FEHLER.TXT", o / "fehler.txt"); },
         {{"fehler.txt", ee}}},
        {"exact_spelling_wins_over_the_one_found",
         {{"FEHLER.TXT", ""}},
         true,
         schreiben("Fehler.Txt", ""),
         {{"FEHLER.TXT", e}, {"Fehler.Txt", e}}},
        {"removed_log_made_anew",
         {{"FEHLER.TXT", ""}},
         true,
         [](const fs::path& o) { fs::remove(o / "FEHLER.TXT"); },
         {{"Fehler.Txt", e}}},
    };
    for (const SchreibungsFall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        TempHome home;
        for (const auto& [name, bytes] : fall.vorher) TempHome::write(home.work() / name, bytes);
        if (fall.ersteAntwort)
            FalschEintragen();
        else
            EXPECT_TRUE(app::LernstandLesen(app::FehlerProtokollPfad()).Laeufe.empty());
        fall.aenderung(home.work());
        FalschEintragen();
        EXPECT_EQ(Dateien(home.work()), fall.nachher);
    }
}

// Reads of the folder itself since the last call, as the kernel reports them to a watcher.
int OrdnerGelesen(int beobachter) {
    alignas(inotify_event) char puffer[4096];
    int lesungen = 0;
    for (;;) {
        const ssize_t n = ::read(beobachter, puffer, sizeof puffer);
        if (n <= 0) return lesungen;
        for (ssize_t i = 0; i < n;) {
            const auto* ereignis = reinterpret_cast<const inotify_event*>(puffer + i);
            if (ereignis->len == 0 && (ereignis->mask & IN_ACCESS)) ++lesungen;
            i += ssize_t(sizeof(inotify_event) + ereignis->len);
        }
    }
}

// A log in another spelling (as copied from a DOS disk) is looked for in the folder once,
// not at every wrong answer: a folder of many files would slow down every answer.
TEST(FehlerProtokoll, FolderIsSearchedOnceForALogInAnotherSpelling) {
    TempHome home;
    TempHome::write(home.work() / "FEHLER.TXT", "x\r\n");
    const int beobachter = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(beobachter, 0);
    ASSERT_GE(inotify_add_watch(beobachter, home.work().c_str(), IN_ACCESS | IN_ONLYDIR), 0);
    int lesungen = 0;
    for (int i = 0; i < 4; ++i) {
        FalschEintragen();
        lesungen += OrdnerGelesen(beobachter);
    }
    ::close(beobachter);
    EXPECT_LE(lesungen, 1);
    EXPECT_EQ(
        Dateien(home.work()),
        (std::map<std::string, std::string>{
            {"FEHLER.TXT", "x\r\n" + std::string(kEintrag) + kEintrag + kEintrag + kEintrag}}));
}

struct KodierFall {
    const char* name;
    std::string vorher;  // bytes of the log before, "" for no log
    platform::Encoding fragen;
    std::string frage;
    std::string nachher;  // bytes of the log after one wrong answer
};

// More ASCII than an append reads from the log's start.
std::string AsciiKopf() {
    std::string kopf;
    while (kopf.size() < 200 * 1024) kopf += "Falsch :abc\r\nRichtig:abd\r\n";
    return kopf;
}

void PrintTo(const KodierFall& fall, std::ostream* os) {
    *os << fall.name;
}

class FehlerProtokollKodierung : public ::testing::TestWithParam<KodierFall> {};

// The log follows the question file's encoding while every letter fits; nothing is dropped.
TEST_P(FehlerProtokollKodierung, KeepsEveryLetter) {
    TempHome home;
    const auto pfad = home.work() / "Fehler.Txt";
    if (!GetParam().vorher.empty()) TempHome::write(pfad, GetParam().vorher);
    app::FehlerProtokoll(pfad.string(), GetParam().fragen).Fehler("x", GetParam().frage);
    EXPECT_EQ(TempHome::read(pfad), GetParam().nachher);
}

using platform::Encoding;

INSTANTIATE_TEST_SUITE_P(
    Faelle, FehlerProtokollKodierung,
    ::testing::Values(
        KodierFall{"ansi_questions_ansi_log", "", Encoding::Windows1252, "Tür",
                   "Falsch :x\r\nRichtig:T\xFCr\r\n"},
        KodierFall{"utf8_questions_utf8_log", "", Encoding::Utf8, "Tür",
                   "Falsch :x\r\nRichtig:T\xC3\xBCr\r\n"},
        KodierFall{"new_log_takes_utf8_for_a_letter_1252_lacks", "", Encoding::Windows1252, "Łódź",
                   "Falsch :x\r\nRichtig:Łódź\r\n"},
        KodierFall{"ascii_log_goes_on_in_utf8", "Falsch :a\r\nRichtig:b\r\n", Encoding::Windows1252,
                   "→", "Falsch :a\r\nRichtig:b\r\nFalsch :x\r\nRichtig:\xE2\x86\x92\r\n"},
        KodierFall{"utf8_log_stays_utf8", "Richtig:\xC5\x81\r\n", Encoding::Windows1252, "Tür",
                   "Richtig:\xC5\x81\r\nFalsch :x\r\nRichtig:T\xC3\xBCr\r\n"},
        // The log is never rewritten: old lines keep their bytes, the entry Windows-1252
        // cannot hold is UTF-8 on its own lines.
        KodierFall{"ansi_log_keeps_its_bytes_and_takes_the_entry_in_utf8",
                   "Richtig:T\xFCr \x84gut\x93\r\n", Encoding::Windows1252, "😀",
                   "Richtig:T\xFCr \x84gut\x93\r\nFalsch :x\r\n"
                   "Richtig:\xF0\x9F\x98\x80\r\n"},
        KodierFall{"ansi_log_stays_ansi_for_utf8_questions", "Richtig:T\xFCr\r\n", Encoding::Utf8,
                   "ä", "Richtig:T\xFCr\r\nFalsch :x\r\nRichtig:\xE4\r\n"},
        // An older installation's Windows-1252 line inside a UTF-8 log changes nothing.
        KodierFall{"stray_ansi_line_leaves_a_utf8_log_utf8",
                   "Richtig:Gr\xC3\xBC\xC3\x9F"
                   "e aus K\xC3\xB6ln\r\nRichtig:T\xFCr\r\n",
                   Encoding::Windows1252, "Tür",
                   "Richtig:Gr\xC3\xBC\xC3\x9F"
                   "e aus K\xC3\xB6ln\r\nRichtig:T\xFCr\r\n"
                   "Falsch :x\r\nRichtig:T\xC3\xBCr\r\n"},
        KodierFall{"stray_ansi_line_and_a_letter_1252_lacks",
                   "Richtig:Gr\xC3\xBC\xC3\x9F"
                   "e aus K\xC3\xB6ln\r\nRichtig:T\xFCr\r\n",
                   Encoding::Windows1252, "Łódź",
                   "Richtig:Gr\xC3\xBC\xC3\x9F"
                   "e aus K\xC3\xB6ln\r\nRichtig:T\xFCr\r\n"
                   "Falsch :x\r\nRichtig:\xC5\x81\xC3\xB3"
                   "d\xC5\xBA\r\n"},
        KodierFall{"bom_makes_an_ascii_log_utf8", "\xEF\xBB\xBFKopf\r\n", Encoding::Windows1252,
                   "Tür", "\xEF\xBB\xBFKopf\r\nFalsch :x\r\nRichtig:T\xC3\xBCr\r\n"},
        // A head of ASCII longer than what is read of it: the log's last bytes decide.
        KodierFall{"long_ascii_head_utf8_tail",
                   AsciiKopf() + "Richtig:\xC5\x81\r\nRichtig:T\xFCr\r\n", Encoding::Windows1252,
                   "Tür",
                   AsciiKopf() +
                       "Richtig:\xC5\x81\r\nRichtig:T\xFCr\r\nFalsch :x\r\nRichtig:T\xC3\xBCr\r\n"},
        KodierFall{"long_ascii_head_ansi_tail", AsciiKopf() + "Richtig:T\xFCr\r\n", Encoding::Utf8,
                   "Tür", AsciiKopf() + "Richtig:T\xFCr\r\nFalsch :x\r\nRichtig:T\xFCr\r\n"},
        // "Ã¤" in Windows-1252 is the UTF-8 of "ä": a line-by-line reader would misread it.
        KodierFall{"ansi_bytes_that_read_as_utf8_are_written_in_utf8", "", Encoding::Windows1252,
                   "Ã¤", "Falsch :x\r\nRichtig:\xC3\x83\xC2\xA4\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A multibyte letter cut by the end of the bytes read from the head is no Windows-1252 line.
TEST(FehlerProtokoll, LineCutAtTheEndOfTheHeadDecidesNothing) {
    using Form = app::FehlerProtokoll::Form;
    EXPECT_EQ(app::FehlerProtokoll::KopfForm("Falsch :abc\r\nRichtig:\xC5", false), Form::Offen);
    EXPECT_EQ(app::FehlerProtokoll::KopfForm("Falsch :abc\r\nRichtig:\xC5", true), Form::Ansi);
    EXPECT_EQ(app::FehlerProtokoll::EndeForm("\x81\r\nRichtig:abc\r\n"), Form::Offen);
}

TEST(FehlerProtokoll, LogIsNeverRewritten) {
    TempHome home;
    const auto pfad = home.work() / "Fehler.Txt";
    TempHome::write(pfad, "T\xFCr\r\n");
    namespace fs = std::filesystem;
    fs::permissions(pfad, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    struct stat vorher {};
    ASSERT_EQ(::stat(pfad.c_str(), &vorher), 0);
    app::FehlerProtokoll(pfad.string()).Fehler("x", "ł");
    EXPECT_EQ(TempHome::read(pfad), "T\xFCr\r\nFalsch :x\r\nRichtig:\xC5\x82\r\n");
    struct stat nachher {};
    ASSERT_EQ(::stat(pfad.c_str(), &nachher), 0);
    EXPECT_EQ(nachher.st_ino, vorher.st_ino) << "the log was replaced";
    EXPECT_EQ(fs::status(pfad).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    for (const auto& e : fs::directory_iterator(home.work()))
        EXPECT_EQ(e.path().filename(), "Fehler.Txt") << "temporary file left behind";
}

// The user's own link to a log kept elsewhere is followed: the new entry goes on in UTF-8
// at the link's target, and the old bytes stay as they were.
TEST(FehlerProtokoll, LinkedLogIsNotReplacedByAFile) {
    TempHome home;
    namespace fs = std::filesystem;
    const auto ziel = home.work() / "woanders.txt";
    const auto pfad = home.work() / "Fehler.Txt";
    TempHome::write(ziel, "T\xFCr\r\n");
    fs::create_symlink(ziel, pfad);
    app::FehlerProtokoll(pfad.string()).Fehler("x", "ł");
    EXPECT_TRUE(fs::is_symlink(pfad));
    EXPECT_EQ(TempHome::read(ziel), "T\xFCr\r\nFalsch :x\r\nRichtig:\xC5\x82\r\n");
}

TEST(FehlerProtokoll, UnwritableFolderIsARuntimeError) {
    TempHome home;
    const app::FehlerProtokoll log((home.work() / "fehlt" / "Fehler.Txt").string());
    EXPECT_THROW(log.Fehler("a", "b"), platform::RuntimeError);
}

}  // namespace

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// How a reader that goes line by line reads the log: a valid UTF-8 line as UTF-8, any other
// as Windows-1252.
std::vector<std::string> ZeilenGelesen(const std::string& bytes) {
    std::vector<std::string> zeilen;
    std::size_t ab = 0;
    while (ab < bytes.size()) {
        auto ende = bytes.find("\r\n", ab);
        if (ende == std::string::npos) ende = bytes.size();
        const std::string_view zeile(bytes.data() + ab, ende - ab);
        zeilen.push_back(platform::utf8::isValid(zeile) ? std::string(zeile)
                                                        : platform::cp1252::decode(zeile));
        ab = ende + 2;
    }
    return zeilen;
}

// Appends `anzahl` wrong answers "<wer>-<i> Grüße" to the question texts in turn.
void Anhaengen(const fs::path& log, const std::string& wer, int anzahl) {
    const std::string fragen[] = {"Grüße aus Köln", "Łódź", "ohne Umlaut"};
    for (int i = 0; i < anzahl; ++i)
        app::FehlerProtokoll(
            log.string(), i % 4 == 3 ? platform::Encoding::Utf8 : platform::Encoding::Windows1252)
            .Fehler(wer + "-" + std::to_string(i) + " Grüße", fragen[i % 3]);
}

// Another program appending its own lines the plain way, under the same lock.
void RohAnhaengen(const fs::path& log, int anzahl) {
    for (int i = 0; i < anzahl; ++i) {
        const int fd = ::open(log.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) _exit(3);
        ::flock(fd, LOCK_EX);
        const std::string zeilen = "Falsch :roh-" + std::to_string(i) + "\r\nRichtig:roh\r\n";
        if (::write(fd, zeilen.data(), zeilen.size()) != ssize_t(zeilen.size())) _exit(4);
        ::close(fd);
    }
}

// Threads and processes appending at once to a Windows-1252 log while some entries need
// UTF-8: every entry arrives once, every line reads right line by line, the old lines keep
// their bytes.
TEST(FehlerProtokollGleichzeitig, NoEntryLostAndEveryLineReadable) {
    TempHome home;
    const fs::path log = home.work() / "Fehler.Txt";
    const std::string alt =
        "Richtig:Gr\xFC\xDF"
        "e aus K\xF6ln\r\n";
    std::string vorher;
    for (int i = 0; i < 20000; ++i) vorher += alt;
    TempHome::write(log, vorher);

    constexpr int kProzesse = 4, kThreads = 3, kJe = 150;
    std::vector<pid_t> kinder;
    for (int p = 0; p < kProzesse; ++p) {
        const pid_t pid = fork();
        if (pid == 0) {
            try {
                Anhaengen(log, "p" + std::to_string(p), kJe);
            } catch (...) {
                _exit(2);
            }
            _exit(0);
        }
        kinder.push_back(pid);
    }
    if (const pid_t pid = fork(); pid == 0) {
        RohAnhaengen(log, kJe);
        _exit(0);
    } else {
        kinder.push_back(pid);
    }
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] { Anhaengen(log, "t" + std::to_string(t), kJe); });
    for (auto& t : threads) t.join();
    for (const pid_t pid : kinder) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    const std::string bytes = TempHome::read(log);
    ASSERT_EQ(bytes.substr(0, vorher.size()), vorher) << "the old lines were changed";
    const auto zeilen = ZeilenGelesen(bytes.substr(vorher.size()));
    std::map<std::string, int> antworten;
    for (std::size_t i = 0; i < zeilen.size(); i += 2) {
        ASSERT_TRUE(zeilen[i].starts_with("Falsch :")) << zeilen[i];
        ++antworten[zeilen[i].substr(8)];
        ASSERT_LT(i + 1, zeilen.size());
        EXPECT_THAT(zeilen[i + 1], ::testing::AnyOf("Richtig:Grüße aus Köln", "Richtig:Łódź",
                                                    "Richtig:ohne Umlaut", "Richtig:roh"));
    }
    for (int i = 0; i < kJe; ++i) {
        EXPECT_EQ(antworten["roh-" + std::to_string(i)], 1) << "roh-" << i;
        for (int p = 0; p < kProzesse; ++p)
            EXPECT_EQ(antworten["p" + std::to_string(p) + "-" + std::to_string(i) + " Grüße"], 1);
        for (int t = 0; t < kThreads; ++t)
            EXPECT_EQ(antworten["t" + std::to_string(t) + "-" + std::to_string(i) + " Grüße"], 1);
    }
    EXPECT_EQ(zeilen.size(), std::size_t(2 * kJe * (kProzesse + kThreads + 1)));
}

// The log's form is decided under the lock: while another appender holds it and makes the
// empty log UTF-8, an entry that would fit Windows-1252 waits and then follows in UTF-8.
TEST(FehlerProtokollGleichzeitig, FormIsDecidedUnderTheLock) {
    TempHome home;
    const fs::path log = home.work() / "Fehler.Txt";
    TempHome::write(log, "");
    const int fd = ::open(log.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    std::thread anhaenger([&] { app::FehlerProtokoll(log.string()).Fehler("x", "Tür"); });
    std::this_thread::sleep_for(200ms);
    const std::string utf8 = "Richtig:\xC5\x81\r\n";
    ASSERT_EQ(::write(fd, utf8.data(), utf8.size()), ssize_t(utf8.size()));
    ::flock(fd, LOCK_UN);
    ::close(fd);
    anhaenger.join();
    EXPECT_EQ(TempHome::read(log), utf8 + "Falsch :x\r\nRichtig:T\xC3\xBCr\r\n");
}

// A 2 GB sparse log with one Windows-1252 umlaut: the append reads a bounded part of it and
// copies nothing.
TEST(FehlerProtokollGross, SparseLogIsNotReadWhole) {
    TempHome home;
    const fs::path log = home.work() / "Fehler.Txt";
    TempHome::write(log, "Richtig:T\xFCr\r\n");
    constexpr off_t kGroesse = off_t(2) << 30;
    ASSERT_EQ(::truncate(log.c_str(), kGroesse), 0);
    const long long vorher = testing_support::bytesReadSoFar();
    ASSERT_GE(vorher, 0);
    app::FehlerProtokoll(log.string()).Fehler("x", "Łódź");
    EXPECT_LT(testing_support::bytesReadSoFar() - vorher, 1 << 20) << "bytes read";
    struct stat st {};
    ASSERT_EQ(::stat(log.c_str(), &st), 0);
    const std::string eintrag =
        "Falsch :x\r\nRichtig:\xC5\x81\xC3\xB3"
        "d\xC5\xBA\r\n";
    EXPECT_EQ(st.st_size, kGroesse + off_t(eintrag.size()));
    EXPECT_LT(st.st_blocks * 512, 16 << 20) << "the log was filled with real data";
    std::string ende(eintrag.size(), '\0');
    const int fd = ::open(log.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::pread(fd, ende.data(), ende.size(), kGroesse), ssize_t(ende.size()));
    ::close(fd);
    EXPECT_EQ(ende, eintrag);
}

// A link planted by another user is refused before a byte is read through it.
TEST(FehlerProtokollFremd, PlantedLinkIsRefusedBeforeAnythingIsRead) {
    SKIP_WITHOUT_SECOND_USER();
    TempHome home;
    fs::permissions(home.root(), fs::perms(0755));
    fs::permissions(home.work(), fs::perms(01777));
    const fs::path geheim = home.root() / "geheim";
    fs::create_directories(geheim);
    fs::permissions(geheim, fs::perms(0700));
    const fs::path opfer = geheim / "gross.txt";
    TempHome::write(opfer, "T\xFCr\r\n" + std::string(8 << 20, 'a'));
    const fs::path log = home.work() / "Fehler.Txt";
    testing_support::NobodyInBackground angreifer([&](const std::function<void()>& fertig) {
        if (symlink(opfer.c_str(), log.c_str()) != 0) _exit(2);
        fertig();
    });
    ASSERT_TRUE(angreifer.ready());
    ASSERT_EQ(angreifer.wait(), 0);
    const long long vorher = testing_support::bytesReadSoFar();
    EXPECT_THROW(app::FehlerProtokoll(log.string()).Fehler("x", "Łódź"), platform::RuntimeError);
    EXPECT_LT(testing_support::bytesReadSoFar() - vorher, 64 << 10) << "bytes read";
    EXPECT_EQ(fs::file_size(opfer), (8u << 20) + 5);
}

}  // namespace
