// The CUPS client's own rules, without a server: how a server name splits into host and
// port, and which queue names a printer description can carry.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/printer/cups.h"
#include "platform/printer/cups_relay.h"
#include "stalled_server.h"

namespace {

struct ServerRow {
    const char* name;
    const char* named;
    const char* host;
    int port;
};

class ServerName : public ::testing::TestWithParam<ServerRow> {};

TEST_P(ServerName, SplitsIntoHostAndPort) {
    const auto [host, port] = platform::splitServer(GetParam().named, 631);
    EXPECT_EQ(host, GetParam().host);
    EXPECT_EQ(port, GetParam().port);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ServerName,
    ::testing::Values(ServerRow{"host_and_port", "drucker:8631", "drucker", 8631},
                      ServerRow{"host_alone", "drucker", "drucker", 631},
                      ServerRow{"socket_path", "/run/cups/cups.sock", "/run/cups/cups.sock", 631},
                      ServerRow{"socket_path_with_colon", "/tmp/a:1", "/tmp/a:1", 631},
                      ServerRow{"bracketed_v6_with_port", "[::1]:8631", "[::1]", 8631},
                      ServerRow{"bare_v6", "fe80::1", "fe80::1", 631},
                      ServerRow{"port_not_a_number", "drucker:ipp", "drucker:ipp", 631},
                      ServerRow{"port_out_of_range", "drucker:70000", "drucker:70000", 631},
                      ServerRow{"empty_port", "drucker:", "drucker:", 631}),
    [](const auto& info) { return std::string(info.param.name); });

struct NameRow {
    const char* name;
    const char* queue;
    bool listable;
};

class QueueName : public ::testing::TestWithParam<NameRow> {};

TEST_P(QueueName, ListableOnlyWhereADescriptionCanCarryIt) {
    EXPECT_EQ(platform::listableQueueName(GetParam().queue), GetParam().listable);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, QueueName,
    ::testing::Values(NameRow{"plain", "Buero", true}, NameRow{"utf8", "B\xC3\xBCro", true},
                      NameRow{"blank_inside", "Buero 2", true}, NameRow{"empty", "", false},
                      NameRow{"semicolon", "Buero;2", false}, NameRow{"comma", "Buero,2", false},
                      NameRow{"on_inside", "Buero on Etage", false},
                      NameRow{"control", "Buero\t2", false}, NameRow{"delete", "Buero\x7f", false}),
    [](const auto& info) { return std::string(info.param.name); });

// A whole answer that comes after the session's time: the session counts as failed, and a
// later question fails at once.
TEST(CupsSession, LateAnswerMarksTheSessionFailed) {
    char folder[] = "/tmp/memorato-late-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::filesystem::path socket = std::filesystem::path(folder) / "late.sock";
    {
        testing_support::BadServer late(socket, testing_support::BadServer::Kind::Late);
        setenv("CUPS_SERVER", socket.c_str(), 1);
        // libcups reads CUPS_SERVER once per thread: a thread of our own sees it.
        std::thread([] {
            platform::CupsSession session;
            ASSERT_TRUE(session.ok());
            EXPECT_EQ(session.queues(), std::nullopt);
            EXPECT_FALSE(session.ok());
            EXPECT_EQ(session.defaultQueue(), "");
        }).join();
        unsetenv("CUPS_SERVER");
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
