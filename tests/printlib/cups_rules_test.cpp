// The CUPS client's own rules, without a server: how a server name splits into host and
// port, and which queue names a printer description can carry.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/printer/cups.h"
#include "platform/printer/cups_relay.h"
#include "printlib/cupsdriver/rules.h"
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

// Only a relay of this very process ends a connection at the call's deadline; a reader on any
// other server must keep its own.
TEST(CupsRelay, OnlyARelayOfThisProcessBoundsTheConnection) {
    char folder[] = "/tmp/memorato-relayed-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::filesystem::path other = std::filesystem::path(folder) / "cups";
    setenv("CUPS_SERVER", other.c_str(), 1);
    {
        platform::CupsRelay relay;
        ASSERT_TRUE(relay.ok());
        std::string relayAddress;
        std::thread([&] {
            relay.serveThisThread();
            relayAddress = cupsServer();
        }).join();
        testing_support::BadServer plain(other, testing_support::BadServer::Kind::Late);

        const int toRelay = testing_support::connectTo(relayAddress);
        const int toPlain = testing_support::connectTo(other);
        int pair[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
        ASSERT_GE(toRelay, 0);
        ASSERT_GE(toPlain, 0);
        EXPECT_TRUE(platform::servedByRelay(toRelay));
        EXPECT_FALSE(platform::servedByRelay(toPlain));
        EXPECT_FALSE(platform::servedByRelay(pair[0]));
        for (int fd : {toRelay, toPlain, pair[0], pair[1]}) close(fd);
    }
    unsetenv("CUPS_SERVER");
    std::filesystem::remove_all(folder);
}

struct SizeRow {
    const char* name;
    const char* media;
    std::optional<std::pair<int, int>> size;  // hundredths of a millimetre
};

class MediaSize : public ::testing::TestWithParam<SizeRow> {};

TEST_P(MediaSize, InHundredthsOfAMillimetre) {
    EXPECT_EQ(pagicups::mediaSize(GetParam().media), GetParam().size);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, MediaSize,
    ::testing::Values(SizeRow{"pwg_a4", "iso_a4_210x297mm", std::pair{21000, 29700}},
                      SizeRow{"ppd_letter", "Letter", std::pair{21590, 27940}},
                      SizeRow{"custom_mm", "Custom.100x150mm", std::pair{10000, 15000}},
                      SizeRow{"custom_decimal", "Custom.105.5x297mm", std::pair{10550, 29700}},
                      SizeRow{"custom_inches", "Custom.4x6in", std::pair{10160, 15240}},
                      SizeRow{"custom_points", "Custom.288x432", std::pair{10160, 15240}},
                      SizeRow{"custom_without_length", "Custom.100mm", std::nullopt},
                      SizeRow{"custom_zero", "Custom.0x150mm", std::nullopt},
                      SizeRow{"unknown", "Serviette", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

struct PaperRow {
    const char* name;
    int width, length;  // tenths of a millimetre
    int16_t code;
};

class PaperCode : public ::testing::TestWithParam<PaperRow> {};

TEST_P(PaperCode, NearestCommonSizeOrTheUsersOwn) {
    EXPECT_EQ(pagicups::paperCode(GetParam().width, GetParam().length), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(Rows, PaperCode,
                         ::testing::Values(PaperRow{"a4", 2100, 2970, 9},
                                           PaperRow{"a4_within_a_millimetre", 2110, 2960, 9},
                                           PaperRow{"a4_beyond_a_millimetre", 2111, 2970, 256},
                                           PaperRow{"letter", 2159, 2794, 1},
                                           PaperRow{"a4_landscape_is_no_a4", 2970, 2100, 256},
                                           PaperRow{"a6", 1050, 1480, 70}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ResolutionRow {
    const char* name;
    const char* text;
    std::optional<std::pair<int, int>> dpi;
};

class Resolution : public ::testing::TestWithParam<ResolutionRow> {};

TEST_P(Resolution, InDotsPerInch) {
    EXPECT_EQ(pagicups::parseResolution(GetParam().text), GetParam().dpi);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Resolution,
    ::testing::Values(ResolutionRow{"square", "600dpi", std::pair{600, 600}},
                      ResolutionRow{"two_axes", "1200x600dpi", std::pair{1200, 600}},
                      ResolutionRow{"per_centimetre", "118dpcm", std::pair{300, 300}},
                      ResolutionRow{"no_unit", "600", std::nullopt},
                      ResolutionRow{"other_unit", "600dpm", std::nullopt},
                      ResolutionRow{"zero", "0dpi", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

struct WordRow {
    const char* name;
    const char* text;
    bool monochrome;
    int16_t quality;
};

class ColourAndQuality : public ::testing::TestWithParam<WordRow> {};

TEST_P(ColourAndQuality, KeywordsOfIppAndPpd) {
    EXPECT_EQ(pagicups::monochrome(GetParam().text), GetParam().monochrome);
    EXPECT_EQ(pagicups::qualityCode(GetParam().text), GetParam().quality);
}

INSTANTIATE_TEST_SUITE_P(Rows, ColourAndQuality,
                         ::testing::Values(WordRow{"ipp_monochrome", "monochrome", true, -3},
                                           WordRow{"ppd_gray", "Gray", true, -3},
                                           WordRow{"ppd_kgray", "KGray", true, -3},
                                           WordRow{"colour", "color", false, -3},
                                           WordRow{"ppd_rgb", "RGB", false, -3},
                                           WordRow{"draft_enum", "3", false, -1},
                                           WordRow{"draft_keyword", "draft", false, -1},
                                           WordRow{"high_enum", "5", false, -4},
                                           WordRow{"normal_enum", "4", false, -3}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
