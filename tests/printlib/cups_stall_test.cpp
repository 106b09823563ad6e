// Every export against a print server that stops answering: frozen at the moment of each of
// the call's requests in turn, trickling its answer, or answering without end. Each call
// must come back with a failure answer (or WIN.INI's), never hang.
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "cups_fixture.h"
#include "stalled_server.h"

namespace {

using pagino_test::PaginoTest;
using testing_support::BadServer;
using testing_support::FreezingProxy;

struct ExportRow {
    const char* name;
    // Runs the export and returns its result; -1 for a text it may not give.
    std::function<int16_t(pagino_test::Library&)> call;
    std::vector<int16_t> allowed;
};

const ExportRow kExports[] = {
    {"GETPRTR",
     [](pagino_test::Library& lib) -> int16_t {
         char b[256];
         const int16_t r = lib.GETPRTR(b);
         return std::strcmp(b, "Buero on CUPS:") == 0 || *b == '\0' ? r : -1;
     },
     {0}},
    {"GETPORT",
     [](pagino_test::Library& lib) -> int16_t {
         char b[64];
         const int16_t r = lib.GETPORT(b);
         return std::strcmp(b, "CUPS:") == 0 || *b == '\0' ? r : -1;
     },
     {0}},
    {"PRTRS",
     [](pagino_test::Library& lib) -> int16_t {
         static char b[32768];
         const int16_t n = lib.PRTRS(b);
         return n == static_cast<int16_t>(std::strlen(b)) ? 0 : -1;
     },
     {0}},
    {"DEFPRTR",
     [](pagino_test::Library& lib) {
         char b[256];
         return lib.DEFPRTR("Labor on CUPS:", b);
     },
     {0, 997}},
    {"PRTRCAP",
     [](pagino_test::Library& lib) {
         int16_t caps[28];
         return lib.PRTRCAP(caps);
     },
     {0, 996}},
    {"PAGINO_read",
     [](pagino_test::Library& lib) { return lib.PAGINO(0, 0x0001, 2, 0); },
     {1, 999}},
    {"PAGINO_store",
     [](pagino_test::Library& lib) { return lib.PAGINO(0, 0x0001, 2, 1); },
     {1, 2, 999}},
};

// Runs the call on a thread of its own; false when it does not come back at all.
bool comesBack(const ExportRow& row, pagino_test::Library& lib, int16_t& result) {
    auto answer = std::async(std::launch::async, [&] { return row.call(lib); });
    if (answer.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
        answer.wait();  // the server is thawed by the caller's harness going away
        return false;
    }
    result = answer.get();
    return true;
}

bool allowed(const ExportRow& row, int16_t result) {
    return std::find(row.allowed.begin(), row.allowed.end(), result) != row.allowed.end();
}

class FrozenServer : public pagino_test::CupsQueues,
                     public ::testing::WithParamInterface<ExportRow> {};

TEST_P(FrozenServer, ComesBackWhicheverRequestTheServerFreezesAt) {
    const auto proxy = home.root() / "proxy.sock";
    setenv("CUPS_SERVER", proxy.c_str(), 1);
    for (int request = 1; request < 40; ++request) {
        int16_t result = -1;
        bool froze = false, back = false;
        {
            FreezingProxy freezer(proxy, cups.socket(), cups.pid(), request);
            back = comesBack(GetParam(), lib, result);
            froze = freezer.froze();
        }
        EXPECT_TRUE(back) << "frozen at request " << request;
        EXPECT_TRUE(allowed(GetParam(), result)) << result << ", frozen at request " << request;
        if (!froze) return;  // the call made fewer requests: every one has been frozen once
        if (!back) return;
    }
    ADD_FAILURE() << "more than 40 requests in one call";
}

INSTANTIATE_TEST_SUITE_P(Exports, FrozenServer, ::testing::ValuesIn(kExports),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadRow {
    const char* name;
    BadServer::Kind kind;
};

class MisbehavingServer : public PaginoTest,
                          public ::testing::WithParamInterface<std::tuple<ExportRow, BadRow>> {};

TEST_P(MisbehavingServer, ComesBackWithAFailureAnswer) {
    const auto& [row, bad] = GetParam();
    const auto socket = home.root() / "bad.sock";
    BadServer server(socket, bad.kind);
    setenv("CUPS_SERVER", socket.c_str(), 1);
    writeWinIni("[windows]\r\ndevice=Buero,PAGICUPS,CUPS:\r\n");
    // The user's own default, which a server that does not answer cannot confirm: WIN.INI's
    // entry stays the default, never the unconfirmed choice.
    const char* previousHome = std::getenv("HOME");
    const std::string savedHome = previousHome != nullptr ? previousHome : "";
    setenv("HOME", home.root().c_str(), 1);
    testing_support::TempHome::write(home.root() / ".cups" / "lpoptions", "Default Labor\n");
    int16_t result = -1;
    EXPECT_TRUE(comesBack(row, lib, result));
    EXPECT_TRUE(allowed(row, result)) << result;
    setenv("HOME", savedHome.c_str(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Exports, MisbehavingServer,
    ::testing::Combine(::testing::ValuesIn(kExports),
                       ::testing::Values(BadRow{"trickling", BadServer::Kind::Trickle},
                                         BadRow{"endless", BadServer::Kind::Endless})),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

}  // namespace
