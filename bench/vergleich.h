// Benchmarks in pairs: our routine and the plain way a user would do the same work. After
// the usual table, each pair's ratio is printed: the other way's time / ours, so a factor
// above 1 means ours is faster. With repetitions the medians are compared.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace vergleich {

struct Paar {
    std::string unser, anderer;
};

inline std::vector<Paar>& Paare() {
    static std::vector<Paar> paare;
    return paare;
}

// Registers a pair by the names of its two benchmarks; returns a value for a static.
inline bool Vergleichen(std::string unser, std::string anderer) {
    Paare().push_back({std::move(unser), std::move(anderer)});
    return true;
}

class Berichter : public benchmark::ConsoleReporter {
  public:
    // Colours only on a terminal, so that a copied table reads plainly.
    Berichter() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_Defaults : OO_None) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (r.run_type == Run::RT_Iteration || median)
                zeiten_[r.run_name.function_name] =
                    r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-34s %-40s %8s\n", "ours", "beside", "factor");
        for (const Paar& p : Paare()) {
            const auto u = zeiten_.find(p.unser), a = zeiten_.find(p.anderer);
            if (u == zeiten_.end() || a == zeiten_.end() || u->second <= 0) continue;
            std::printf("%-34s %-40s %7.2fx\n", p.unser.c_str(), p.anderer.c_str(),
                        a->second / u->second);
        }
    }

  private:
    // Seconds per iteration of each benchmark: its one run, or the median of its repetitions.
    std::map<std::string, double> zeiten_;
};

inline int Ausfuehren(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Berichter berichter;
    benchmark::RunSpecifiedBenchmarks(&berichter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace vergleich
