// Reads and writes of one key of a family file with 40 sections of 25 keys.
// The file lies in $INI_BENCH_DIR and stays there, so that bench/ini_vs_configparser.sh can
// time other parsers on the very same file; without it, a temporary folder is used and
// removed again.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QSettings>
#include <QString>

#include "settings/ini.h"
#include "vergleich.h"

namespace {

std::string gFile;
std::string gOwnFolder;

void familienDateiAnlegen() {
    std::string folder;
    if (const char* dir = std::getenv("INI_BENCH_DIR"); dir && *dir) {
        folder = dir;
    } else {
        char pattern[] = "/tmp/ini-bench-XXXXXX";
        folder = mkdtemp(pattern);
        gOwnFolder = folder;
    }
    setenv("APPDATA", folder.c_str(), 1);
    setenv("WINDIR", folder.c_str(), 1);
    gFile = folder + "/Ranova16.ini";
    std::ofstream out(gFile, std::ios::binary | std::ios::trunc);
    for (int s = 0; s < 40; ++s) {
        out << "[Abschnitt" << s << "]\r\n";
        for (int k = 0; k < 25; ++k)
            out << "Schluessel" << k << "=Wert " << s << "/" << k << " mit etwas Text\r\n";
        out << "\r\n";
    }
    out.close();
    std::fprintf(stderr, "family file: %s\n", gFile.c_str());
    settings::IniLesen("", "Abschnitt0", "Schluessel0", "");  // fixes the settings folder
}

// A settled file (unchanged for more than two seconds) may be served from the parse cache;
// a file whose time lies in the future never is, so every read parses it anew.
void dateizeitSetzen(long offsetSeconds) {
    struct timespec t[2];
    clock_gettime(CLOCK_REALTIME, &t[0]);
    t[0].tv_sec += offsetSeconds;
    t[1] = t[0];
    utimensat(AT_FDCWD, gFile.c_str(), t, 0);
}

void BM_IniLesen_vorhanden(benchmark::State& state) {
    dateizeitSetzen(-60);
    for (auto _ : state)
        benchmark::DoNotOptimize(settings::IniLesen("", "Abschnitt20", "Schluessel12", ""));
}
BENCHMARK(BM_IniLesen_vorhanden);

// The plain way a Qt program keeps its settings fresh: QSettings's value, after a stat of the
// file to see whether another program changed it. Both read the same key of the same file.
void BM_QSettings_value_und_stat(benchmark::State& state) {
    dateizeitSetzen(-60);
    QSettings einstellungen(QString::fromStdString(gFile), QSettings::IniFormat);
    const QString schluessel = QStringLiteral("Abschnitt20/Schluessel12");
    if (einstellungen.value(schluessel).toString().toStdString() !=
        settings::IniLesen("", "Abschnitt20", "Schluessel12", ""))
        state.SkipWithError("QSettings reads another value");
    for (auto _ : state) {
        struct stat st;
        benchmark::DoNotOptimize(::stat(gFile.c_str(), &st));
        benchmark::DoNotOptimize(einstellungen.value(schluessel).toString());
    }
}
BENCHMARK(BM_QSettings_value_und_stat);
const bool kLesenPaar =
    vergleich::Vergleichen("BM_IniLesen_vorhanden", "BM_QSettings_value_und_stat");

void BM_IniLesen_fehlt(benchmark::State& state) {
    dateizeitSetzen(-60);
    for (auto _ : state)
        benchmark::DoNotOptimize(settings::IniLesen("", "Abschnitt20", "Fehlt", "vorgabe"));
}
BENCHMARK(BM_IniLesen_fehlt);

void BM_IniLesen_vorhanden_ohneCache(benchmark::State& state) {
    dateizeitSetzen(3600);
    for (auto _ : state)
        benchmark::DoNotOptimize(settings::IniLesen("", "Abschnitt20", "Schluessel12", ""));
    dateizeitSetzen(-60);
}
BENCHMARK(BM_IniLesen_vorhanden_ohneCache);

void BM_IniLesen_fehlt_ohneCache(benchmark::State& state) {
    dateizeitSetzen(3600);
    for (auto _ : state)
        benchmark::DoNotOptimize(settings::IniLesen("", "Abschnitt20", "Fehlt", "vorgabe"));
    dateizeitSetzen(-60);
}
BENCHMARK(BM_IniLesen_fehlt_ohneCache);

// Every iteration changes the value, so every one replaces the file (lock, re-read,
// temporary file, fsync, rename).
void BM_IniSchreiben(benchmark::State& state) {
    long i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            settings::IniSchreiben("", "Abschnitt20", "Schluessel12", (i++ % 2) ? "eins" : "zwei"));
    settings::IniSchreiben("", "Abschnitt20", "Schluessel12", "Wert 20/12 mit etwas Text");
}
// The fastest repetition beside the median: fsync times follow the load on the disk.
BENCHMARK(BM_IniSchreiben)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", [](const std::vector<double>& v) {
        return *std::min_element(v.begin(), v.end());
    });

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    familienDateiAnlegen();
    vergleich::Berichter berichter;
    benchmark::RunSpecifiedBenchmarks(&berichter);
    benchmark::Shutdown();
    if (!gOwnFolder.empty()) std::filesystem::remove_all(gOwnFolder);
    return 0;
}
