// The editor's text work on a text of the size the editor holds (30000 characters), each
// beside the straightforward loop that rebuilds or rescans the whole text per step.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "common/textsuche.h"
#include "platform/unicode/unicode.h"

namespace {

// 5000 matches of "abc" in 30000 characters.
std::string ErsetzText() {
    std::string t;
    for (int i = 0; i < 5000; ++i) t += (i % 2) ? "ABCd-e" : "abc e ";
    return t;
}

// 1500 lines of 18 characters and CR LF, in a scrambled order.
std::string SortierText() {
    std::string t;
    unsigned x = 12345;
    for (int i = 0; i < 1500; ++i) {
        x = x * 1103515245u + 12345u;
        std::string zeile = "Zeile " + std::to_string(x % 1000000);
        zeile.resize(18, (x & 1) ? 'a' : 'B');
        t += zeile;
        if (i + 1 < 1500) t += "\r\n";
    }
    return t;
}

void ErsetzenEinDurchgang(benchmark::State& state) {
    const std::string text = ErsetzText();
    for (auto _ : state) {
        std::size_t anzahl = 0;
        benchmark::DoNotOptimize(common::AllesErsetzen(text, "abc", "Hunde", anzahl));
    }
}
BENCHMARK(ErsetzenEinDurchgang)->Unit(benchmark::kMicrosecond);

// The loop as first written: lower the whole text, search, rebuild it, for every match.
void ErsetzenNeuaufbauJeTreffer(benchmark::State& state) {
    const std::string text = ErsetzText();
    const std::string suche = "abc", ersatz = "Hunde";
    for (auto _ : state) {
        std::string t = text;
        std::size_t p = 0;
        for (;;) {
            p = common::QInStr2(p + 1, platform::unicode::lower(t), suche);
            if (p == 0) break;
            t = t.substr(0, p - 1) + ersatz + t.substr(p - 1 + suche.size());
            p = p + ersatz.size() - 1;
        }
        benchmark::DoNotOptimize(t);
    }
}
BENCHMARK(ErsetzenNeuaufbauJeTreffer)->Unit(benchmark::kMicrosecond);

void SuchenPlatzhalter(benchmark::State& state) {
    const std::string text = ErsetzText();
    for (auto _ : state) benchmark::DoNotOptimize(common::QInStr2(1, text, "a?q"));
}
BENCHMARK(SuchenPlatzhalter)->Unit(benchmark::kMicrosecond);

// The same search taking a lowered piece of the text at every position.
void SuchenPlatzhalterTeilstuecke(benchmark::State& state) {
    const std::string text = ErsetzText();
    const std::string suche = "a?q";
    for (auto _ : state) {
        std::size_t gefunden = 0;
        for (std::size_t i = 0; i + suche.size() <= text.size() && !gefunden; ++i) {
            const std::string stueck = platform::unicode::lower(text.substr(i, suche.size()));
            bool passt = true;
            for (std::size_t k = 0; k < suche.size(); ++k)
                if (suche[k] != '?' && suche[k] != stueck[k]) passt = false;
            if (passt) gefunden = i + 1;
        }
        benchmark::DoNotOptimize(gefunden);
    }
}
BENCHMARK(SuchenPlatzhalterTeilstuecke)->Unit(benchmark::kMicrosecond);

void Sortieren(benchmark::State& state) {
    const std::string text = SortierText();
    for (auto _ : state) benchmark::DoNotOptimize(common::ZeilenSortieren(text));
}
BENCHMARK(Sortieren)->Unit(benchmark::kMicrosecond);

// A sorted list filled one line at a time: each line inserted at its place, the text of
// the block cut down after every line.
void SortierenEinfuegenJeZeile(benchmark::State& state) {
    const std::string text = SortierText();
    for (auto _ : state) {
        std::string s = text + "\r\n";
        std::vector<std::string> liste;
        while (!s.empty()) {
            const std::size_t cr = s.find('\r');
            const std::string zeile = s.substr(0, cr);
            s = s.substr(cr + 1);
            if (!s.empty() && s[0] == '\n') s = s.substr(1);
            const std::string schluessel = platform::unicode::lower(zeile);
            std::size_t i = 0;
            while (i < liste.size() && platform::unicode::lower(liste[i]) <= schluessel) ++i;
            liste.insert(liste.begin() + static_cast<long>(i), zeile);
        }
        std::string r;
        for (std::size_t i = 0; i < liste.size(); ++i) r += (i ? "\r\n" : "") + liste[i];
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(SortierenEinfuegenJeZeile)->Unit(benchmark::kMicrosecond);

}  // namespace
