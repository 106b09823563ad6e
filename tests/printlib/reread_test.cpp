// Every call reads WIN.INI anew: a rewrite that keeps the file's inode, size and timestamp
// (two writes within one tick of a coarse clock) is seen by the next call.
#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "pagino_fixture.h"

namespace {

using pagino_test::PaginoTest;

// The two files differ only in names and digits of the same length.
constexpr const char* kBefore =
    "[windows]\r\ndevice=Alt,PAGIREF,LPT1:\r\n[devices]\r\nAlt=PAGIREF,LPT1:\r\n"
    "[Alt,LPT1:]\r\nCap24=111\r\nOrientation=1\r\n";
constexpr const char* kAfter =
    "[windows]\r\ndevice=Neu,PAGIREF,LPT2:\r\n[devices]\r\nNeu=PAGIREF,LPT2:\r\n"
    "[Neu,LPT2:]\r\nCap24=222\r\nOrientation=2\r\n";

class Reread : public PaginoTest {
  protected:
    void SetUp() override {
        PaginoTest::SetUp();
        installDriver(PAGIREF_DRIVER, "PAGIREF.DRV");
        ASSERT_EQ(std::strlen(kBefore), std::strlen(kAfter));
        writeWinIni(kBefore);
        // Long settled, so that nothing keeps a reader from holding on to what it parsed.
        const struct timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, winIni().c_str(), old, 0), 0);
        ASSERT_EQ(stat(winIni().c_str(), &identity_), 0);
    }

    void rewriteKeepingIdentity(const std::string& text) {
        writeWinIni(text);
        const struct timespec times[2] = {identity_.st_atim, identity_.st_mtim};
        ASSERT_EQ(utimensat(AT_FDCWD, winIni().c_str(), times, 0), 0);
        struct stat now;
        ASSERT_EQ(stat(winIni().c_str(), &now), 0);
        ASSERT_EQ(now.st_ino, identity_.st_ino);
        ASSERT_EQ(now.st_size, identity_.st_size);
        ASSERT_EQ(now.st_mtim.tv_sec, identity_.st_mtim.tv_sec);
        ASSERT_EQ(now.st_mtim.tv_nsec, identity_.st_mtim.tv_nsec);
    }

    std::string printers() {
        char list[256];
        lib.PRTRS(list);
        return list;
    }
    int16_t numColors() {
        int16_t caps[28] = {};
        EXPECT_EQ(lib.PRTRCAP(caps), 0);
        return caps[12];  // NUMCOLORS
    }

    struct stat identity_ {};
};

TEST_F(Reread, EveryExportSeesARewriteThatKeepsSizeAndTimestamp) {
    EXPECT_EQ(getprtr(), "Alt on LPT1:");
    EXPECT_EQ(getport(), "LPT1:");
    EXPECT_EQ(printers(), "Alt on LPT1:");
    EXPECT_EQ(numColors(), 111);
    EXPECT_EQ(lib.PAGINO(0, 0x0001, 0, 0), 1);

    rewriteKeepingIdentity(kAfter);
    EXPECT_EQ(getprtr(), "Neu on LPT2:");
    EXPECT_EQ(getport(), "LPT2:");
    EXPECT_EQ(printers(), "Neu on LPT2:");
    EXPECT_EQ(numColors(), 222);
    EXPECT_EQ(lib.PAGINO(0, 0x0001, 0, 0), 2);
}

TEST_F(Reread, DefaultChangeSeesARewriteThatKeepsSizeAndTimestamp) {
    char previous[256];
    EXPECT_EQ(lib.DEFPRTR("Neu on LPT3:", previous), 998);
    EXPECT_STREQ(previous, "Alt on LPT1:");

    rewriteKeepingIdentity(kAfter);
    EXPECT_EQ(lib.DEFPRTR("Neu on LPT3:", previous), 0);
    EXPECT_STREQ(previous, "Neu on LPT2:");
    EXPECT_EQ(getprtr(), "Neu on LPT3:");
}

}  // namespace
