// PRTRS on a WIN.INI whose [devices] holds 5,000, 20,000 or 80,000 printers (lines of 12
// bytes, so that 80,000 stay below the settings engine's 1 MiB cap), beside the plain way a
// program finds the distinct key names of that section: read the file, one pass over its
// lines, each name lower-cased into a hash set. PRTRS does that work and more (the values
// of the printers its 1024 bytes of names hold, and the list text); a factor that stays
// the same from size to size shows that its cost grows like the plain pass, linearly.
// No print server is reachable, as in the tests: CUPS adds nothing to either side.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/profile.h"
#include "printlib/pagino.h"
#include "temp_home.h"
#include "vergleich.h"

namespace {

constexpr int kGroessen[] = {5000, 20000, 80000};

testing_support::TempHome& Heim() {
    static testing_support::TempHome heim;
    return heim;
}

void WinIniAnlegen(int drucker) {
    std::string ini = "[windows]\r\ndevice=P00000,D,L\r\n[devices]\r\n";
    char zeile[32];
    for (int i = 0; i < drucker; ++i) {
        std::snprintf(zeile, sizeof zeile, "P%05d=D,L\r\n", i);
        ini += zeile;
    }
    if (ini.size() > platform::kMaxProfileFileSize) std::abort();
    testing_support::TempHome::write(Heim().windows() / "WIN.INI", ini);
}

void Prtrs(benchmark::State& state, int drucker) {
    WinIniAnlegen(drucker);
    static char liste[PAGINO_LIST_BUFFER];
    for (auto _ : state) {
        const int16_t laenge = PRTRS(liste);
        if (laenge <= 0) state.SkipWithError("no printer listed");
        benchmark::DoNotOptimize(laenge);
    }
}

std::string_view Getrimmt(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// The distinct names of [devices] in their order, in one pass.
std::vector<std::string> NamenEinmal(const std::string& datei) {
    std::ifstream in(datei, std::ios::binary);
    std::string zeile;
    std::vector<std::string> namen;
    std::unordered_set<std::string> gesehen;
    bool geraete = false;
    while (std::getline(in, zeile)) {
        const std::string_view z = Getrimmt(zeile);
        if (!z.empty() && z.front() == '[') {
            geraete = z == "[devices]";
            continue;
        }
        const auto gleich = z.find('=');
        if (!geraete || gleich == std::string_view::npos || z.front() == ';') continue;
        const std::string_view name = Getrimmt(z.substr(0, gleich));
        std::string klein(name);
        for (char& c : klein)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (gesehen.insert(std::move(klein)).second) namen.emplace_back(name);
    }
    return namen;
}

void Einmal(benchmark::State& state, int drucker) {
    WinIniAnlegen(drucker);
    const std::string datei = (Heim().windows() / "WIN.INI").string();
    for (auto _ : state) {
        const std::vector<std::string> namen = NamenEinmal(datei);
        if (namen.size() != static_cast<std::size_t>(drucker)) state.SkipWithError("names missing");
        benchmark::DoNotOptimize(namen.data());
    }
}

}  // namespace

int main(int argc, char** argv) {
    for (const int n : kGroessen) {
        const std::string unser = "PRTRS/" + std::to_string(n);
        const std::string anderer = "plain_pass_over_the_names/" + std::to_string(n);
        benchmark::RegisterBenchmark(unser.c_str(), [n](benchmark::State& s) { Prtrs(s, n); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(anderer.c_str(), [n](benchmark::State& s) { Einmal(s, n); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        vergleich::Vergleichen(unser, anderer);
    }
    benchmark::Initialize(&argc, argv);
    vergleich::Berichter berichter;
    benchmark::RunSpecifiedBenchmarks(&berichter);
    benchmark::Shutdown();
}
