// Reads that bypass the read cache see a rewrite that a cache keyed on the file's identity
// cannot tell apart: same inode, same size, same timestamp (a coarse clock's single tick).
#include <gtest/gtest.h>

#include <string>

#include "platform/profile.h"
#include "settled_file.h"
#include "temp_home.h"

using testing_support::TempHome;

namespace {

class UncachedRead : public ::testing::Test {
  protected:
    std::string file() const { return (home.root() / "test.ini").string(); }

    void putSettled(const std::string& bytes) { settled.settle(bytes); }
    void rewriteKeepingIdentity(const std::string& bytes) { settled.rewrite(bytes); }
    std::string cached(const char* key) {
        char buffer[64];
        platform::GetPrivateProfileString("A", key, "-", buffer, sizeof buffer, file().c_str());
        return buffer;
    }
    std::string uncached(const char* key) {
        char buffer[64];
        platform::GetPrivateProfileStringUncached("A", key, "-", buffer, sizeof buffer,
                                                  file().c_str());
        return buffer;
    }

    TempHome home;
    testing_support::SettledFile settled{file()};
};

TEST_F(UncachedRead, SeesARewriteThatKeepsTheFilesIdentity) {
    putSettled("[A]\r\nk=1\r\n");
    EXPECT_EQ(cached("k"), "1");
    EXPECT_EQ(uncached("k"), "1");
    rewriteKeepingIdentity("[A]\r\nk=2\r\n");
    EXPECT_EQ(uncached("k"), "2");
    // The cached reader is what this guards against: it keeps the first parse.
    EXPECT_EQ(cached("k"), "1");
}

TEST_F(UncachedRead, LeavesNothingInTheCache) {
    putSettled("[A]\r\nk=1\r\n");
    EXPECT_EQ(uncached("k"), "1");
    rewriteKeepingIdentity("[A]\r\nk=2\r\n");
    EXPECT_EQ(cached("k"), "2");
}

TEST_F(UncachedRead, ReadsWinIniListsAndDefaultsAsTheCachedReaderDoes) {
    TempHome::write(home.windows() / "win.ini", "[devices]\r\nA=D,LPT1:\r\nB=\"D,LPT2:\"\r\n");
    char names[16];
    EXPECT_EQ(platform::GetProfileStringUncached("Devices", nullptr, "", names, sizeof names), 4);
    EXPECT_EQ(std::string(names, 5), std::string("A\0B\0\0", 5));
    char value[8];
    EXPECT_EQ(platform::GetProfileStringUncached("devices", "b", "", value, sizeof value), 7);
    EXPECT_STREQ(value, "D,LPT2:");
    EXPECT_EQ(platform::GetProfileStringUncached("devices", "C", "none ", value, 3), 2);
    EXPECT_STREQ(value, "no");
}

}  // namespace
