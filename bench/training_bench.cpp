// Speed of the question cycle: picking and reading a question from a file of 32767 lines,
// beside a plain scan of the same bytes for the same line; and a program start up to its
// first memorise window, beside an empty Qt Widgets program that shows one window.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QWidget>
#include <QtTest>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "app/fragendatei.h"
#include "app/fragerunde.h"
#include "app/hauptfenster.h"
#include "app/modal.h"
#include "env/ini.h"
#include "temp_home.h"

namespace {

using testing_support::TempHome;
using Uhr = std::chrono::steady_clock;

constexpr int kZeilen = 32767;

// 60 bytes per line (before CR LF), each line a UTF-8 sentence with blanks and umlauts, so
// that the file is read through the UTF-8 decoding and composition.
std::string GrosseDatei() {
    std::string bytes;
    bytes.reserve(kZeilen * 62);
    char zeile[64];
    for (int i = 1; i <= kZeilen; ++i) {
        std::snprintf(zeile, sizeof zeile, "Zeile %05d: Der frühe Vogel fängt den Wurm, sagt man.",
                      i);
        std::string z = zeile;
        z.resize(60, '.');
        bytes += z + "\r\n";
    }
    return bytes;
}

struct Umgebung {
    Umgebung() {
        TempHome::write(home.work() / "Daten.Txt", GrosseDatei());
        pfad = (home.work() / "Daten.Txt").string();
    }
    TempHome home;
    std::string pfad;
};

Umgebung& Datei() {
    static Umgebung u;
    return u;
}

std::vector<int> Nummern() {
    std::mt19937 zufall(4711);
    std::uniform_int_distribution<int> n(2, kZeilen);
    std::vector<int> v(997);
    for (int& x : v) x = n(zufall);
    return v;
}

// The baseline: the same bytes, read in the same blocks, lines counted with memchr.
std::string BlosserScan(const std::string& pfad, int gesucht) {
    std::FILE* f = std::fopen(pfad.c_str(), "rb");
    std::vector<char> puffer(1 << 16);
    int zeile = 1;
    std::string text;
    while (const std::size_t n = std::fread(puffer.data(), 1, puffer.size(), f)) {
        const char* p = puffer.data();
        const char* ende = p + n;
        while (p < ende) {
            const char* lf = static_cast<const char*>(std::memchr(p, '\n', ende - p));
            if (zeile == gesucht) text.append(p, lf ? lf : ende);
            if (!lf) break;
            if (zeile == gesucht) {
                std::fclose(f);
                return text;
            }
            ++zeile;
            p = lf + 1;
        }
    }
    std::fclose(f);
    return text;
}

void BM_ScanGleicheZeile(benchmark::State& state) {
    const auto nummern = Nummern();
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(BlosserScan(Datei().pfad, nummern[i++ % nummern.size()]));
}
BENCHMARK(BM_ScanGleicheZeile)->Unit(benchmark::kMicrosecond);

void BM_FrageZeileLesen(benchmark::State& state) {
    app::FragenDatei datei(Datei().pfad);
    datei.ZeilenZaehlen();
    const auto nummern = Nummern();
    std::size_t i = 0;
    for (auto _ : state) {
        auto text = datei.Zeile(nummern[i++ % nummern.size()]);
        benchmark::DoNotOptimize(app::IstFrage(*text, 1));
    }
}
BENCHMARK(BM_FrageZeileLesen)->Unit(benchmark::kMicrosecond);

void BM_FrageZiehenUndLesen(benchmark::State& state) {
    app::Fragerunde runde(Datei().pfad);
    runde.Mischen(4711);
    runde.ZeilenZaehlen();
    for (auto _ : state) {
        runde.ZeilenNr = 0;
        benchmark::DoNotOptimize(runde.NeueFrage());
    }
}
BENCHMARK(BM_FrageZiehenUndLesen)->Unit(benchmark::kMicrosecond);

// A program start, from spawning the process to the moment its window is exposed: the
// child reports CLOCK_MONOTONIC then through a pipe (the clock is shared by processes).
std::int64_t Jetzt() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return std::int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

std::string& Selbst() {
    static std::string pfad;
    return pfad;
}

void ProgrammStart(benchmark::State& state, const char* art, const std::string& ordner,
                   std::string programm = Selbst()) {
    for (auto _ : state) {
        int rohr[2];
        if (::pipe(rohr) != 0) state.SkipWithError("pipe");
        posix_spawn_file_actions_t aktionen;
        posix_spawn_file_actions_init(&aktionen);
        posix_spawn_file_actions_adddup2(&aktionen, rohr[1], 3);
        posix_spawn_file_actions_addchdir_np(&aktionen, ordner.c_str());
        const std::string argument = std::string("--kind=") + art;
        char* argv[] = {programm.data(), const_cast<char*>(argument.c_str()), nullptr};
        const std::int64_t anfang = Jetzt();
        pid_t pid = 0;
        posix_spawn(&pid, programm.c_str(), &aktionen, nullptr, argv, environ);
        ::close(rohr[1]);
        std::int64_t gezeigt = 0;
        if (::read(rohr[0], &gezeigt, sizeof gezeigt) != sizeof gezeigt)
            state.SkipWithError("child");
        ::close(rohr[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        posix_spawn_file_actions_destroy(&aktionen);
        state.SetIterationTime(double(gezeigt - anfang) / 1e9);
    }
}

void StartMitDatei(benchmark::State& state, const std::string& programm) {
    TempHome home;
    std::string bytes = "Kopfzeile\r\n";
    for (int i = 2; i <= 60; ++i) bytes += "Satz Nummer " + std::to_string(i) + " zum Merken\r\n";
    TempHome::write(home.work() / "Daten.Txt", bytes);
    ProgrammStart(state, "memorato", home.work().string(), programm);
}

void BM_ProgrammStartBisMerkfenster(benchmark::State& state) {
    StartMitDatei(state, Selbst());
}
BENCHMARK(BM_ProgrammStartBisMerkfenster)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// The same start of another build of this benchmark (TRAINING_BENCH_VORHER names its
// executable) beside this one's, in one run; --benchmark_enable_random_interleaving=true
// interleaves their repetitions, so that both see the same machine load.
void BM_ProgrammStartVorherUndJetzt(benchmark::State& state) {
    const char* vorher = std::getenv("TRAINING_BENCH_VORHER");
    if (!vorher || !*vorher) {
        state.SkipWithError("TRAINING_BENCH_VORHER not set");
        for (auto _ : state) {
        }
        return;
    }
    const bool alt = state.range(0) == 0;
    StartMitDatei(state, alt ? std::string(vorher) : Selbst());
    state.SetLabel(alt ? "vorher" : "jetzt");
}
BENCHMARK(BM_ProgrammStartVorherUndJetzt)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(3);

void BM_ProgrammStartLeeresFenster(benchmark::State& state) {
    ProgrammStart(state, "leer", "/tmp");
}
BENCHMARK(BM_ProgrammStartLeeresFenster)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

void Melden() {
    const std::int64_t t = Jetzt();
    [[maybe_unused]] const ssize_t n = ::write(3, &t, sizeof t);
}

// The child programs: the training window as main.cpp starts it (without the title
// window's display time), and an empty Qt Widgets program that shows one window.
int Kind(const std::string& art, int argc, char** argv) {
    QApplication anwendung(argc, argv);
    if (art == "leer") {
        QWidget fenster;
        fenster.resize(544, 296);
        fenster.show();
        if (QTest::qWaitForWindowExposed(&fenster)) Melden();
        return 0;
    }
    app::SchriftenEinrichten();
    bool da = false;
    app::SetzeModalHandler([&](QDialog& d) {
        d.show();
        if (QTest::qWaitForWindowExposed(&d)) Melden();
        da = true;
        d.hide();
    });
    app::Main main("");
    main.Laden();
    main.show();
    while (!da) QApplication::processEvents(QEventLoop::AllEvents, 5);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Selbst() = "/proc/self/exe";
    if (argc > 1 && std::strncmp(argv[1], "--kind=", 7) == 0) return Kind(argv[1] + 7, argc, argv);
    char pfad[4096];
    const ssize_t n = ::readlink("/proc/self/exe", pfad, sizeof pfad - 1);
    Selbst() = std::string(pfad, n > 0 ? std::size_t(n) : 0);
    QApplication anwendung(argc, argv);
    app::SchriftenEinrichten();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
