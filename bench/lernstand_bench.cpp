// Opening the window "Lernstand" on a 200 MB mistakes log (read, chart, tables, shown and
// painted), and the reader alone, beside the plain way: std::getline over the same file,
// counting the wrong answers per text in a hash map. Prints the time and the peak memory of
// the process so far (the window's benchmarks run first, so the peak is theirs). The second
// log holds nothing but summary lines: the most runs a log of this size can hold.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>
#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unordered_map>

#include "app/lernstand_fenster.h"
#include "app/lernstand_log.h"
#include "vergleich.h"

namespace {

constexpr std::size_t kGroesse = 200u << 20;

double SpitzeMB() {
    rusage r{};
    ::getrusage(RUSAGE_SELF, &r);
    return double(r.ru_maxrss) / 1024.0;
}

// Runs of 3 to 17 wrong answers over 500 texts (none with `nurAbschluesse`: a log of only
// summary lines, the most runs a log of this size can hold), a summary a day apart in turn
// in German and in US form; every seventh text in UTF-8, the others in Windows-1252.
std::string LogSchreiben(bool nurAbschluesse) {
    const std::string pfad =
        std::filesystem::temp_directory_path() / ("lernstand-bench-" + std::to_string(::getpid()) +
                                                  (nurAbschluesse ? "-abschluesse" : "") + ".txt");
    std::ofstream aus(pfad, std::ios::binary);
    std::string block;
    std::size_t geschrieben = 0;
    unsigned zufall = 12345;
    for (long lauf = 0; geschrieben < kGroesse; ++lauf) {
        zufall = zufall * 1103515245u + 12345u;
        const int fehler = nurAbschluesse ? 0 : 3 + int((zufall >> 16) % 15);
        for (int i = 0; i < fehler; ++i) {
            zufall = zufall * 1103515245u + 12345u;
            const unsigned n = (zufall >> 16) % 500;
            block +=
                "Falsch :gr\xFC\xDF"
                "e aus k\xF6ln nummer " +
                std::to_string(n) + "\r\n";
            block += n % 7 == 0 ? "Richtig:Gr\xC3\xBC\xC3\x9F"
                                  "e aus K\xC3\xB6ln, Satz "
                                : "Richtig:Gr\xFC\xDF"
                                  "e aus K\xF6ln, Satz ";
            block += std::to_string(n) + "\r\n";
        }
        const long tag = lauf % 28 + 1, monat = (lauf / 28) % 12 + 1, jahr = 2000 + lauf / 336;
        char datum[64];
        if (lauf % 2 == 0)
            std::snprintf(datum, sizeof datum, "%02ld.%02ld.%04ld 10:15:33", tag, monat, jahr);
        else
            std::snprintf(datum, sizeof datum, "%02ld/%02ld/%04ld 6:15:33 PM", monat, tag, jahr);
        block +=
            "Das waren die " + std::to_string(fehler + 5) + "  Fragen vom " + datum + "\r\n\r\n";
        if (block.size() > (1u << 20)) {
            aus << block;
            geschrieben += block.size();
            block.clear();
        }
    }
    return pfad;
}

const std::string& Log() {
    static const std::string pfad = LogSchreiben(false);
    return pfad;
}

const std::string& NurAbschluesse() {
    static const std::string pfad = LogSchreiben(true);
    return pfad;
}

void Oeffnen(benchmark::State& state, const std::string& log) {
    for (auto _ : state) {
        app::LernstandFenster fenster(app::LernstandLesen(log), true, true);
        fenster.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(fenster.isVisible());
    }
    state.counters["peak_MB"] = SpitzeMB();
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kGroesse));
}

void BM_LernstandFenster(benchmark::State& state) {
    Oeffnen(state, Log());
}
BENCHMARK(BM_LernstandFenster)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LernstandFenster_NurAbschluesse(benchmark::State& state) {
    Oeffnen(state, NurAbschluesse());
}
BENCHMARK(BM_LernstandFenster_NurAbschluesse)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LernstandLesen(benchmark::State& state) {
    for (auto _ : state) {
        const app::Lernstand stand = app::LernstandLesen(Log());
        benchmark::DoNotOptimize(stand.Laeufe.size());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kGroesse));
}
BENCHMARK(BM_LernstandLesen)->Unit(benchmark::kMillisecond)->Iterations(3);

// What a user would write: read line by line, count the "Richtig:" texts and the summaries.
void BM_Getline_Zaehlen(benchmark::State& state) {
    for (auto _ : state) {
        std::ifstream ein(Log(), std::ios::binary);
        std::unordered_map<std::string, int> texte;
        long laeufe = 0;
        std::string zeile;
        while (std::getline(ein, zeile)) {
            if (!zeile.empty() && zeile.back() == '\r') zeile.pop_back();
            if (zeile.rfind("Richtig:", 0) == 0)
                ++texte[zeile.substr(8)];
            else if (zeile.rfind("Das waren die ", 0) == 0)
                ++laeufe;
        }
        benchmark::DoNotOptimize(laeufe);
        benchmark::DoNotOptimize(texte.size());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kGroesse));
}
BENCHMARK(BM_Getline_Zaehlen)->Unit(benchmark::kMillisecond)->Iterations(3);

const bool paar1 = vergleich::Vergleichen("BM_LernstandFenster", "BM_Getline_Zaehlen");
const bool paar2 = vergleich::Vergleichen("BM_LernstandLesen", "BM_Getline_Zaehlen");

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication anwendung(argc, argv);
    for (const std::string* log : {&Log(), &NurAbschluesse()})
        std::printf("log: %s, %.0f MB\n", log->c_str(),
                    double(std::filesystem::file_size(*log)) / (1 << 20));
    std::printf("peak before: %.1f MB\n", SpitzeMB());
    const int ergebnis = vergleich::Ausfuehren(argc, argv);
    std::filesystem::remove(Log());
    std::filesystem::remove(NurAbschluesse());
    return ergebnis;
}
