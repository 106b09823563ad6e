// The printer list and the default printer from CUPS, as an application gets them from
// PAGINO (PRTRS, then GETPRTR) and as a user gets them from `lpstat -p -d`, both against
// the same private cupsd with 20 queues. Prints the median of each and their ratio.
#include <algorithm>
#include <chrono>
#include <cstdio>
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

}  // namespace

int main() {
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
    char printer[PAGINO_PRINTER_BUFFER];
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
    return 0;
}
