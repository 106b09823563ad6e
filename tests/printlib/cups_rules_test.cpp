// The CUPS client's and the CUPS driver's own rules, without a server: how a server name
// splits into host and port, which queue names a printer description can carry, and how each
// device-mode field's value becomes a CUPS keyword and back.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/printer/cups.h"
#include "platform/printer/cups_relay.h"
#include "printlib/cupsdriver/rules.h"
#include "stalled_server.h"

namespace {

// Pins the conversion rules down as tables: a row holds a case's name, the input and the expected
// result, a parameterised test passes the input to the function and compares, and the closing
// lambda makes the row's name part of the test's name. Names must therefore be unique within a
// table and hold only letters, digits and underscores. Several tables run a conversion there and
// back, which shows where a value is lost on the way. Two tests use real sockets instead; both set
// CUPS_SERVER for the whole process, work in a temporary folder and undo both at the end.
struct ServerRow {
    const char* name;
    const char* named;
    const char* host;
    int port;
};

class ServerName : public ::testing::TestWithParam<ServerRow> {};

TEST_P(ServerName, SplitsIntoHostAndPort) {
    // The second argument is the port to fall back on: "drucker" comes back with 631,
    // "drucker:8631" with 8631.
    const auto [host, port] = platform::splitServer(GetParam().named, 631);
    EXPECT_EQ(host, GetParam().host);
    EXPECT_EQ(port, GetParam().port);
}

// A colon splits the name only where a usable port follows. "drucker:70000" lies above 65535 and
// stays whole as the host, as do "drucker:ipp" and "drucker:". A path keeps its colon, and
// "fe80::1" is not read as host "fe80:" with port 1; a v6 address needs brackets to carry a port.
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

// The library's list reads "Buero on CUPS:;Labor on CUPS:", so a name that itself holds ";" or "
// on " could not be told from the text around it.
TEST_P(QueueName, ListableOnlyWhereADescriptionCanCarryIt) {
    EXPECT_EQ(platform::listableQueueName(GetParam().queue), GetParam().listable);
}

// Blanks inside a name are fine, and so are the bytes of UTF-8 above 0x7f, as in the two that make
// up the u umlaut. Control characters such as the tab, and 0x7f itself, are refused, as is the
// empty name.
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
    // mkdtemp writes the folder's real name over the six X, so this has to be a writable array and
    // not a pointer to a literal.
    char folder[] = "/tmp/memorato-late-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::filesystem::path socket = std::filesystem::path(folder) / "late.sock";
    {
        // The server must exist before the session asks it, and the block ends it before its
        // folder is removed.
        testing_support::BadServer late(socket, testing_support::BadServer::Kind::Late);
        setenv("CUPS_SERVER", socket.c_str(), 1);
        // libcups reads CUPS_SERVER once per thread: a thread of our own sees it.
        std::thread([] {
            platform::CupsSession session;
            // The session starts out good, so the failure seen below comes from the question and
            // not from opening it. A failed ASSERT in here leaves only the lambda; the test itself
            // goes on to the clean-up.
            ASSERT_TRUE(session.ok());
            // The late answer is complete, yet its content is dropped: the caller gets no list at
            // all, which differs from a list without entries.
            EXPECT_EQ(session.queues(), std::nullopt);
            EXPECT_FALSE(session.ok());
            EXPECT_EQ(session.defaultQueue(), "");
        }).join();
        // The variable belongs to the process, so later tests would otherwise be sent to a socket
        // that no longer exists.
        unsetenv("CUPS_SERVER");
    }
    std::filesystem::remove_all(folder);
}

// Only a relay of this very process ends a connection at the call's deadline; a reader on any
// other server must keep its own.
TEST(CupsRelay, OnlyARelayOfThisProcessBoundsTheConnection) {
    char folder[] = "/tmp/memorato-relayed-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    // The relay and the plain server get different addresses, so the checks below can tell a
    // connection to one from a connection to the other within the same process.
    const std::filesystem::path other = std::filesystem::path(folder) / "cups";
    setenv("CUPS_SERVER", other.c_str(), 1);
    {
        platform::CupsRelay relay;
        ASSERT_TRUE(relay.ok());
        std::string relayAddress;
        // serveThisThread changes the server of the calling thread only, and cupsServer() reports
        // that thread's server. The address is therefore read in the same thread and copied into a
        // string that outlives it.
        std::thread([&] {
            relay.serveThisThread();
            relayAddress = cupsServer();
        }).join();
        testing_support::BadServer plain(other, testing_support::BadServer::Kind::Late);

        const int toRelay = testing_support::connectTo(relayAddress);
        const int toPlain = testing_support::connectTo(other);
        // A connected pair of Unix sockets without any address: a descriptor that leads to no
        // server must not count as relayed either.
        int pair[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
        ASSERT_GE(toRelay, 0);
        ASSERT_GE(toPlain, 0);
        // The judgement is made from the client's end of the connection, with nothing sent on it
        // yet.
        EXPECT_TRUE(platform::servedByRelay(toRelay));
        EXPECT_FALSE(platform::servedByRelay(toPlain));
        EXPECT_FALSE(platform::servedByRelay(pair[0]));
        for (int fd : {toRelay, toPlain, pair[0], pair[1]}) close(fd);
    }
    unsetenv("CUPS_SERVER");
    std::filesystem::remove_all(folder);
}

// An empty size marks a name from which no usable size can be told, so a caller can tell it from a
// real measurement.
struct SizeRow {
    const char* name;
    const char* media;
    std::optional<std::pair<int, int>> size;  // hundredths of a millimetre
};

class MediaSize : public ::testing::TestWithParam<SizeRow> {};

TEST_P(MediaSize, InHundredthsOfAMillimetre) {
    EXPECT_EQ(pagicups::mediaSize(GetParam().media), GetParam().size);
}

// Inches count 2540 each: 4x6in gives 10160 by 15240. A custom size without a unit is in points,
// 72 to the inch, so 288x432 is the same paper. Custom names need both sides, and neither may be
// zero.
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

// Takes tenths of a millimetre where mediaSize gives hundredths: A4 is 2100 by 2970 here and 21000
// by 29700 there.
TEST_P(PaperCode, NearestCommonSizeOrTheUsersOwn) {
    EXPECT_EQ(pagicups::paperCode(GetParam().width, GetParam().length), GetParam().code);
}

// Each side may be off by 10 tenths, the limit included: 2110 by 2960 is still A4, 2111 is one too
// many and gives 256, the code for a size of the user's own. Width and length are not swapped to
// find a match, so A4 lying on its side is 256 too.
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

// Both functions get the same text, so each colour word also shows that qualityCode falls back to
// -3 for a word it does not know, and each quality word that monochrome does not take it for grey.
TEST_P(ColourAndQuality, KeywordsOfIppAndPpd) {
    EXPECT_EQ(pagicups::monochrome(GetParam().text), GetParam().monochrome);
    EXPECT_EQ(pagicups::qualityCode(GetParam().text), GetParam().quality);
}

// Colour words come in the spelling of IPP and of PPDs. Quality comes as the IPP numbers 3, 4 and
// 5 or as a keyword; "3" and "draft" must give the same code.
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

// The order matters: a tray without a common bin number gets 256 plus its index, so "tray-7" at
// index 3 is 259 and "roll-2" at index 4 is 260. An entry put in before them changes the numbers
// expected below.
const std::vector<std::string> kTrays = {"auto", "main", "manual", "tray-7", "roll-2"};

struct TrayRow {
    const char* name;
    const char* keyword;
    int16_t bin;
    const char* storedAs;  // what the bin is stored as on the queue of kTrays
};

class Tray : public ::testing::TestWithParam<TrayRow> {};

// The second check starts from the row's bin, not from its keyword, so the two need not lead back
// to the start: "envelope" reads as 5, but 5 is stored as nothing on this queue.
TEST_P(Tray, BinOfTheKeywordAndKeywordOfTheBin) {
    EXPECT_EQ(pagicups::sourceBin(kTrays, GetParam().keyword), GetParam().bin);
    EXPECT_EQ(pagicups::sourceKeyword(kTrays, GetParam().bin), GetParam().storedAs);
}

// An unknown keyword reads as automatic, bin 7, and would therefore be stored as "auto". A common
// bin is stored only if its keyword is among the queue's trays.
INSTANTIATE_TEST_SUITE_P(
    Rows, Tray,
    ::testing::Values(TrayRow{"automatic", "auto", 7, "auto"}, TrayRow{"main", "main", 1, "main"},
                      TrayRow{"manual", "manual", 4, "manual"},
                      TrayRow{"tray_of_its_own", "tray-7", 259, "tray-7"},
                      TrayRow{"last_of_its_own", "roll-2", 260, "roll-2"},
                      // A common tray the queue does not offer: its bin, stored as nothing.
                      TrayRow{"common_not_offered", "envelope", 5, ""},
                      TrayRow{"unknown_reads_automatic", "schublade", 7, "auto"}),
    [](const auto& info) { return std::string(info.param.name); });

// The table's tests run under the name Rows/Tray, so this plain test can share the suite name; a
// filter on Tray.* finds only this one.
TEST(Tray, BinsBeyondTheOfferedTraysAreStoredAsNothing) {
    // 261 would be index 5, one past the last of the five trays. 255 lies just below the first
    // number a queue's own tray can have.
    EXPECT_EQ(pagicups::sourceKeyword(kTrays, 261), "");
    EXPECT_EQ(pagicups::sourceKeyword(kTrays, 255), "");
    // Even the automatic bin needs a tray to stand for: without any offered, there is no keyword
    // to store.
    EXPECT_EQ(pagicups::sourceKeyword({}, 7), "");
}

struct PpdDefaultRow {
    const char* name;
    const char* ppd;
    const char* choice;
};

class PpdDefault : public ::testing::TestWithParam<PpdDefaultRow> {};

// The option is passed without the "*Default" that precedes it in the file. An empty result means
// either no such line or a line without a value.
TEST_P(PpdDefault, ChoiceTheLineMarks) {
    EXPECT_EQ(pagicups::ppdDefault(GetParam().ppd, "InputSlot"), GetParam().choice);
}

// The key must open its line and end at the colon, which rules out "InputSlotX" and the "*%"
// comment. Blanks, tabs and the carriage return round the value are cut off. The first matching
// line decides even if it is empty: the later "Main" in that row is not taken.
INSTANTIATE_TEST_SUITE_P(
    Rows, PpdDefault,
    ::testing::Values(
        PpdDefaultRow{"among_lines", "*PPD-Adobe: \"4.3\"\n*DefaultInputSlot: Main\n*End\n",
                      "Main"},
        PpdDefaultRow{"crlf_and_blanks",
                      "*DefaultColorModel: RGB\r\n*DefaultInputSlot:  Tray1  \r\n", "Tray1"},
        PpdDefaultRow{"first_line_no_newline", "*DefaultInputSlot: Auto", "Auto"},
        PpdDefaultRow{"tab_after_colon", "*DefaultInputSlot:\tManual\n", "Manual"},
        PpdDefaultRow{"longer_option_name", "*DefaultInputSlotX: Main\n", ""},
        PpdDefaultRow{"comment", "*%DefaultInputSlot: Main\n", ""},
        PpdDefaultRow{"not_at_line_start", "x*DefaultInputSlot: Main\n", ""},
        PpdDefaultRow{"empty_value", "*DefaultInputSlot:\n*DefaultInputSlot: Main\n", ""},
        PpdDefaultRow{"none", "*DefaultPageSize: A4\n", ""}, PpdDefaultRow{"empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct PpdTrayRow {
    const char* name;
    const char* choice;
    const char* keyword;
};

class PpdTray : public ::testing::TestWithParam<PpdTrayRow> {};

// PPD choices and the server's keywords spell the same tray differently; the offered tray that
// matches is returned in its own spelling.
TEST_P(PpdTray, KeywordTheServerGivesTheChoice) {
    EXPECT_EQ(pagicups::trayOfPpdChoice(kTrays, GetParam().choice), GetParam().keyword);
}

// Case, dashes and underscores do not count in the comparison: "Tray7" finds "tray-7" and "Roll_2"
// finds "roll-2". A choice with no match still gives a keyword, its own text in lower case, so the
// result need not be one of kTrays.
INSTANTIATE_TEST_SUITE_P(Rows, PpdTray,
                         ::testing::Values(PpdTrayRow{"capitalised", "Main", "main"},
                                           PpdTrayRow{"without_dash", "Tray7", "tray-7"},
                                           PpdTrayRow{"underscore", "Roll_2", "roll-2"},
                                           PpdTrayRow{"same", "manual", "manual"},
                                           PpdTrayRow{"not_offered", "Upper", "upper"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The last two entries are no papers but the limits for custom sizes. In the tenths used below
// they allow widths from 762 to 3048 and lengths from 1270 to 4318.
const std::vector<std::string> kMedia = {"iso_a4_210x297mm", "na_letter_8.5x11in",
                                         "custom_min_76.2x127mm", "custom_max_304.8x431.8mm"};

struct MediaRow {
    const char* name;
    int16_t code;
    int width, length;  // tenths of a millimetre
    const char* media;
};

class MediaName : public ::testing::TestWithParam<MediaRow> {};

// The dimensions count only with code 256. Any other code in the table is looked up by itself, so
// 9 finds A4 although width and length are zero.
TEST_P(MediaName, OfferedSizeOrCustomSizeWithinTheRange) {
    const MediaRow& row = GetParam();
    EXPECT_EQ(pagicups::mediaName(kMedia, row.code, row.width, row.length), row.media);
}

// An own size within a millimetre of an offered one takes the offered name: 2105 by 2965 is 5
// tenths off A4 on each side. The limits are inclusive, so width 3048 is taken while 3049 and 761
// are not, and length 4319 is one too long. An empty name means nothing can be stored; code 99
// gets it despite A4's dimensions.
INSTANTIATE_TEST_SUITE_P(
    Rows, MediaName,
    ::testing::Values(MediaRow{"a4_code", 9, 0, 0, "iso_a4_210x297mm"},
                      MediaRow{"letter_code", 1, 0, 0, "na_letter_8.5x11in"},
                      MediaRow{"code_not_offered_is_no_custom_size", 11, 0, 0, ""},
                      MediaRow{"unknown_code", 99, 2100, 2970, ""},
                      MediaRow{"own_size_of_an_offered_one", 256, 2105, 2965, "iso_a4_210x297mm"},
                      MediaRow{"own_size", 256, 1000, 1500, "Custom.100x150mm"},
                      MediaRow{"own_size_in_tenths", 256, 1055, 2970, "Custom.105.5x297mm"},
                      MediaRow{"widest_taken", 256, 3048, 2970, "Custom.304.8x297mm"},
                      MediaRow{"wider_than_taken", 256, 3049, 2970, ""},
                      MediaRow{"narrower_than_taken", 256, 761, 2970, ""},
                      MediaRow{"longer_than_taken", 256, 2100, 4319, ""},
                      MediaRow{"no_length", 256, 2100, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The same 1000 by 1500 gives "Custom.100x150mm" with kMedia; without the two limit entries no
// custom size is made up.
TEST(MediaName, NoCustomSizeOnAQueueWithoutARange) {
    EXPECT_EQ(pagicups::mediaName({"iso_a4_210x297mm"}, 256, 1000, 1500), "");
}

struct ChoiceRow {
    const char* name;
    int x, y;
    // True if x is the axis that must be met exactly and y may move to the nearest offered value;
    // false the other way round.
    bool keepX;
    const char* resolution;
};

class ResolutionChoice : public ::testing::TestWithParam<ChoiceRow> {};

// The offered pairs are not every combination of their numbers: 1200 exists only as x, and only
// together with y 600.
TEST_P(ResolutionChoice, OfferedPairKeepingTheChangedAxis) {
    const std::vector<std::pair<int, int>> offered = {{300, 300}, {600, 600}, {1200, 600}};
    const ChoiceRow& row = GetParam();
    EXPECT_EQ(pagicups::resolutionName(offered, row.x, row.y, row.keepX), row.resolution);
}

// With y kept at 600, both 600 and 1200 are open for x: 1000 is 400 from the one and 200 from the
// other and becomes 1200, while 500 becomes 600. If the kept axis has no offered match, the result
// is empty, even where the other axis would fit. Equal axes are written once, as "600dpi".
INSTANTIATE_TEST_SUITE_P(
    Rows, ResolutionChoice,
    ::testing::Values(ChoiceRow{"square", 600, 600, true, "600dpi"},
                      ChoiceRow{"two_axes", 1200, 600, true, "1200x600dpi"},
                      ChoiceRow{"x_kept_y_nearest", 1200, 300, true, "1200x600dpi"},
                      ChoiceRow{"y_kept_x_nearest", 1000, 600, false, "1200x600dpi"},
                      ChoiceRow{"y_kept_square_nearest", 500, 600, false, "600dpi"},
                      ChoiceRow{"x_not_offered", 2400, 600, true, ""},
                      ChoiceRow{"y_not_offered", 600, 1200, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct SidesRow {
    const char* name;
    const char* sides;
    int16_t code;
    const char* storedAs;
};

class Sides : public ::testing::TestWithParam<SidesRow> {};

TEST_P(Sides, CodeOfTheKeywordAndKeywordOfTheCode) {
    EXPECT_EQ(pagicups::duplexCode(GetParam().sides), GetParam().code);
    // Compares the characters: sidesKeyword returns a C string, and EXPECT_EQ would compare the
    // two addresses.
    EXPECT_STREQ(pagicups::sidesKeyword(GetParam().code), GetParam().storedAs);
}

// An unknown word reads as 1, one-sided, so it comes back as "one-sided" when stored again and not
// as the word it was.
INSTANTIATE_TEST_SUITE_P(
    Rows, Sides,
    ::testing::Values(SidesRow{"one_sided", "one-sided", 1, "one-sided"},
                      SidesRow{"long_edge", "two-sided-long-edge", 2, "two-sided-long-edge"},
                      SidesRow{"short_edge", "two-sided-short-edge", 3, "two-sided-short-edge"},
                      SidesRow{"unknown_is_one_sided", "beidseitig", 1, "one-sided"}),
    [](const auto& info) { return std::string(info.param.name); });

// In a PPD the choice names the tumble, not the edge: pages that do not tumble are bound on the
// long edge, tumbled ones on the short edge.
TEST(Sides, PpdDuplexChoicesAsSides) {
    EXPECT_STREQ(pagicups::sidesOfPpdDuplex("DuplexNoTumble"), "two-sided-long-edge");
    EXPECT_STREQ(pagicups::sidesOfPpdDuplex("DuplexTumble"), "two-sided-short-edge");
    EXPECT_STREQ(pagicups::sidesOfPpdDuplex("None"), "one-sided");
}

struct QualityRow {
    const char* name;
    int16_t code;
    const char* storedAs;
    int16_t readBack;
};

class Quality : public ::testing::TestWithParam<QualityRow> {};

// What a quality code is stored as, and what that reads back as: IPP has three qualities.
TEST_P(Quality, StoredAndReadBack) {
    EXPECT_STREQ(pagicups::qualityKeyword(GetParam().code), GetParam().storedAs);
    // Feeds the stored keyword straight back in, so the row's last value is what a caller sees
    // after storing its code.
    EXPECT_EQ(pagicups::qualityCode(pagicups::qualityKeyword(GetParam().code)),
              GetParam().readBack);
}

// Only -2 changes on the way: it is stored as "4", the same as -3, and "4" reads back as -3. The
// other three codes survive.
INSTANTIATE_TEST_SUITE_P(Rows, Quality,
                         ::testing::Values(QualityRow{"draft", -1, "3", -1},
                                           QualityRow{"low_is_normal", -2, "4", -3},
                                           QualityRow{"medium", -3, "4", -3},
                                           QualityRow{"high", -4, "5", -4}),
                         [](const auto& info) { return std::string(info.param.name); });

struct OrientationRow {
    const char* name;
    const char* text;
    bool landscape;
};

class Orientation : public ::testing::TestWithParam<OrientationRow> {};

TEST_P(Orientation, LandscapeInEveryFormCupsKeepsIt) {
    EXPECT_EQ(pagicups::landscape(GetParam().text), GetParam().landscape);
}

// The numbers are no simple scale: 4 and 5 are landscape, 3 and 6 on either side of them are
// portrait. Both reversed forms count like their plain ones, and empty text means portrait.
INSTANTIATE_TEST_SUITE_P(Rows, Orientation,
                         ::testing::Values(OrientationRow{"portrait_enum", "3", false},
                                           OrientationRow{"landscape_enum", "4", true},
                                           OrientationRow{"reverse_landscape_enum", "5", true},
                                           OrientationRow{"reverse_portrait_enum", "6", false},
                                           OrientationRow{"landscape_keyword", "landscape", true},
                                           OrientationRow{"reverse_landscape_keyword",
                                                          "reverse-landscape", true},
                                           OrientationRow{"empty", "", false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct MillimetreRow {
    const char* name;
    int tenths;
    const char* text;
};

class Millimetres : public ::testing::TestWithParam<MillimetreRow> {};

// The custom size a record's tenths of a millimetre are stored as reads back as the same size.
TEST_P(Millimetres, WrittenAndReadBackInCustomSizes) {
    EXPECT_EQ(pagicups::millimetres(GetParam().tenths), GetParam().text);
    const std::string name = "Custom." + pagicups::millimetres(GetParam().tenths) + "x297mm";
    // Tenths times ten are the hundredths customSize returns: 1055 is written "105.5" and read
    // back as 10550. The inner parentheses are needed because the macro would otherwise split its
    // arguments at the comma within the braces.
    EXPECT_EQ(pagicups::customSize(name), (std::pair{GetParam().tenths * 10, 29700}));
}

// A whole millimetre is written without a decimal part, and a size below one keeps its leading
// zero. 32767 is the largest value a 16-bit field can hold; its 327670 hundredths no longer fit
// one, so the sizes read back are plain ints.
INSTANTIATE_TEST_SUITE_P(Rows, Millimetres,
                         ::testing::Values(MillimetreRow{"whole", 1000, "100"},
                                           MillimetreRow{"tenth", 1055, "105.5"},
                                           MillimetreRow{"below_one", 5, "0.5"},
                                           MillimetreRow{"widest_word", 32767, "3276.7"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
