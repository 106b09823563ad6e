// How long each export holds its caller when the print server misbehaves: a private cupsd
// frozen at the moment of each request of the call in turn (the worst of them is printed),
// a server that trickles one byte every 50 ms, and one that answers without end. The
// promise is 3 s; the figures are the time the export took, measured around the call.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "printlib/pagino.h"
#include "private_cups.h"
#include "stalled_server.h"
#include "temp_home.h"

namespace {

struct Export {
    const char* name;
    std::function<void()> call;
};

double secondsOf(const std::function<void()>& call) {
    const auto start = std::chrono::steady_clock::now();
    call();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
    testing_support::TempHome home;
    testing_support::PrivateCups cups;
    if (!cups.running() || !cups.addQueue("Buero") || !cups.addQueue("Labor") ||
        !cups.setServerDefault("Buero")) {
        std::fprintf(stderr, "cupsd did not start\n");
        return 1;
    }
    static char list[PAGINO_LIST_BUFFER];
    char text[PAGINO_PRINTER_BUFFER];
    int16_t caps[PAGINO_CAPS_COUNT];
    const Export exports[] = {
        {"GETPRTR", [&] { GETPRTR(text); }},
        {"GETPORT", [&] { GETPORT(text); }},
        {"PRTRS", [&] { PRTRS(list); }},
        {"DEFPRTR", [&] { DEFPRTR("Labor on CUPS:", text); }},
        {"PRTRCAP", [&] { PRTRCAP(caps); }},
        {"PAGINO read", [&] { PAGINO(0, 0x0001, 2, 0); }},
        {"PAGINO store", [&] { PAGINO(0, 0x0001, 2, 1); }},
    };
    const auto proxy = home.root() / "proxy.sock";
    const auto bad = home.root() / "bad.sock";
    std::printf("%-13s %9s %12s %10s %10s\n", "export", "requests", "frozen (s)", "trickle",
                "endless");
    for (const Export& e : exports) {
        double worstFrozen = 0;
        int requests = 0;
        setenv("CUPS_SERVER", proxy.c_str(), 1);
        for (int at = 1; at < 40; ++at) {
            testing_support::FreezingProxy freezer(proxy, cups.socket(), cups.pid(), at);
            const double took = secondsOf(e.call);
            if (!freezer.froze()) break;
            requests = at;
            worstFrozen = std::max(worstFrozen, took);
        }
        double bounded[2] = {};
        int i = 0;
        for (auto kind : {testing_support::BadServer::Kind::Trickle,
                          testing_support::BadServer::Kind::Endless}) {
            testing_support::BadServer server(bad, kind);
            setenv("CUPS_SERVER", bad.c_str(), 1);
            bounded[i++] = secondsOf(e.call);
        }
        std::printf("%-13s %9d %12.2f %10.2f %10.2f\n", e.name, requests, worstFrozen, bounded[0],
                    bounded[1]);
    }
    return 0;
}
