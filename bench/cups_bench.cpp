// The printer list and the default printer from CUPS, as an application gets them from
// PAGINO (PRTRS, then GETPRTR) and as a user gets them from `lpstat -p -d`; then GETPRTR and
// PRTRCAP beside the libcups calls that give the same facts directly, as a program would make
// them (cupsGetNamedDest for the default; and for the capabilities cupsCopyDestInfo and the
// default media too), call for call in turn. All against the same private cupsd with 20
// queues, in one run. Prints the median of each and the ratios.
#include <cups/cups.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "printlib/pagino.h"
#include "private_cups.h"
#include "temp_home.h"

namespace {

template <typename Work>
double medianMicroseconds(int rounds, Work work) {
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

double microseconds(void (*work)()) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
        .count();
}

double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Both sides in turn, round after round, so that a change of the machine's load meets both.
std::pair<double, double> medians(int rounds, void (*ours)(), void (*theirs)()) {
    std::vector<double> a, b;
    for (int i = 0; i < rounds; ++i) {
        a.push_back(microseconds(ours));
        b.push_back(microseconds(theirs));
    }
    return {median(a), median(b)};
}

char printer[PAGINO_PRINTER_BUFFER];
int16_t caps[PAGINO_CAPS_COUNT];

void callGetprtr() {
    GETPRTR(printer);
}

void callPrtrcap() {
    PRTRCAP(caps);
}

void defaultDirectly() {
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
    if (dest != nullptr) cupsFreeDests(1, dest);
}

void capabilitiesDirectly() {
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
    if (dest == nullptr) return;
    cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest);
    cups_size_t size{};
    if (info != nullptr) {
        cupsGetDestMediaDefault(CUPS_HTTP_DEFAULT, dest, info, CUPS_MEDIA_FLAGS_DEFAULT, &size);
        cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest, info, "printer-resolution");
        cupsFreeDestInfo(info);
    }
    cupsFreeDests(1, dest);
}

}  // namespace

// "--repetitions=N" repeats the comparison with libcups N times (default 1) and ends with the
// median and the smallest of the ratios.
int repetitions(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--repetitions=", 14) == 0)
            return std::max(1, std::atoi(argv[i] + 14));
    return 1;
}

void summary(const char* name, std::vector<double> ratios) {
    std::sort(ratios.begin(), ratios.end());
    std::printf("%s over %zu repetitions: median %.2f, smallest %.2f, largest %.2f\n", name,
                ratios.size(), ratios[ratios.size() / 2], ratios.front(), ratios.back());
}

int main(int argc, char** argv) {
    testing_support::TempHome home;
    testing_support::PrivateCups cups;
    if (!cups.running()) {
        std::fprintf(stderr, "cupsd did not start\n");
        return 1;
    }
    for (int i = 1; i <= 20; ++i)
        if (!cups.addQueue("Drucker" + std::to_string(i))) return 1;
    cups.setServerDefault("Drucker7");

    static char list[PAGINO_LIST_BUFFER];
    std::string listed;
    const double both = medianMicroseconds(200, [&] {
        PRTRS(list);
        GETPRTR(printer);
    });
    const double prtrs = medianMicroseconds(200, [&] { PRTRS(list); });
    const double getprtr = medianMicroseconds(200, [&] { GETPRTR(printer); });
    const double lpstat = medianMicroseconds(50, [&] {
        listed = cups.output({"lpstat", "-p", "-d"});
    });

    const auto count = std::count(list, list + std::char_traits<char>::length(list), ';') + 1;
    std::printf("queues listed by PRTRS: %ld, default: %s\n", static_cast<long>(count), printer);
    std::printf("PRTRS                 median %8.0f us\n", prtrs);
    std::printf("GETPRTR               median %8.0f us\n", getprtr);
    std::printf("PRTRS + GETPRTR       median %8.0f us\n", both);
    std::printf("lpstat -p -d          median %8.0f us\n", lpstat);
    std::printf("lpstat / (PRTRS + GETPRTR): %.1f\n", lpstat / both);

    cups.run({"lpoptions", "-p", "Drucker7", "-o", "copies=2"});
    constexpr int kRounds = 400;
    std::vector<double> defaultRatios, capsRatios;
    for (int repetition = repetitions(argc, argv); repetition > 0; --repetition) {
        const auto [ourDefault, direct] = medians(kRounds, callGetprtr, defaultDirectly);
        const auto [ourCaps, capsDirect] = medians(kRounds, callPrtrcap, capabilitiesDirectly);
        std::printf("GETPRTR                         median %8.0f us\n", ourDefault);
        std::printf("cupsGetNamedDest                median %8.0f us\n", direct);
        std::printf("GETPRTR / libcups:              %.2f\n", ourDefault / direct);
        std::printf("PRTRCAP (HORZRES %5d)         median %8.0f us\n", caps[4], ourCaps);
        std::printf("libcups dest, info, media       median %8.0f us\n", capsDirect);
        std::printf("PRTRCAP / libcups:              %.2f\n", ourCaps / capsDirect);
        defaultRatios.push_back(ourDefault / direct);
        capsRatios.push_back(ourCaps / capsDirect);
    }
    summary("GETPRTR / libcups", defaultRatios);
    summary("PRTRCAP / libcups", capsRatios);
    return 0;
}
