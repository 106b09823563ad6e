// WIN.INI as people and other programs leave it, and a session bus that never answers: the
// library reads what is meant and returns in bounded time.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "hostile.h"
#include "pagino_fixture.h"

namespace {

using namespace std::chrono_literals;
using pagino_test::PaginoTest;
using testing_support::runInChild;

class HostileIni : public PaginoTest {
  protected:
    void SetUp() override {
        PaginoTest::SetUp();
        installDriver(PAGIREF_DRIVER, "PAGIREF.DRV");
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    void TearDown() override { unsetenv("DBUS_SESSION_BUS_ADDRESS"); }
    int16_t caps[40] = {};
};

// A hand-written WIN.INI with blanks around "=": the default printer, its driver and the
// printer list are read without them, so a change of the default printer and every later
// call keep working.
TEST_F(HostileIni, BlanksAroundEqualsSignsAreNoPartOfNamesOrValues) {
    writeWinIni(
        "[windows]\r\ndevice = Laser,PAGIREF,LPT1:\r\n"
        "[devices]\r\nLaser = PAGIREF,LPT1:\r\nBlau\t=\tPAGIREF,LPT2:\r\n");
    EXPECT_EQ(getprtr(), "Laser on LPT1:");
    EXPECT_EQ(lib.PRTRCAP(caps), 0);
    char previous[256] = {};
    ASSERT_EQ(lib.DEFPRTR("Blau on LPT2:", previous), 0);
    EXPECT_STREQ(previous, "Laser on LPT1:");
    EXPECT_EQ(getprtr(), "Blau on LPT2:");
    EXPECT_NE(readWinIni().find("device = Blau,PAGIREF,LPT2:\r\n"), std::string::npos)
        << readWinIni();
    EXPECT_EQ(lib.PRTRCAP(caps), 0);
    EXPECT_EQ(lib.PAGINO(0, 0x0001, 2, 1), 1);
    EXPECT_EQ(lib.PAGINO(0, 0x0001, 0, 0), 2);
}

// A byte order mark, as editors on this platform write it, hides no section and survives a
// rewrite.
TEST_F(HostileIni, ByteOrderMarkHidesNoSectionAndIsKept) {
    writeWinIni(
        "\xEF\xBB\xBF[windows]\r\ndevice=Laser,PAGIREF,LPT1:\r\n"
        "[devices]\r\nLaser=PAGIREF,LPT1:\r\nBlau=PAGIREF,LPT2:\r\n");
    EXPECT_EQ(getprtr(), "Laser on LPT1:");
    EXPECT_EQ(lib.PRTRCAP(caps), 0);
    char previous[256] = {};
    ASSERT_EQ(lib.DEFPRTR("Blau on LPT2:", previous), 0);
    EXPECT_EQ(readWinIni().rfind("\xEF\xBB\xBF[windows]\r\ndevice=Blau,PAGIREF,LPT2:\r\n", 0), 0u)
        << readWinIni();
}

// A FIFO in place of WIN.INI: every export returns at once, as without a WIN.INI.
TEST_F(HostileIni, FifoInPlaceOfWinIniBlocksNoCaller) {
    ASSERT_EQ(mkfifo(winIni().c_str(), 0666), 0);
    const auto r = runInChild(
        [&] {
            char buffer[256];
            char previous[256];
            lib.GETPRTR(buffer);
            lib.PRTRCAP(caps);
            lib.DEFPRTR("Blau on LPT2:", previous);
            lib.PAGINO(0, 0x0001, 2, 1);
            return 0;
        },
        30s);
    EXPECT_EQ(r.status, 0) << "killed after " << r.millis << " ms";
    EXPECT_LT(r.millis, 5000);
}

// A session bus that accepts connections and never says a word.
class MuteBus {
  public:
    explicit MuteBus(const std::string& path) : address_("unix:path=" + path) {
        int ready[2];
        if (pipe(ready) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            const int s = socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un addr{};
            addr.sun_family = AF_UNIX;
            std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
            if (s < 0 || bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
                listen(s, 16) != 0)
                _exit(1);
            (void)!write(ready[1], "x", 1);
            std::vector<int> kept;
            for (;;) kept.push_back(accept(s, nullptr, nullptr));
        }
        close(ready[1]);
        char c;
        ok_ = pid_ > 0 && read(ready[0], &c, 1) == 1;
        close(ready[0]);
    }
    ~MuteBus() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    MuteBus(const MuteBus&) = delete;
    MuteBus& operator=(const MuteBus&) = delete;
    bool ok() const { return ok_; }
    const std::string& address() const { return address_; }

  private:
    std::string address_;
    pid_t pid_ = -1;
    bool ok_ = false;
};

TEST_F(HostileIni, MuteSessionBusDelaysNoCallerBeyondASecond) {
    MuteBus bus((home.root() / "bus").string());
    ASSERT_TRUE(bus.ok());
    setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), 1);
    writeWinIni(
        "[windows]\r\ndevice=Laser,PAGIREF,LPT1:\r\n"
        "[devices]\r\nLaser=PAGIREF,LPT1:\r\nBlau=PAGIREF,LPT2:\r\n");
    struct Call {
        const char* name;
        std::function<bool()> run;
    };
    const std::vector<Call> calls = {
        {"DEFPRTR",
         [&] {
             char previous[256];
             return lib.DEFPRTR("Blau on LPT2:", previous) == 0;
         }},
        {"PAGINO", [&] { return lib.PAGINO(0, 0x0001, 2, 1) == 1; }},
    };
    for (const Call& call : calls) {
        const auto r = runInChild([&] { return call.run() ? 0 : 1; }, 60s);
        EXPECT_EQ(r.status, 0) << call.name << ": failed, or killed after " << r.millis << " ms";
        EXPECT_LT(r.millis, 1500) << call.name;
    }
    EXPECT_EQ(getprtr(), "Blau on LPT2:");
}

}  // namespace
