// The change messages, received by a subscriber on a private session bus.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>
#include <vector>

#include "pagino_fixture.h"
#include "session_bus.h"

namespace {

using pagino_test::Broadcast;
using pagino_test::PaginoTest;
using pagino_test::SessionBus;
using pagino_test::Subscriber;

// Two printers, with "Grün" as the default. Its ü is the single byte FC here and C3 BC in UTF-8,
// which lets the tests tell a message's raw bytes from its text.
constexpr const char* kIni =
    "[windows]\r\ndevice=Gr\xFC"
    "n,PAGIREF,LPT1:\r\n"
    "[devices]\r\nGr\xFC"
    "n=PAGIREF,LPT1:\r\nBlau=PAGIREF,LPT2:\r\n";

class Messages : public PaginoTest {
  protected:
    void SetUp() override {
        PaginoTest::SetUp();
        ASSERT_FALSE(bus.address().empty()) << "dbus-daemon did not start";
        // Set before any library call, so that the messages go to this private bus and not to the
        // one of the user's session.
        setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), 1);
        ASSERT_TRUE(subscriber.connected());
        installDriver(PAGIREF_DRIVER, "PAGIREF.DRV");
        writeWinIni(kIni);
    }
    void TearDown() override { unsetenv("DBUS_SESSION_BUS_ADDRESS"); }

    // `changed`: the lParam of WM_WININICHANGE, in its Windows-1252 bytes.
    static void expectChange(const std::vector<Broadcast>& got, const std::string& device,
                             const std::string& changed) {
        // A failed ASSERT leaves only this helper, not the test that called it. Tests that index
        // the messages afterwards therefore check the size again themselves.
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got[0].message, 0x001B);
        EXPECT_EQ(got[0].wParam, 0);
        EXPECT_EQ(got[0].bytes, device);
        EXPECT_EQ(got[1].message, 0x001A);
        EXPECT_EQ(got[1].wParam, 0);
        EXPECT_EQ(got[1].bytes, changed);
    }

    // Must stay declared before subscriber, which takes its address when it is constructed.
    // Members are destroyed in reverse order, so the subscriber goes before the bus does.
    SessionBus bus;
    Subscriber subscriber{bus.address()};
};

TEST_F(Messages, DefaultChangeAnnouncesThePreviousPrinter) {
    char previous[256];
    ASSERT_EQ(lib.DEFPRTR("Blau on LPT2:", previous), 0);
    const auto got = subscriber.receive(2);
    // The call makes Blau the default, yet the message carries Grün, the default from before the
    // call.
    expectChange(got, "Gr\xFCn", "windows");
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].text, "Gr\xC3\xBCn");  // the same name in UTF-8
    EXPECT_EQ(got[1].text, "windows");
}

TEST_F(Messages, RefusedDefaultChangeSendsNothing) {
    char previous[256];
    // "Rot" is not among the devices in kIni, and "Blau" in the next call lacks its port. Both are
    // refused with their own code.
    EXPECT_EQ(lib.DEFPRTR("Rot on LPT3:", previous), 998);
    EXPECT_EQ(lib.DEFPRTR("Blau", previous), 999);
    EXPECT_TRUE(subscriber.receive().empty());
}

TEST_F(Messages, StoredSettingIsAnnouncedWithTheDefaultPrinter) {
    // Returns the value from before the change, 1; the reading call at the end returns the 2
    // stored here.
    EXPECT_EQ(lib.PAGINO(0, 0x0001, 2, 1), 1);
    // Both messages name the device, not the section.
    const auto got = subscriber.receive(2);
    expectChange(got, "Gr\xFCn", "Gr\xFCn");
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].text, "Gr\xC3\xBCn");
    EXPECT_EQ(lib.PAGINO(0, 0x0001, 0, 0), 2);
}

TEST_F(Messages, UnsupportedFieldIsAnnouncedAsWell) {
    // With Fields=1 in the printer's section, the field 0x0100 is reported as unsupported by 996,
    // but the messages go out all the same.
    writeWinIni(std::string(kIni) + "[Gr\xFCn,LPT1:]\r\nFields=1\r\n");
    EXPECT_EQ(lib.PAGINO(0, 0x0100, 2, 1), 996);
    expectChange(subscriber.receive(2), "Gr\xFCn", "Gr\xFCn");
}

TEST_F(Messages, ReadingAndRefusedCallsSendNothing) {
    const std::string before = readWinIni();
    // The last argument decides: 0 reads, 1 stores, and 2 is refused with 998. The next call is
    // refused with 997 because 0x0003 names two fields at once.
    EXPECT_EQ(lib.PAGINO(0, 0x0001, 2, 0), 1);
    EXPECT_EQ(lib.PAGINO(0, 0x0001, 2, 2), 998);
    EXPECT_EQ(lib.PAGINO(0, 0x0003, 2, 1), 997);
    EXPECT_TRUE(subscriber.receive().empty());
    EXPECT_EQ(readWinIni(), before);
}

class NoBus : public PaginoTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(NoBus, TheChangeStillSucceeds) {
    // The empty parameter stands for a variable that is not set at all, which is a different case
    // from an address that cannot be used.
    if (*GetParam() != '\0')
        setenv("DBUS_SESSION_BUS_ADDRESS", GetParam(), 1);
    else
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
    setenv("XDG_RUNTIME_DIR", home.root().c_str(), 1);  // holds no bus socket
    installDriver(PAGIREF_DRIVER, "PAGIREF.DRV");
    writeWinIni(kIni);
    char previous[256];
    EXPECT_EQ(lib.DEFPRTR("Blau on LPT2:", previous), 0);
    EXPECT_EQ(getprtr(), "Blau on LPT2:");
    EXPECT_EQ(lib.PAGINO(0, 0x0001, 2, 1), 1);
    // Reads back the 2 stored by the call before, so the change took effect without a bus.
    EXPECT_EQ(lib.PAGINO(0, 0x0001, 2, 0), 2);
    unsetenv("XDG_RUNTIME_DIR");
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

INSTANTIATE_TEST_SUITE_P(Addresses, NoBus,
                         ::testing::Values("", "unix:path=/nonexistent/bus", "not an address"));

// A bus socket whose queue of connections is full: a blocking connect would wait there for
// good, so the change goes on without messages.
TEST_F(PaginoTest, BusWithAFullQueueOfConnectionsHoldsNoCall) {
    const auto path = home.root() / "full.sock";
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 0), 0);
    std::vector<int> waiting;
    // Nonblocking sockets fill the queue until a connect is turned away at once; 64 is only an
    // upper bound on the attempts. Each socket is noted before its connect, so the rejected one is
    // closed at the end too.
    for (int i = 0; i < 64; ++i) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
        waiting.push_back(fd);
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) break;
    }
    // Reads the errno of the connect that ended the loop, so no other call may come between.
    ASSERT_EQ(errno, EAGAIN) << "the queue did not fill";
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + path.string()).c_str(), 1);
    installDriver(PAGIREF_DRIVER, "PAGIREF.DRV");
    writeWinIni(kIni);

    // Runs on its own thread, so that a call that hangs fails the test after 30 seconds instead of
    // stopping the whole run.
    auto call = std::async(std::launch::async, [&] {
        char previous[256];
        return lib.DEFPRTR("Blau on LPT2:", previous);
    });
    const bool back = call.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    // The future's destructor waits for the thread, so this has to happen before the ASSERT below
    // leaves the test.
    if (!back) close(listener);  // lets the connect fail, so that the test can end
    ASSERT_TRUE(back);
    EXPECT_EQ(call.get(), 0);
    EXPECT_EQ(getprtr(), "Blau on LPT2:");
    for (int fd : waiting) close(fd);
    close(listener);
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

}  // namespace
