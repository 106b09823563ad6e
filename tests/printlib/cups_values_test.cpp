// Values of CUPS queues that must be right, not merely present: long queue names, defaults
// no description can name, resolutions with two different axes, classes and the printable
// area of a size of the user's own.
#include <cstring>
#include <string>
#include <vector>

#include "cups_fixture.h"

namespace {

using QueueValues = pagino_test::CupsQueues;

TEST_F(QueueValues, QueueNamesUpTo127BytesServeEveryExport) {
    const std::string name(100, 'L');
    ASSERT_TRUE(cups.addQueue(name));
    char previous[256];
    ASSERT_EQ(lib.DEFPRTR((name + " on CUPS:").c_str(), previous), 0);
    EXPECT_EQ(getprtr(), name + " on CUPS:");
    int16_t caps[28] = {};
    EXPECT_EQ(lib.PRTRCAP(caps), 0);
    EXPECT_EQ(caps[23], 600);
    EXPECT_EQ(lib.PAGINO(0, 0x0001, 2, 1), 1);
    EXPECT_EQ(lib.PAGINO(0, 0x0001, 0, 0), 2);
}

TEST_F(QueueValues, DefaultNoDescriptionCanNameIsNoDefault) {
    ASSERT_TRUE(cups.addQueue("Drucker,2"));
    ASSERT_EQ(cups.run({"lpoptions", "-d", "Drucker,2"}), 0);
    writeWinIni("[windows]\r\ndevice=Buero,PAGICUPS,CUPS:\r\n");
    EXPECT_EQ(getprtr(), "");
    EXPECT_EQ(getport(), "");
}

TEST_F(QueueValues, ResolutionWithTwoAxesCanBeChosenOneFieldAtATime) {
    ASSERT_EQ(lib.PAGINO(0, 0x0400, 300, 1), 600);
    ASSERT_EQ(lib.PAGINO(0, 0x2000, 0, 0), 300);
    // 1200 x 300 is not offered: the x the caller asked for, and the y nearest to 300.
    ASSERT_EQ(lib.PAGINO(0, 0x0400, 1200, 1), 300);
    EXPECT_EQ(lib.PAGINO(0, 0x2000, 0, 0), 600);
    EXPECT_NE(userOptions("Buero").find(" printer-resolution=1200x600dpi "), std::string::npos)
        << userOptions("Buero");
    // And back: x 300 offered with y 300 only.
    ASSERT_EQ(lib.PAGINO(0, 0x0400, 300, 1), 1200);
    EXPECT_EQ(lib.PAGINO(0, 0x2000, 0, 0), 300);
    // A y of its own: 600 with the x nearest to 300 that has it.
    ASSERT_EQ(lib.PAGINO(0, 0x2000, 600, 1), 300);
    EXPECT_EQ(lib.PAGINO(0, 0x0400, 0, 0), 600);
}

// A vertical resolution asked for while a quality stands in place of the resolution: the
// resolution with that y replaces the quality, as a horizontal one does.
TEST_F(QueueValues, VerticalResolutionReplacesAStoredQuality) {
    ASSERT_EQ(lib.PAGINO(0, 0x0400, -1, 1), 600);
    ASSERT_NE(userOptions("Buero").find(" print-quality=3 "), std::string::npos)
        << userOptions("Buero");
    ASSERT_EQ(lib.PAGINO(0, 0x2000, 300, 1), 600);
    EXPECT_EQ(lib.PAGINO(0, 0x2000, 0, 0), 300);
    EXPECT_EQ(lib.PAGINO(0, 0x0400, 0, 0), 300);
    EXPECT_NE(userOptions("Buero").find(" printer-resolution=300dpi "), std::string::npos)
        << userOptions("Buero");
    EXPECT_EQ(userOptions("Buero").find("print-quality"), std::string::npos)
        << userOptions("Buero");
}

TEST_F(QueueValues, ClassWithoutValuesOfItsOwnGivesNoInformationContext) {
    ASSERT_EQ(cups.run({"lpadmin", "-p", "Buero", "-c", "Gruppe"}), 0);
    ASSERT_EQ(cups.run({"lpoptions", "-d", "Gruppe"}), 0);
    ASSERT_EQ(getprtr(), "Gruppe on CUPS:");
    int16_t caps[28];
    std::memset(caps, 0x55, sizeof caps);
    EXPECT_EQ(lib.PRTRCAP(caps), 996);
    EXPECT_EQ(caps[4], 0x5555);  // untouched
}

TEST_F(QueueValues, SizeOfTheUsersOwnKeepsTheQueuesMargins) {
    ASSERT_EQ(lib.PAGINO(0, 0x0008, 1000, 1), 2100);
    ASSERT_EQ(lib.PAGINO(0, 0x0004, 1500, 1), 2970);
    ASSERT_NE(userOptions("Buero").find(" media=Custom.100x150mm "), std::string::npos)
        << userOptions("Buero");
    int16_t caps[28] = {};
    ASSERT_EQ(lib.PRTRCAP(caps), 0);
    // 100 x 150 mm less 2 x 18 and 2 x 36 points (the PPD's hardware margins).
    EXPECT_EQ(caps[2], 87);
    EXPECT_EQ(caps[3], 124);
}

TEST_F(QueueValues, CopiesThatAreNoNumberReadAsOne) {
    ASSERT_EQ(cups.run({"lpoptions", "-p", "Buero", "-o", "copies=viele"}), 0);
    EXPECT_EQ(lib.PAGINO(0, 0x0100, 0, 0), 1);
}

TEST_F(QueueValues, CustomSizeWiderThanTheQueueTakesIsNotStored) {
    // The PPD takes widths up to 864 points (304.8 mm).
    EXPECT_EQ(lib.PAGINO(0, 0x0008, 3100, 1), 2100);
    EXPECT_EQ(userOptions("Buero").find("Custom."), std::string::npos) << userOptions("Buero");
    EXPECT_EQ(lib.PAGINO(0, 0x0008, 0, 0), 2100);
    EXPECT_EQ(lib.PAGINO(0, 0x0008, 3040, 1), 2100);
    EXPECT_NE(userOptions("Buero").find(" media=Custom.304x297mm "), std::string::npos)
        << userOptions("Buero");
}

struct ColourRow {
    const char* name;
    std::vector<std::string> command;
};

class ColourSource : public QueueValues, public ::testing::WithParamInterface<ColourRow> {};

TEST_P(ColourSource, MonochromeFromWhereverCupsKeepsIt) {
    ASSERT_EQ(lib.PAGINO(0, 0x0800, 0, 0), 2);
    ASSERT_EQ(cups.run(GetParam().command), 0);
    EXPECT_EQ(lib.PAGINO(0, 0x0800, 0, 0), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ColourSource,
    ::testing::Values(
        ColourRow{"users_ppd_option", {"lpoptions", "-p", "Buero", "-o", "ColorModel=Gray"}},
        ColourRow{"users_ipp_option",
                  {"lpoptions", "-p", "Buero", "-o", "print-color-mode=monochrome"}},
        ColourRow{"queue_default", {"lpadmin", "-p", "Buero", "-o", "ColorModel=Gray"}}),
    [](const auto& info) { return std::string(info.param.name); });

class EverywhereQueue : public QueueValues {
  protected:
    void SetUp() override {
        QueueValues::SetUp();
        ASSERT_TRUE(cups.addEverywhereQueue("Eve")) << "ippeveprinter or lpadmin failed";
        ASSERT_EQ(cups.run({"lpoptions", "-d", "Eve"}), 0);
        ASSERT_EQ(getprtr(), "Eve on CUPS:");
    }
};

TEST_F(EverywhereQueue, StoredDraftQualityReadsBackAsDraft) {
    ASSERT_EQ(lib.PAGINO(0, 0x0400, -1, 1), 600);
    EXPECT_NE(userOptions("Eve").find(" print-quality=3 "), std::string::npos)
        << userOptions("Eve");
    EXPECT_EQ(lib.PAGINO(0, 0x0400, 0, 0), -1);
    // A resolution again replaces the quality.
    ASSERT_EQ(lib.PAGINO(0, 0x0400, 600, 1), -1);
    EXPECT_EQ(lib.PAGINO(0, 0x0400, 0, 0), 600);
}

// The printer's own tray ("main", bin 1) where the server states no default tray of its own,
// and a tray the user chose still wins over it.
TEST_F(EverywhereQueue, DefaultTrayIsThePrintersOwn) {
    EXPECT_EQ(lib.PAGINO(0, 0x0200, 0, 0), 1);
    ASSERT_EQ(cups.run({"lpoptions", "-p", "Eve", "-o", "media-source=auto"}), 0);
    EXPECT_EQ(lib.PAGINO(0, 0x0200, 0, 0), 7);
}

}  // namespace
