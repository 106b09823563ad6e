// Reading and changing one device-mode setting through the printer's driver.
#include <cstdlib>
#include <cstring>
#include <string>

#include "pagino_fixture.h"

namespace {

using pagino_test::driverLoaded;
using pagino_test::PaginoTest;

// The entry reads printer, driver, port. Tests compare WIN.INI with this whole text to prove that
// a call wrote nothing, so it must stay exactly what SetUp writes.
constexpr const char* kProbeIni = "[windows]\r\ndevice=Laser,PROBE,LPT1:\r\n";

// The probe driver records every call it gets.
class DeviceMode : public PaginoTest {
  protected:
    // The base set-up comes first because the steps after it work inside the test's home
    // directory. Both drivers are installed, but the entry selects PROBE; tests that want another
    // driver write an entry of their own.
    void SetUp() override {
        PaginoTest::SetUp();
        installDriver(PROBE_DRIVER, "PROBE.DRV");
        installDriver(NOENTRY_DRIVER, "NOENTRY.DRV");
        log_ = home.root() / "probe.log";
        setenv("PAGINO_PROBE_LOG", log_.c_str(), 1);
        writeWinIni(kProbeIni);
    }
    // The probe is steered through environment variables, which outlive a test within the process.
    // Clearing them here also covers tests that stopped at a failed assertion, so a size or field
    // mask cannot leak into the next one.
    void TearDown() override {
        for (const char* name : {"PAGINO_PROBE_LOG", "PAGINO_PROBE_SIZE", "PAGINO_PROBE_FIELDS"})
            unsetenv(name);
    }
    // Reads the log afresh each time, so a test sees the driver calls made up to that moment.
    std::string calls() const { return testing_support::TempHome::read(log_); }
    // Relies on the probe's log lines: a storing call is logged with the word "store", while reads
    // log only "size" and "copy".
    bool stored() const { return calls().find("store") != std::string::npos; }

    std::filesystem::path log_;
};

struct CodeRow {
    const char* name;
    // Text placed after "device=" as it stands, which lets a row leave out the printer or give an
    // odd driver name.
    const char* entry;
    int16_t selector, mode;
    int16_t result;
};

class ResultCode : public DeviceMode, public ::testing::WithParamInterface<CodeRow> {};

// Rows that break several rules at once show which check comes first. Selector 3 with mode 7 gives
// 999 if the driver cannot be used and 997 if it can; only a valid selector with a bad mode
// reaches 998. In none of these cases may the driver store or WIN.INI change.
TEST_P(ResultCode, ChecksDriverThenSelectorThenMode) {
    const CodeRow& row = GetParam();
    writeWinIni(std::string("[windows]\r\ndevice=") + row.entry + "\r\n");
    EXPECT_EQ(lib.PAGINO(0, row.selector, 5, row.mode), row.result);
    EXPECT_FALSE(stored());
    EXPECT_EQ(readWinIni(), std::string("[windows]\r\ndevice=") + row.entry + "\r\n");
}

// A selector must be exactly one known flag: 3 is 0x0001 and 0x0002 together, 0 is none, and
// -32768 is how a signed 16-bit value holds 0x8000. Driver names with a path or leading dots get
// the same 999 as a missing driver.
INSTANTIATE_TEST_SUITE_P(
    Calls, ResultCode,
    ::testing::Values(CodeRow{"no_driver_file", "Laser,HPPCL,LPT1:", 3, 7, 999},
                      CodeRow{"no_entry_in_driver", "Laser,NOENTRY,LPT1:", 3, 7, 999},
                      CodeRow{"driver_by_path", "Laser,../SYSTEM/PROBE,LPT1:", 1, 0, 999},
                      CodeRow{"driver_name_with_dots", "Laser,..PROBE,LPT1:", 1, 0, 999},
                      CodeRow{"no_default_printer", ",,", 1, 0, 999},
                      CodeRow{"two_flags_bad_mode", "Laser,PROBE,LPT1:", 3, 7, 997},
                      CodeRow{"two_flags_mode_0", "Laser,PROBE,LPT1:", 3, 0, 997},
                      CodeRow{"two_flags_mode_1", "Laser,PROBE,LPT1:", 3, 1, 997},
                      CodeRow{"zero", "Laser,PROBE,LPT1:", 0, 1, 997},
                      CodeRow{"unused_flag_0x0020", "Laser,PROBE,LPT1:", 0x0020, 1, 997},
                      CodeRow{"unused_flag_0x0080", "Laser,PROBE,LPT1:", 0x0080, 1, 997},
                      CodeRow{"high_flag_0x8000", "Laser,PROBE,LPT1:", -32768, 1, 997},
                      CodeRow{"mode_2", "Laser,PROBE,LPT1:", 1, 2, 998},
                      CodeRow{"mode_minus_1", "Laser,PROBE,LPT1:", 1, -1, 998},
                      CodeRow{"reading", "Laser,PROBE,LPT1:", 1, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

struct FieldRow {
    const char* name;
    int16_t selector;
    int16_t current;  // the probe's setting
};

class FieldRead : public DeviceMode, public ::testing::WithParamInterface<FieldRow> {};

TEST_P(FieldRead, ReturnsTheCurrentValueAndChangesNothing) {
    // 42 is none of the probe's settings, so a value that slipped through from the argument would
    // show at once.
    EXPECT_EQ(lib.PAGINO(0, GetParam().selector, 42, 0), GetParam().current);
    // Comparing the whole log pins the sequence: one call for the size of the settings record, one
    // to fetch the record, and nothing after that.
    EXPECT_EQ(calls(),
              "size window=0 device=Laser port=LPT1: driver=set profile=null\n"
              "copy device=Laser port=LPT1:\n");
    EXPECT_EQ(readWinIni(), kProbeIni);
}

INSTANTIATE_TEST_SUITE_P(
    Selectors, FieldRead,
    ::testing::Values(FieldRow{"orientation", 0x0001, 1}, FieldRow{"paper_size", 0x0002, 9},
                      FieldRow{"paper_length", 0x0004, 2970}, FieldRow{"paper_width", 0x0008, 2100},
                      FieldRow{"scale", 0x0010, 100}, FieldRow{"copies", 0x0100, 3},
                      FieldRow{"default_source", 0x0200, 7}, FieldRow{"print_quality", 0x0400, 300},
                      FieldRow{"color", 0x0800, 2}, FieldRow{"duplex", 0x1000, 1},
                      FieldRow{"y_resolution", 0x2000, 600}, FieldRow{"tt_option", 0x4000, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeviceMode, PassesTheWindowHandleToTheDriver) {
    EXPECT_EQ(lib.PAGINO(77, 1, 0, 0), 1);
    // The first log line is the size query, the call in which the probe records the window handle.
    EXPECT_EQ(calls().substr(0, calls().find('\n')),
              "size window=77 device=Laser port=LPT1: driver=set profile=null");
}

struct SupportRow {
    const char* name;
    const char* fields;
    int16_t selector;
    int16_t result;
};

class Support : public DeviceMode, public ::testing::WithParamInterface<SupportRow> {};

TEST_P(Support, DependsOnTheDriversFields) {
    // The mask replaces the one the probe reports by default, and stays set until TearDown.
    setenv("PAGINO_PROBE_FIELDS", GetParam().fields, 1);
    EXPECT_EQ(lib.PAGINO(0, GetParam().selector, 5, 0), GetParam().result);
}

// Length and width hang on the paper size flag, 0x0002, not on their own. 0x000D contains 0x0004
// and 0x0008 but not 0x0002, and both are refused; 0x0002 alone allows both. Only the low 16 bits
// count, so 0x00010000 supports nothing.
INSTANTIATE_TEST_SUITE_P(
    Fields, Support,
    ::testing::Values(SupportRow{"no_copies", "0x7E1F", 0x0100, 996},
                      SupportRow{"copies_only", "0x0100", 0x0100, 3},
                      SupportRow{"length_without_paper_size", "0x000D", 0x0004, 996},
                      SupportRow{"width_without_paper_size", "0x000D", 0x0008, 996},
                      SupportRow{"length_through_paper_size", "0x0002", 0x0004, 2970},
                      SupportRow{"width_through_paper_size", "0x0002", 0x0008, 2100},
                      SupportRow{"high_word_ignored", "0x00010000", 0x0001, 996}),
    [](const auto& info) { return std::string(info.param.name); });

// The mask shrinks to 0x0002 + 0x0004 + 0x0008 = 0x000E, so the driver takes over the paper fields
// alone. Paper size becomes 256 because the old size 9 would contradict a length of 1500. The
// other values still travel in the record, unchanged.
TEST_F(DeviceMode, PaperLengthSendsOnlyThePaperFieldsAndAUserSize) {
    EXPECT_EQ(lib.PAGINO(0, 0x0004, 1500, 1), 2970);
    EXPECT_NE(calls().find("store mode=9 same=1 fields=0x0000000E orientation=1 papersize=256 "
                           "length=1500 width=2100 copies=3\n"),
              std::string::npos)
        << calls();
}

// The mirror case: the length keeps its 2970 and only the width moves, with the same mask and
// paper size as for a new length.
TEST_F(DeviceMode, PaperWidthSendsOnlyThePaperFieldsAndAUserSize) {
    EXPECT_EQ(lib.PAGINO(0, 0x0008, 1800, 1), 2100);
    EXPECT_NE(calls().find("fields=0x0000000E orientation=1 papersize=256 length=2970 width=1800"),
              std::string::npos)
        << calls();
}

// Outside the paper sides the mask goes back as the driver gave it. 0x7F1F is the sum of the
// twelve selectors read above, and the paper size stays 9; only copies goes from 3 to 9.
TEST_F(DeviceMode, OtherFieldsKeepTheDriversFlagsAndPaper) {
    EXPECT_EQ(lib.PAGINO(0, 0x0100, 9, 1), 3);
    EXPECT_NE(calls().find("store mode=9 same=1 fields=0x00007F1F orientation=1 papersize=9 "
                           "length=2970 width=2100 copies=9\n"),
              std::string::npos)
        << calls();
}

// The refusal concerns the value, not the store. With mode 1 the driver is still told to store,
// but with its own settings: copies remains 3 although 9 was passed, and the mask stays
// 0x00000001.
TEST_F(DeviceMode, UnsupportedFieldStillStoresTheSettingsAgain) {
    setenv("PAGINO_PROBE_FIELDS", "0x0001", 1);
    EXPECT_EQ(lib.PAGINO(0, 0x0100, 9, 1), 996);
    EXPECT_NE(calls().find("store mode=9 same=1 fields=0x00000001 orientation=1 papersize=9 "
                           "length=2970 width=2100 copies=3\n"),
              std::string::npos)
        << calls();
}

class DriverSize : public DeviceMode, public ::testing::WithParamInterface<const char*> {};

// The size is checked before the record is fetched. A refused size therefore leaves no "copy" in
// the log, and the caller gets 999, as if there were no usable driver.
TEST_P(DriverSize, OutsideTheRecordsRangeIsRefused) {
    setenv("PAGINO_PROBE_SIZE", GetParam(), 1);
    EXPECT_EQ(lib.PAGINO(0, 1, 2, 1), 999);
    EXPECT_EQ(calls().find("copy"), std::string::npos);
    EXPECT_FALSE(stored());
    EXPECT_EQ(readWinIni(), kProbeIni);
}

// 67 and 65604 each lie one step outside the accepted range of 68 to 65603, whose two ends are
// tested next. Zero and the negative value stand for a driver that reports no usable size.
INSTANTIATE_TEST_SUITE_P(Sizes, DriverSize,
                         ::testing::Values("0", "-5", "10", "67", "65604", "2000000000"));

TEST_F(DeviceMode, RecordsUpToTheLargestSizeAreServed) {
    for (const char* size : {"68", "65603"}) {
        setenv("PAGINO_PROBE_SIZE", size, 1);
        EXPECT_EQ(lib.PAGINO(0, 1, 2, 0), 1) << size;
    }
}

TEST_F(DeviceMode, ReleasesTheDriverAfterEveryCall) {
    // The three modes take different ways out: reading, storing, and the refusal of mode 2. The
    // call after the loop adds the refusal of a bad selector, which also happens once the driver
    // has been loaded.
    for (int16_t mode : {0, 1, 2}) {
        lib.PAGINO(0, 1, 2, mode);
        EXPECT_FALSE(driverLoaded("PROBE.DRV")) << "mode " << mode;
    }
    lib.PAGINO(0, 3, 2, 0);
    EXPECT_FALSE(driverLoaded("PROBE.DRV"));
}

// The reference driver keeps its settings in WIN.INI.
class ReferenceDriver : public PaginoTest {
  protected:
    // Builds on the plain fixture, without the probe, so there is no call log here. What was
    // stored is judged by WIN.INI and by reading the values back.
    void SetUp() override {
        PaginoTest::SetUp();
        installDriver(PAGIREF_DRIVER, "PAGIREF.DRV");
    }
};

TEST_F(ReferenceDriver, StoresTheOrientationAsDefault) {
    // The entry spells the driver in lower case though the file is installed as PAGIREF.DRV, so
    // the lookup must not depend on case.
    writeWinIni("[windows]\r\ndevice=Laser,pagiref,LPT1:\r\n");
    EXPECT_EQ(lib.PAGINO(0, 0x0001, 2, 0), 1);
    EXPECT_EQ(readWinIni(), "[windows]\r\ndevice=Laser,pagiref,LPT1:\r\n");
    EXPECT_EQ(lib.PAGINO(0, 0x0001, 2, 1), 1);
    // Settings live in a section named after printer and port, so the same printer on another port
    // would have a section of its own.
    EXPECT_NE(readWinIni().find("[Laser,LPT1:]\r\nOrientation=2\r\n"), std::string::npos)
        << readWinIni();
    // The 1 passed here is ignored in mode 0; the answer 2 is the stored value. Storing 2 over 2
    // next changes nothing and answers 2 as well.
    EXPECT_EQ(lib.PAGINO(0, 0x0001, 1, 0), 2);
    EXPECT_EQ(lib.PAGINO(0, 0x0001, 2, 1), 2);
    EXPECT_EQ(lib.PAGINO(0, 0x0001, 1, 0), 2);
}

TEST_F(ReferenceDriver, PaperLengthTurnsThePaperSizeIntoAUserSize) {
    writeWinIni("[windows]\r\ndevice=Laser,PAGIREF,LPT1:\r\n");
    EXPECT_EQ(lib.PAGINO(0, 0x0004, 1500, 1), 2970);
    // Size and length are read by separate calls, each loading the driver anew, so both values
    // must have gone through WIN.INI.
    EXPECT_EQ(lib.PAGINO(0, 0x0002, 0, 0), 256);
    EXPECT_EQ(lib.PAGINO(0, 0x0004, 0, 0), 1500);
}

TEST_F(ReferenceDriver, DevicesWithoutAFieldAnswer996) {
    // 0x0005 is orientation, 0x0001, plus paper length, 0x0004. The length is still refused
    // because the paper size flag, 0x0002, is missing.
    writeWinIni("[windows]\r\ndevice=Plain,PAGIREF,COM1:\r\n[Plain,COM1:]\r\nFields=0x0005\r\n");
    EXPECT_EQ(lib.PAGINO(0, 0x0100, 2, 0), 996);  // copies
    EXPECT_EQ(lib.PAGINO(0, 0x0004, 2, 0), 996);  // paper length without paper size
    EXPECT_EQ(lib.PAGINO(0, 0x0001, 2, 0), 1);
    // Tries to store 2 in a field the device lacks. The read after it must still give orientation
    // 1, which shows the 2 did not end up in another setting.
    EXPECT_EQ(lib.PAGINO(0, 0x0100, 2, 1), 996);
    EXPECT_EQ(lib.PAGINO(0, 0x0001, 2, 0), 1);
}

}  // namespace
