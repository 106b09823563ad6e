// The default printer's capability values through the reference driver.
#include <cstdlib>
#include <cstring>
#include <string>

#include "pagino_fixture.h"

namespace {

using pagino_test::driverLoaded;
using pagino_test::PaginoTest;

// Element i of the result holds the capability with index kIndices[i]. The indices run in steps of
// two up to 44 and then jump, so element 23 is index 88.
constexpr int kIndices[28] = {0,  2,  4,  6,  8,  10, 12, 14, 16, 18, 20, 22,  24,  26,
                              28, 30, 32, 34, 36, 38, 40, 42, 44, 88, 90, 104, 106, 108};
// 23130, far from the values expected below, so an element that was not written is easy to tell.
constexpr int16_t kUntouched = 0x5A5A;

class Capabilities : public PaginoTest {
  protected:
    void SetUp() override {
        PaginoTest::SetUp();
        installDriver(PAGIREF_DRIVER, "pagiref.drv");  // found without letter case
        for (int16_t& c : caps) c = kUntouched;
    }
    // One element more than the 28 that PRTRCAP fills; the last one shows a write past the end.
    int16_t caps[29];
};

TEST_F(Capabilities, FillsExactlyTheTwentyEightValuesInIndexOrder) {
    // Gives each index its own value, 1000 plus the index, so swapped or shifted elements show:
    // element 23 must be 1088.
    std::string section = "[Laser,LPT1:]\r\n";
    for (int index : kIndices)
        section += "Cap" + std::to_string(index) + "=" + std::to_string(1000 + index) + "\r\n";
    writeWinIni("[windows]\r\ndevice=Laser,PAGIREF,LPT1:\r\n" + section);
    ASSERT_EQ(lib.PRTRCAP(caps), 0);
    for (int i = 0; i < 28; ++i) EXPECT_EQ(caps[i], 1000 + kIndices[i]) << "element " << i;
    EXPECT_EQ(caps[28], kUntouched);
}

TEST_F(Capabilities, AnswersTheDriversTableAndFollowsItsOrientation) {
    writeWinIni("[windows]\r\ndevice=Laser,PAGIREF,LPT1:\r\n");
    ASSERT_EQ(lib.PRTRCAP(caps), 0);
    const int16_t portrait[28] = {0x0300, 2,   203, 289, 2400, 3412, 1, 1, 2, 2,
                                  0,      4,   2,   128, 0,    0,    0, 1, 1, 3,
                                  300,    300, 424, 300, 300,  0,    0, 0};
    for (int i = 0; i < 28; ++i) EXPECT_EQ(caps[i], portrait[i]) << "element " << i;
    EXPECT_EQ(caps[23], 300);  // LOGPIXELSX

    // Orientation 2 must swap width and height in both pairs: 203 by 289 becomes 289 by 203, and
    // 2400 by 3412 becomes 3412 by 2400.
    writeWinIni("[windows]\r\ndevice=Laser,PAGIREF,LPT1:\r\n[Laser,LPT1:]\r\nOrientation=2\r\n");
    ASSERT_EQ(lib.PRTRCAP(caps), 0);
    EXPECT_EQ(caps[2], 289);  // HORZSIZE
    EXPECT_EQ(caps[3], 203);
    EXPECT_EQ(caps[4], 3412);  // HORZRES
    EXPECT_EQ(caps[5], 2400);
}

struct FailureRow {
    const char* name;
    // The whole line below [windows], so that a row can also leave out the device key.
    const char* entry;
};

class CapabilityFailure : public Capabilities, public ::testing::WithParamInterface<FailureRow> {};

TEST_P(CapabilityFailure, Returns996AndLeavesTheArray) {
    installDriver(NOENTRY_DRIVER, "NOENTRY.DRV");
    // A working driver is placed in the Windows folder itself. An entry such as "../PAGIREF" thus
    // names a file that exists, and 996 shows that the name was refused rather than not found.
    std::filesystem::copy_file(PAGIREF_DRIVER, home.windows() / "PAGIREF.DRV");
    writeWinIni(std::string("[windows]\r\n") + GetParam().entry + "\r\n");
    EXPECT_EQ(lib.PRTRCAP(caps), 996);
    // Covers all 29 elements: a failed call must not leave a partly filled array.
    for (int16_t c : caps) EXPECT_EQ(c, kUntouched);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, CapabilityFailure,
    ::testing::Values(FailureRow{"driver_not_installed", "device=Laser,HPPCL,LPT1:"},
                      FailureRow{"driver_without_entry", "device=Laser,NOENTRY,LPT1:"},
                      FailureRow{"driver_in_parent_folder", "device=Laser,../PAGIREF,LPT1:"},
                      FailureRow{"driver_by_path", "device=Laser,../SYSTEM/PAGIREF,LPT1:"},
                      FailureRow{"driver_with_backslash", "device=Laser,..\\PAGIREF,LPT1:"},
                      FailureRow{"no_default_printer", "nodevice=1"},
                      FailureRow{"entry_without_port", "device=Laser,PAGIREF"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Capabilities, ASystemFolderBeyondItsBufferIsNotSearched) {
    // A folder name of 120 characters. WIN.INI and the driver are both in place below it, so the
    // length of the path is what makes the calls fail.
    const std::filesystem::path deep = home.root() / std::string(120, 'w');
    std::filesystem::create_directories(deep / "SYSTEM");
    std::filesystem::copy_file(PAGIREF_DRIVER, deep / "SYSTEM" / "PAGIREF.DRV");
    testing_support::TempHome::write(deep / "WIN.INI",
                                     "[windows]\r\ndevice=Laser,PAGIREF,LPT1:\r\n");
    setenv("WINDIR", deep.c_str(), 1);
    EXPECT_EQ(lib.PRTRCAP(caps), 996);
    EXPECT_EQ(lib.PAGINO(0, 1, 2, 0), 999);
    // Points back to the usual folder, since the environment outlives this test.
    setenv("WINDIR", home.windows().c_str(), 1);
}

TEST_F(Capabilities, ReleasesTheDriverOnEveryCall) {
    writeWinIni("[windows]\r\ndevice=Laser,PAGIREF,LPT1:\r\n");
    // The check after each call finds a driver that stays loaded at once, and the 200 rounds also
    // repeat loading and unloading often enough to show a failure that builds up.
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(lib.PRTRCAP(caps), 0);
        ASSERT_FALSE(driverLoaded("pagiref.drv")) << "after call " << i;
    }
}

}  // namespace
