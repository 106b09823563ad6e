// The printer list, the default printer and its port, and the change of the default printer.
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "pagino_fixture.h"

namespace {

using pagino_test::PaginoTest;

// One WIN.INI device list and the text PRTRS must make of it; name becomes the test's suffix, so
// it may hold only letters, digits and underscores.
struct ListRow {
    const char* name;
    const char* devices;  // body of section "devices"
    const char* list;
};

class PrinterList : public PaginoTest, public ::testing::WithParamInterface<ListRow> {};

TEST_P(PrinterList, ListsEveryPortOfEveryPrinterInOrder) {
    const ListRow& row = GetParam();
    writeWinIni(std::string("[windows]\r\ndevice=A,B,C\r\n[devices]\r\n") + row.devices);
    char buffer[4096];
    // Filled with x so that the terminating NUL has to come from the call, not from a zeroed
    // buffer.
    std::memset(buffer, 'x', sizeof buffer);
    const int16_t length = lib.PRTRS(buffer);
    EXPECT_STREQ(buffer, row.list);
    // The result is the length of the text without its NUL, so an empty list gives 0.
    EXPECT_EQ(length, static_cast<int16_t>(std::strlen(row.list)));
}

// A value is split at commas and empty fields are dropped: the first field left is the driver,
// each later one a port with an item of its own. "None" in that exact case passes over the whole
// printer wherever it stands in the value, even inside XNoneX; "none" is an ordinary port. A
// printer with a driver but no port gives no item, and no separator is left for it. Blanks are
// kept, hence the two in "HP on  LPT1:".
INSTANTIATE_TEST_SUITE_P(
    Devices, PrinterList,
    ::testing::Values(
        ListRow{"one_printer", "HP=HPPCL,LPT1:\r\n", "HP on LPT1:"},
        ListRow{"keys_in_file_order", "Zeta=D,LPT1:\r\nAlpha=D,LPT2:\r\n",
                "Zeta on LPT1:;Alpha on LPT2:"},
        ListRow{"two_ports", "HP=HPPCL,LPT1:,LPT2:\r\n", "HP on LPT1:;HP on LPT2:"},
        ListRow{"none_as_port", "A=D,None\r\nB=D,LPT1:\r\n", "B on LPT1:"},
        ListRow{"none_inside_driver_name", "A=XNoneX,LPT1:\r\nB=D,LPT2:\r\n", "B on LPT2:"},
        ListRow{"none_in_first_position", "A=None,LPT1:\r\nB=D,LPT2:\r\n", "B on LPT2:"},
        ListRow{"lower_case_none_counts", "A=D,none\r\n", "A on none"},
        ListRow{"driver_only", "A=D\r\nB=D,COM1:\r\n", "B on COM1:"},
        ListRow{"blank_after_comma", "HP=HPPCL, LPT1:\r\n", "HP on  LPT1:"},
        ListRow{"leading_and_doubled_commas", "HP=,,HPPCL,,LPT1:,,,LPT2:,\r\n",
                "HP on LPT1:;HP on LPT2:"},
        ListRow{"only_commas", "A=,,,,\r\n", ""},
        ListRow{"every_printer_passed_over", "A=None\r\nB=D\r\n", ""},
        ListRow{"empty_section", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PaginoTest, PrinterListLengthCountsTheSeparator) {
    // Descriptions of 10 and 12 characters.
    writeWinIni("[devices]\r\nA1=D,LPT1\r\nB12=D,LPT12\r\n");
    char buffer[64];
    // 10 + 1 + 12 = 23: one separator between the two items, none after the last, and the NUL not
    // counted.
    EXPECT_EQ(lib.PRTRS(buffer), 23);
    EXPECT_STREQ(buffer, "A1 on LPT1;B12 on LPT12");
}

// A WIN.INI of 50 printers named in Windows-1252, each name 19 bytes with one umlaut: the
// names with their NULs take 1,000 bytes of the file and fit the 1024 bytes of key names, as
// they did on Windows, though their UTF-8 takes 1,050.
TEST_F(PaginoTest, FiftyPrintersWithUmlautsFitTheKeyNamesInTheFilesBytes) {
    std::string ini = "[windows]\r\ndevice=Laser B\xFCro Raum 101,HPPCL,LPT1:\r\n[devices]\r\n";
    std::string expected;
    for (int room = 101; room <= 150; ++room) {
        const std::string number = std::to_string(room);
        // The file gets the umlaut as the single byte FC, while the expected text has it as the
        // UTF-8 pair C3 BC, because PRTRS answers in UTF-8.
        ini += "Laser B\xFCro Raum " + number + "=HPPCL,LPT1:\r\n";
        if (!expected.empty()) expected += ";";
        expected += "Laser B\xC3\xBCro Raum " + number + " on LPT1:";
    }
    writeWinIni(ini);
    // Guards the byte counts the test rests on: 62 bytes for both section lines and the device
    // entry, then 50 lines of 19 name bytes plus 14 for "=HPPCL,LPT1:" and its line end.
    ASSERT_EQ(readWinIni().size(), 62u + 50 * 33);
    char buffer[4096];
    std::memset(buffer, 'x', sizeof buffer);
    // Each item takes 20 + 9 = 29 bytes in UTF-8, so 50 items and 49 separators make 1499. A name
    // list cut short would lose printers at the end.
    EXPECT_EQ(lib.PRTRS(buffer), static_cast<int16_t>(expected.size()));
    EXPECT_EQ(std::string(buffer), expected);
}

TEST_F(PaginoTest, NoDevicesSectionGivesAnEmptyList) {
    writeWinIni("[windows]\r\ndevice=A,B,C\r\n");
    // The old text must give way to an empty string: a caller that ignores the result still finds
    // a valid empty list.
    char buffer[16] = "untouched";
    EXPECT_EQ(lib.PRTRS(buffer), 0);
    EXPECT_STREQ(buffer, "");
}

struct EntryRow {
    const char* name;
    const char* entry;  // "windows", "device"; nullptr: no such key
    const char* printer;
    const char* port;
};

class DefaultEntry : public PaginoTest, public ::testing::WithParamInterface<EntryRow> {};

TEST_P(DefaultEntry, GivesPrinterAndPort) {
    const EntryRow& row = GetParam();
    std::string ini = "[windows]\r\n";
    // A null entry leaves the key out altogether, while an empty one writes "device=" with no
    // value; both must read as no default printer.
    if (row.entry != nullptr) ini += std::string("device=") + row.entry + "\r\n";
    writeWinIni(ini);
    // Both helpers also expect a return value of 0, so a missing or incomplete entry shows only as
    // empty text, not as an error code.
    EXPECT_EQ(getprtr(), row.printer);
    EXPECT_EQ(getport(), row.port);
}

// The rows keep bare pointers into these strings, so the strings must live at namespace scope and
// outlast the test run.
const std::string kDevice58(58, 'd');
// 58 + 8 = 66 characters. The first 63 hold the device, ",D," and two characters more, so GETPORT
// gives "LP" while GETPRTR, which reads further, still gives the whole port.
const std::string kEntry66 = kDevice58 + ",D,LPT1:";  // cut to 63 for the port
const std::string kDevice240(240, 'e');
const std::string kPort58(58, 'p');
// Device and ",D," take 243 characters, so a cut at 254 leaves 11 of the port. GETPORT's cut at 63
// falls inside the device name and leaves no port at all.
const std::string kEntry300 = kDevice240 + ",D," + kPort58;  // cut to 254
const std::string kPrinter66 = kDevice58 + " on LPT1:";
// 240 + 4 + 11 = 255 characters, which with the NUL exactly fill the 256 bytes getprtr() provides.
const std::string kPrinter300 = kDevice240 + " on " + kPort58.substr(0, 11);

// Empty fields are dropped here too, and the third field left is the port; later ones are ignored.
// With fewer than three fields both answers are empty, even if a device is named.
INSTANTIATE_TEST_SUITE_P(
    Entries, DefaultEntry,
    ::testing::Values(
        EntryRow{"three_fields", "HP LaserJet,HPPCL,LPT1:", "HP LaserJet on LPT1:", "LPT1:"},
        EntryRow{"leading_commas", ",,HP LaserJet,HPPCL,LPT1:", "HP LaserJet on LPT1:", "LPT1:"},
        EntryRow{"doubled_commas", "HP LaserJet,,HPPCL,,,LPT1:", "HP LaserJet on LPT1:", "LPT1:"},
        EntryRow{"more_fields", "HP,HPPCL,LPT1:,15,45", "HP on LPT1:", "LPT1:"},
        EntryRow{"blank_after_comma", "HP, HPPCL, LPT1:", "HP on  LPT1:", " LPT1:"},
        EntryRow{"port_cut_by_the_short_buffer", kEntry66.c_str(), kPrinter66.c_str(), "LP"},
        EntryRow{"port_cut_by_the_long_buffer", kEntry300.c_str(), kPrinter300.c_str(), ""},
        EntryRow{"no_entry", nullptr, "", ""}, EntryRow{"empty_entry", "", "", ""},
        EntryRow{"two_fields", "HP,HPPCL", "", ""}, EntryRow{"only_commas", ",,,,", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Serves both as the starting file and as the text to compare with after a refusal. Broken is
// listed, but its value holds only commas and so names no driver.
constexpr const char* kInstalled =
    "[windows]\r\ndevice=Old,OLDDRV,LPT1:\r\n"
    "[devices]\r\nOld=OLDDRV,LPT1:\r\nNew=NEWDRV,LPT2:\r\nBroken=,,,\r\n";

struct ChangeRow {
    const char* name;
    std::string description;
    int16_t result;
    const char* entry;  // the new default-printer entry; nullptr: WIN.INI unchanged
};

class DefaultChange : public PaginoTest, public ::testing::WithParamInterface<ChangeRow> {};

TEST_P(DefaultChange, WritesTheEntryOrRefuses) {
    const ChangeRow& row = GetParam();
    writeWinIni(kInstalled);
    char previous[256];
    std::memset(previous, 'x', sizeof previous);
    EXPECT_EQ(lib.DEFPRTR(row.description.c_str(), previous), row.result);
    // The previous default is handed back whatever the outcome, on a refusal as well as on a
    // change.
    EXPECT_STREQ(previous, "Old on LPT1:");
    if (row.entry == nullptr) {
        EXPECT_EQ(readWinIni(), kInstalled);
        EXPECT_EQ(getprtr(), "Old on LPT1:");
    } else {
        std::string text = readWinIni();
        // Finds the entry and not the section header, since "[devices]" has an s where the equals
        // sign would be; the 7 below is the length of "device=".
        const auto at = text.find("device=");
        ASSERT_NE(at, std::string::npos);
        EXPECT_EQ(text.substr(at + 7, text.find('\r', at) - at - 7), row.entry);
    }
}

// 999 stands for a description that is malformed or too long, 998 for a well-formed one whose
// device has no driver listed. The form is checked first: "Old,X" and the device of 128 characters
// are not installed either, yet give 999. The text is split at the first " on ", and the port need
// not be listed for the device, as FILE: shows. A comma in the device would shift the fields of
// the stored entry, and a line break in the port would start a new line in WIN.INI.
INSTANTIATE_TEST_SUITE_P(
    Descriptions, DefaultChange,
    ::testing::Values(
        ChangeRow{"listed_port", "New on LPT2:", 0, "New,NEWDRV,LPT2:"},
        ChangeRow{"another_port", "New on FILE:", 0, "New,NEWDRV,FILE:"},
        ChangeRow{"second_on_stays_in_port", "New on LPT2: on FILE:", 0,
                  "New,NEWDRV,LPT2: on FILE:"},
        ChangeRow{"no_on", "New", 999, nullptr},
        ChangeRow{"on_without_blanks", "New onLPT2:", 999, nullptr},
        ChangeRow{"not_installed", "Ghost on LPT1:", 998, nullptr},
        ChangeRow{"no_driver_listed", "Broken on LPT1:", 998, nullptr},
        ChangeRow{"empty_device", " on LPT1:", 998, nullptr},
        ChangeRow{"empty_port", "New on ", 999, nullptr},
        ChangeRow{"line_break_in_port", "New on LPT2:\r\n[evil]", 999, nullptr},
        ChangeRow{"comma_in_device", "Old,X on LPT1:", 999, nullptr},
        ChangeRow{"description_too_long", "New on " + std::string(249, 'p'), 999, nullptr},
        ChangeRow{"port_too_long", "New on " + std::string(64, 'p'), 999, nullptr},
        ChangeRow{"device_too_long", std::string(128, 'd') + " on LPT1:", 999, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PaginoTest, DefaultChangeTakesPortsUpToTheirLimit) {
    writeWinIni(kInstalled);
    char previous[256];
    const std::string port(63, 'p');
    EXPECT_EQ(lib.DEFPRTR(("New on " + port).c_str(), previous), 0);
    // Read back through getprtr() only: the entry is 11 + 63 = 74 characters long, and GETPORT
    // would see just the first 63.
    EXPECT_EQ(getprtr(), "New on " + port);
}

TEST_F(PaginoTest, DefaultChangeRefusesAnEntryThatWouldNotFit) {
    const std::string driver(200, 'v');
    writeWinIni("[devices]\r\nLong=" + driver + ",LPT1:\r\n");
    char previous[256] = "x";
    // The port of 60 is within its own limit, but the entry would be 4 + 1 + 200 + 1 + 60 = 266
    // characters, more than the 254 that are read back. The call with LPT1: below needs 211 and
    // succeeds, so the length alone is what is refused.
    EXPECT_EQ(lib.DEFPRTR(("Long on " + std::string(60, 'p')).c_str(), previous), 998);
    EXPECT_STREQ(previous, "");
    EXPECT_EQ(lib.DEFPRTR("Long on LPT1:", previous), 0);
    EXPECT_EQ(getprtr(), "Long on LPT1:");
}

TEST_F(PaginoTest, DefaultChangeWithoutPreviousPrinter) {
    writeWinIni("[devices]\r\nNew=NEWDRV,LPT2:\r\n");
    char previous[256] = "x";
    EXPECT_EQ(lib.DEFPRTR("New on LPT2:", previous), 0);
    // With no default set before, the caller's "x" is replaced by an empty string. The file has no
    // "windows" section either, so the change has to add it.
    EXPECT_STREQ(previous, "");
    EXPECT_EQ(getprtr(), "New on LPT2:");
    EXPECT_EQ(getport(), "LPT2:");
}

TEST_F(PaginoTest, DefaultChangeReportsAnUnwritableProfile) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    writeWinIni(kInstalled);
    // Takes write permission from the folder, not from WIN.INI itself: no file can be created,
    // renamed or deleted in it.
    chmod(home.windows().c_str(), 0555);
    char previous[256];
    const int16_t result = lib.DEFPRTR("New on LPT2:", previous);
    // Restored before the checks, so that the folder's contents can be deleted again whatever they
    // find.
    chmod(home.windows().c_str(), 0755);
    EXPECT_EQ(result, 997);
    EXPECT_EQ(readWinIni(), kInstalled);
}

TEST_F(PaginoTest, NullBuffersAreLeftAlone) {
    writeWinIni(kInstalled);
    EXPECT_EQ(lib.GETPRTR(nullptr), 0);
    EXPECT_EQ(lib.GETPORT(nullptr), 0);
    // A null buffer gives 0 although this file would yield a list of 25 characters.
    EXPECT_EQ(lib.PRTRS(nullptr), 0);
    EXPECT_EQ(lib.DEFPRTR(nullptr, nullptr), 999);
    EXPECT_EQ(lib.PRTRCAP(nullptr), 996);
    EXPECT_EQ(lib.WEP(0), 1);
    EXPECT_EQ(readWinIni(), kInstalled);
}

}  // namespace
