// The append of a wrong answer to the mistakes log at 10 KB, 10 MB and 200 MB, beside the
// plain way another program appends a line: open with O_APPEND, flock, one write, close.
// The log holds only ASCII, the case in which an append reads the most of it (its first
// and its last 64 KiB). Ends with the factor of each size (plain time divided by ours).
// Then the same append as the training window makes it, the log looked up by its name,
// spelt "FEHLER.TXT" in a folder of 5000 files.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "app/fehlerprotokoll.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Ordner() {
    static const fs::path ordner = [] {
        char muster[] = "/tmp/fehlerprotokoll-bench-XXXXXX";
        return fs::path(mkdtemp(muster));
    }();
    return ordner;
}

fs::path Log(const char* name, long long groesse) {
    const fs::path pfad = Ordner() / (std::string(name) + std::to_string(groesse));
    std::string zeilen;
    while (zeilen.size() < 1 << 20) zeilen += "Falsch :die Tuer\r\nRichtig:Die Tuer, Nr. 12!\r\n";
    FILE* f = std::fopen(pfad.c_str(), "wb");
    for (long long da = 0; da < groesse; da += static_cast<long long>(zeilen.size()))
        std::fwrite(
            zeilen.data(), 1,
            std::size_t(std::min<long long>(static_cast<long long>(zeilen.size()), groesse - da)),
            f);
    std::fclose(f);
    return pfad;
}

void Memorato(benchmark::State& state) {
    const fs::path log = Log("memorato", state.range(0));
    const app::FehlerProtokoll protokoll(log.string());
    for (auto _ : state) protokoll.Fehler("die Tür", "Die Tür, Nr. 12!");
    fs::remove(log);
}

// The plain way another program appends a line to a log whose name it knows.
void RohAnhaengen(benchmark::State& state, const fs::path& log) {
    const std::string eintrag =
        app::FehlerProtokoll::FehlerZeilen("die T\xFCr", "Die T\xFCr, Nr. 12!");
    for (auto _ : state) {
        const int fd = ::open(log.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        ::flock(fd, LOCK_EX);
        if (::write(fd, eintrag.data(), eintrag.size()) != ssize_t(eintrag.size())) std::abort();
        ::close(fd);
    }
}

void Roh(benchmark::State& state) {
    const fs::path log = Log("roh", state.range(0));
    RohAnhaengen(state, log);
    fs::remove(log);
}

constexpr long long kGroessen[] = {10 << 10, 10 << 20, 200 << 20};

// A folder of `dateien` other files and a 10 KB log spelt "FEHLER.TXT", as copied from a DOS
// disk, made the current folder: the training window looks the log up by its name at every
// wrong answer.
fs::path FremdeSchreibung(long long dateien) {
    const fs::path ordner = Ordner() / ("schreibung" + std::to_string(dateien));
    fs::create_directory(ordner);
    for (long long i = 0; i < dateien; ++i)
        std::fclose(std::fopen((ordner / ("Frage" + std::to_string(i) + ".Txt")).c_str(), "wb"));
    const fs::path log = Log("schreibung", 10 << 10);
    fs::rename(log, ordner / "FEHLER.TXT");
    fs::current_path(ordner);
    return ordner / "FEHLER.TXT";
}

void MemoratoSchreibung(benchmark::State& state) {
    const fs::path log = FremdeSchreibung(state.range(0));
    for (auto _ : state)
        app::FehlerProtokoll(app::FehlerProtokollPfad()).Fehler("die Tür", "Die Tür, Nr. 12!");
    fs::current_path(Ordner());
    fs::remove_all(log.parent_path());
}

void RohSchreibung(benchmark::State& state) {
    const fs::path log = FremdeSchreibung(state.range(0));
    RohAnhaengen(state, log);
    fs::current_path(Ordner());
    fs::remove_all(log.parent_path());
}

constexpr long long kDateien = 5000;

// Keeps each benchmark's time per append for the factors at the end.
class Bericht : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")
                zeiten[run.run_name.str()] = run.GetAdjustedRealTime();
    }
    std::map<std::string, double> zeiten;
};

}  // namespace

int main(int argc, char** argv) {
    for (const long long g : kGroessen) {
        benchmark::RegisterBenchmark("Anhaengen/Memorato", Memorato)
            ->Arg(g)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("Anhaengen/Roh", Roh)->Arg(g)->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("Schreibung/Memorato", MemoratoSchreibung)
        ->Arg(kDateien)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Schreibung/Roh", RohSchreibung)
        ->Arg(kDateien)
        ->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    Bericht bericht;
    benchmark::RunSpecifiedBenchmarks(&bericht);
    std::printf("\nlog size    Memorato    plain locked O_APPEND    factor (plain / ours)\n");
    for (const long long g : kGroessen) {
        const double ours = bericht.zeiten["Anhaengen/Memorato/" + std::to_string(g)];
        const double roh = bericht.zeiten["Anhaengen/Roh/" + std::to_string(g)];
        std::printf("%9lld  %8.1f us  %12.1f us            %.2f\n", g, ours, roh,
                    ours > 0 ? roh / ours : 0.0);
    }
    const double ours = bericht.zeiten["Schreibung/Memorato/" + std::to_string(kDateien)];
    const double roh = bericht.zeiten["Schreibung/Roh/" + std::to_string(kDateien)];
    std::printf("\"FEHLER.TXT\" among %lld files: %.1f us, plain %.1f us, factor %.2f\n", kDateien,
                ours, roh, ours > 0 ? roh / ours : 0.0);
    benchmark::Shutdown();
    fs::remove_all(Ordner());
}
