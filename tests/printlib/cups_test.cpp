// The CUPS queues as printers of the library, against a private cupsd of the test's own.
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <future>
#include <string>

#include "cups_fixture.h"
#include "session_bus.h"

namespace {

using pagino_test::CupsQueues;
using pagino_test::PaginoTest;

// The whole joined list is compared, so an extra, missing or reordered printer fails the test as
// surely as a wrong port.
TEST_F(CupsQueues, EveryQueueIsAPrinterOnPortCups) {
    EXPECT_EQ(prtrs(), "Buero on CUPS:;Labor on CUPS:");
}

TEST_F(CupsQueues, WinIniPrintersComeFirstAndStayAsTheyAre) {
    // Laser names two ports and so gives two entries, while Aus, whose port is None, gives no
    // entry at all. The CUPS queues follow after these.
    writeWinIni("[devices]\r\nLaser=PAGIREF,LPT1:,LPT2:\r\nAus=PAGIREF,None\r\n");
    EXPECT_EQ(prtrs(), "Laser on LPT1:;Laser on LPT2:;Buero on CUPS:;Labor on CUPS:");
}

TEST_F(CupsQueues, DefaultPrinterIsTheUsersCupsDefault) {
    EXPECT_EQ(getprtr(), "Buero on CUPS:");
    EXPECT_EQ(getport(), "CUPS:");
    // The default is changed behind the library's back, with no DEFPRTR in between. The next
    // answer can only be right if the library asks CUPS again instead of keeping its first one.
    ASSERT_EQ(cups.run({"lpoptions", "-d", "Labor"}), 0);
    EXPECT_EQ(getprtr(), "Labor on CUPS:");
}

TEST_F(CupsQueues, WinIniDefaultWinsUntilACupsQueueIsMadeTheDefault) {
    // The device entry names a driver other than PAGICUPS, so it stands as written, even though
    // CUPS has a default of its own.
    writeWinIni("[windows]\r\ndevice=Laser,PAGIREF,LPT1:\r\n[devices]\r\nLaser=PAGIREF,LPT1:\r\n");
    EXPECT_EQ(getprtr(), "Laser on LPT1:");

    char previous[256];
    ASSERT_EQ(lib.DEFPRTR("Labor on CUPS:", previous), 0);
    EXPECT_STREQ(previous, "Laser on LPT1:");
    // The driver name PAGICUPS in the entry is what ties the default to CUPS. With it, the queue
    // name stored here no longer decides the answer alone, as the next steps show.
    EXPECT_NE(readWinIni().find("device=Labor,PAGICUPS,CUPS:\r\n"), std::string::npos);
    EXPECT_EQ(getprtr(), "Labor on CUPS:");
    // From now on the entry follows whatever CUPS names the default.
    ASSERT_EQ(cups.run({"lpoptions", "-d", "Buero"}), 0);
    EXPECT_EQ(getprtr(), "Buero on CUPS:");

    // Choosing a WIN.INI printer ends the following. The previous default comes back as Buero, the
    // queue CUPS named last, not as Labor, which DEFPRTR had stored.
    ASSERT_EQ(lib.DEFPRTR("Laser on LPT1:", previous), 0);
    EXPECT_STREQ(previous, "Buero on CUPS:");
    EXPECT_EQ(getprtr(), "Laser on LPT1:");
}

TEST_F(CupsQueues, DefprtrMakesTheQueueTheDefaultEveryCupsClientSees) {
    pagino_test::SessionBus bus;
    ASSERT_FALSE(bus.address().empty());
    setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), 1);
    // The subscriber has to be connected before DEFPRTR runs, or the messages could be sent before
    // there is a listener.
    pagino_test::Subscriber subscriber(bus.address());
    ASSERT_TRUE(subscriber.connected());

    char previous[256];
    ASSERT_EQ(lib.DEFPRTR("Labor on CUPS:", previous), 0);
    EXPECT_STREQ(previous, "Buero on CUPS:");
    EXPECT_NE(cups.output({"lpstat", "-d"}).find("destination: Labor"), std::string::npos);
    // The server's own default is unchanged: the choice is the user's.
    EXPECT_EQ(getprtr(), "Labor on CUPS:");

    // Order and payload both count: the first message carries the default being replaced, Buero
    // and not Labor, and the second the name of the WIN.INI section that holds the device entry.
    const auto got = subscriber.receive(2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].message, 0x001B);
    EXPECT_EQ(got[0].bytes, "Buero");
    EXPECT_EQ(got[1].message, 0x001A);
    EXPECT_EQ(got[1].bytes, "windows");
    // The environment belongs to the process, and the bus ends with this test, so its address must
    // not stay behind for later ones.
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

TEST_F(CupsQueues, UnknownQueueIsNotInstalled) {
    char previous[256];
    // A refusal still fills in the previous default, but leaves both the user's CUPS default and
    // WIN.INI as they were; the file is not even created.
    EXPECT_EQ(lib.DEFPRTR("Nirgends on CUPS:", previous), 998);
    EXPECT_STREQ(previous, "Buero on CUPS:");
    EXPECT_NE(cups.output({"lpstat", "-d"}).find("destination: Buero"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(winIni()));
}

TEST_F(CupsQueues, LandscapeBecomesTheUsersOptionOfTheQueue) {
    // Mode 0 ignores the value passed: 2 goes in, the current 1 comes out and no option appears.
    // Mode 1 stores the 2 but answers with the value from before, again 1, so only the third call
    // shows 2.
    EXPECT_EQ(lib.PAGINO(0, 0x0001, 2, 0), 1);
    EXPECT_FALSE(has(userOptions("Buero"), "orientation-requested=4"));
    EXPECT_EQ(lib.PAGINO(0, 0x0001, 2, 1), 1);
    EXPECT_TRUE(has(userOptions("Buero"), "orientation-requested=4")) << userOptions("Buero");
    EXPECT_EQ(lib.PAGINO(0, 0x0001, 0, 0), 2);
    // Either place will do, as lpoptions may lie under the home directory or in the client
    // directory of the private setup.
    EXPECT_TRUE(std::filesystem::exists(cups.home() / ".cups" / "lpoptions") ||
                std::filesystem::exists(cups.root() / "client" / "lpoptions"));
    // Settings go to the default queue alone; the other one keeps its options.
    EXPECT_FALSE(has(userOptions("Labor"), "orientation-requested=4"));
}

struct FieldRow {
    const char* name;
    int16_t selector;
    int16_t before;  // what the PPD gives
    int16_t value;
    const char* option;  // what lpoptions then shows
    int16_t after;       // what mode 0 reads back
};

class QueueField : public CupsQueues, public ::testing::WithParamInterface<FieldRow> {};

TEST_P(QueueField, ReadsThePpdAndStoresTheUsersOption) {
    const FieldRow& row = GetParam();
    // The new value is passed even when only reading. That the storing call then still answers
    // with the old value proves the read stored nothing.
    EXPECT_EQ(lib.PAGINO(0, row.selector, row.value, 0), row.before);
    EXPECT_EQ(lib.PAGINO(0, row.selector, row.value, 1), row.before);
    EXPECT_TRUE(has(userOptions("Buero"), row.option)) << userOptions("Buero");
    EXPECT_EQ(lib.PAGINO(0, row.selector, 0, 0), row.after);
}

// Lengths are in tenths of a millimetre, and CUPS writes width before length. A length of 1500
// thus becomes 210x150mm with the width kept, and a width of 1055 becomes 105.5x297mm with the
// length kept.
INSTANTIATE_TEST_SUITE_P(
    Fields, QueueField,
    ::testing::Values(
        FieldRow{"paper_size_letter", 0x0002, 9, 1, "media=na_letter_8.5x11in", 1},
        FieldRow{"paper_length_custom", 0x0004, 2970, 1500, "media=Custom.210x150mm", 1500},
        FieldRow{"paper_width_custom", 0x0008, 2100, 1055, "media=Custom.105.5x297mm", 1055},
        FieldRow{"copies", 0x0100, 1, 3, "copies=3", 3},
        FieldRow{"manual_feed", 0x0200, 7, 4, "media-source=manual", 4},
        FieldRow{"resolution", 0x0400, 600, 300, "printer-resolution=300dpi", 300},
        FieldRow{"monochrome", 0x0800, 2, 1, "print-color-mode=monochrome", 1},
        FieldRow{"long_edge_duplex", 0x1000, 1, 2, "sides=two-sided-long-edge", 2},
        FieldRow{"short_edge_duplex", 0x1000, 1, 3, "sides=two-sided-short-edge", 3}),
    [](const auto& info) { return std::string(info.param.name); });

// Setting one side must leave the other alone: the width stays at 2100, while the paper size
// changes to 256, since 210 x 150 mm is no longer the named size.
TEST_F(CupsQueues, PaperLengthTurnsThePaperIntoTheUsersOwnSize) {
    ASSERT_EQ(lib.PAGINO(0, 0x0004, 1500, 1), 2970);
    EXPECT_EQ(lib.PAGINO(0, 0x0002, 0, 0), 256);
    EXPECT_EQ(lib.PAGINO(0, 0x0008, 0, 0), 2100);
}

TEST_F(CupsQueues, FieldsTheQueueLacksAreNotSupported) {
    EXPECT_EQ(lib.PAGINO(0, 0x4000, 2, 0), 996);   // TrueType
    EXPECT_EQ(lib.PAGINO(0, 0x0010, 50, 0), 996);  // no scaling on this queue
    // The same selector that was refused for Buero works once a queue states a scaling default.
    // PAGINO acts on the default printer, hence the switch to Labor before the call. It answers
    // 90, the queue's default, and stores 50.
    ASSERT_EQ(cups.run({"lpadmin", "-p", "Labor", "-o", "scaling-default=90"}), 0);
    char previous[256];
    ASSERT_EQ(lib.DEFPRTR("Labor on CUPS:", previous), 0);
    EXPECT_EQ(lib.PAGINO(0, 0x0010, 50, 1), 90);
    EXPECT_TRUE(has(userOptions("Labor"), "scaling=50")) << userOptions("Labor");
}

// The numbers fit an A4 sheet of 595 x 842 points. 595 - 36 leaves 559 points, which are 197.2 mm
// or 4658.3 dots at 600 dpi; 842 - 72 leaves 770 points, or 271.6 mm. Fractions are dropped, not
// rounded, so 271.6 gives 271.
TEST_F(CupsQueues, CapabilitiesComeFromThePpd) {
    int16_t caps[28];
    ASSERT_EQ(lib.PRTRCAP(caps), 0);
    EXPECT_EQ(caps[2], 197);   // HORZSIZE: A4 less 2 x 18 points, in mm
    EXPECT_EQ(caps[3], 271);   // VERTSIZE: less 2 x 36 points
    EXPECT_EQ(caps[4], 4658);  // HORZRES at 600 dpi
    EXPECT_EQ(caps[6], 24);    // BITSPIXEL: a colour device in colour mode
    EXPECT_EQ(caps[23], 600);  // LOGPIXELSX
    EXPECT_EQ(caps[24], 600);  // LOGPIXELSY

    // Each store answers with the value it replaces. These are ASSERTs because the capabilities
    // checked below depend on all three having been stored.
    ASSERT_EQ(lib.PAGINO(0, 0x0400, 300, 1), 600);
    ASSERT_EQ(lib.PAGINO(0, 0x0800, 1, 1), 2);
    ASSERT_EQ(lib.PAGINO(0, 0x0001, 2, 1), 1);
    ASSERT_EQ(lib.PRTRCAP(caps), 0);
    EXPECT_EQ(caps[2], 271);  // landscape: the sides trade places
    EXPECT_EQ(caps[3], 197);
    EXPECT_EQ(caps[6], 1);
    EXPECT_EQ(caps[23], 300);
}

TEST_F(CupsQueues, DriverComesFromBesideTheLibrary) {
    // With SYSTEM empty the driver cannot have been taken from there, and an answer of 1 instead
    // of 999 shows that it was found all the same.
    EXPECT_TRUE(std::filesystem::is_empty(home.windows() / "SYSTEM"));
    EXPECT_EQ(lib.PAGINO(0, 0x0001, 0, 0), 1);
}

TEST_F(CupsQueues, DeletedQueueMeansNoDriverForIt) {
    // An entry with PAGICUPS follows the CUPS default only while there is one. With both queues
    // gone the entry's own text is the answer, yet the driver calls fail, each with its own code.
    writeWinIni("[windows]\r\ndevice=Weg,PAGICUPS,CUPS:\r\n");
    ASSERT_EQ(cups.run({"lpadmin", "-x", "Buero"}), 0);
    ASSERT_EQ(cups.run({"lpadmin", "-x", "Labor"}), 0);
    EXPECT_EQ(getprtr(), "Weg on CUPS:");  // no queue left to follow
    EXPECT_EQ(lib.PAGINO(0, 0x0001, 2, 1), 999);
    int16_t caps[28] = {};
    EXPECT_EQ(lib.PRTRCAP(caps), 996);
}

// A call that has to give up on the server: it must come back, with WIN.INI's answers.
template <typename Call>
void comesBack(Call call, const char* what) {
    // The async policy forces a separate thread. A deferred call would not start until asked for
    // its result, and wait_for could then never report it ready.
    auto result = std::async(std::launch::async, call);
    ASSERT_EQ(result.wait_for(std::chrono::seconds(30)), std::future_status::ready) << what;
    // Passes on an exception thrown inside the call, which would otherwise be lost with the
    // future.
    result.get();
}

TEST_F(CupsQueues, ServerThatStopsAnsweringCostsABoundedTime) {
    writeWinIni("[windows]\r\ndevice=Laser,PAGIREF,LPT1:\r\n[devices]\r\nLaser=PAGIREF,LPT1:\r\n");
    cups.freeze();
    comesBack([&] { EXPECT_EQ(prtrs(), "Laser on LPT1:"); }, "PRTRS");
    comesBack([&] { EXPECT_EQ(getprtr(), "Laser on LPT1:"); }, "GETPRTR");
    char previous[256];
    // 997 stands apart from the 998 for a queue that is not there: a frozen server has not said
    // whether Buero exists.
    comesBack([&] { EXPECT_EQ(lib.DEFPRTR("Buero on CUPS:", previous), 997); }, "DEFPRTR");
    // The last read runs without a time limit, so the server is thawed first. It shows that the
    // failed DEFPRTR left the default alone.
    cups.thaw();
    EXPECT_EQ(getprtr(), "Laser on LPT1:");
}

// A socket that takes connections and never says a word.
class SilentServer {
  public:
    // Nothing ever calls accept. The kernel completes connections for a listening socket by
    // itself, so a client connects, sends its request and then waits for an answer that does not
    // come. This differs from a missing server, where connecting already fails.
    explicit SilentServer(const std::filesystem::path& path) {
        fd_ = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
        bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(fd_, 16);
    }
    ~SilentServer() { close(fd_); }

  private:
    int fd_ = -1;
};

TEST_F(PaginoTest, SilentServerCostsABoundedTime) {
    const auto socket = home.root() / "silent.sock";
    SilentServer silent(socket);
    // libcups takes a value that begins with a slash as the path of a local socket.
    setenv("CUPS_SERVER", socket.c_str(), 1);
    writeWinIni("[windows]\r\ndevice=Buero,PAGICUPS,CUPS:\r\n");
    // The entry names a CUPS queue the server cannot confirm, so its text is given unchanged.
    // Settings and capabilities have no such fallback and report failure.
    comesBack([&] { EXPECT_EQ(getprtr(), "Buero on CUPS:"); }, "GETPRTR");
    comesBack([&] { EXPECT_EQ(lib.PAGINO(0, 0x0001, 2, 1), 999); }, "PAGINO");
    int16_t caps[28] = {};
    comesBack([&] { EXPECT_EQ(lib.PRTRCAP(caps), 996); }, "PRTRCAP");
}

TEST_F(PaginoTest, NoServerLeavesWinIniAlone) {
    writeWinIni("[windows]\r\ndevice=Laser,PAGIREF,LPT1:\r\n[devices]\r\nLaser=PAGIREF,LPT1:\r\n");
    char list[256];
    // The result is the length of the list without its terminating null: "Laser on LPT1:" has 14
    // characters.
    EXPECT_EQ(lib.PRTRS(list), 14);
    EXPECT_STREQ(list, "Laser on LPT1:");
    char previous[256];
    // With no server to reach, the queue counts as not installed, 998, and not as undecided, 997,
    // which a frozen server gives.
    EXPECT_EQ(lib.DEFPRTR("Buero on CUPS:", previous), 998);
    EXPECT_EQ(getprtr(), "Laser on LPT1:");
}

}  // namespace
