// Every call reads WIN.INI anew: a rewrite that keeps the file's inode, size and timestamp
// (two writes within one tick of a coarse clock) is seen by the next call.

#include <cstring>
#include <string>

#include "pagino_fixture.h"
#include "settled_file.h"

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
        settled_.settle(kBefore);
    }

    void rewriteKeepingIdentity(const std::string& text) { settled_.rewrite(text); }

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

    testing_support::SettledFile settled_{winIni()};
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
