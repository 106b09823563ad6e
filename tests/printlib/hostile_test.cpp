// WIN.INI files no printer set-up writes: every export keeps to its buffers and its codes.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "pagino_fixture.h"

namespace {

using pagino_test::PaginoTest;

// A caller's buffer of exactly the documented size, watched by guard bytes behind it (and,
// under AddressSanitizer, by the end of the allocation when the guard is absent).
class Buffer {
  public:
    // Payload and guard are filled with the same non-zero byte, so the text has an end only where
    // the library writes one.
    explicit Buffer(std::size_t size) : size_(size), bytes_(new char[size + kGuard]) {
        std::memset(bytes_.get(), 0x7E, size + kGuard);
    }
    char* data() { return bytes_.get(); }
    bool guardIntact() const {
        for (std::size_t i = size_; i < size_ + kGuard; ++i)
            if (bytes_[i] != 0x7E) return false;
        return true;
    }
    // The search runs on into the guard, so a result of size_ or more means that no terminator
    // lies within the documented size. Callers therefore compare with "less than size".
    std::size_t length() const { return ::strnlen(bytes_.get(), size_ + kGuard); }

  private:
    static constexpr std::size_t kGuard = 16;
    std::size_t size_;
    std::unique_ptr<char[]> bytes_;
};

// The name becomes part of the test's name, so it must be unique and consist of letters, digits
// and underscores. The content is a std::string because one row contains NUL bytes.
struct HostileRow {
    const char* name;
    std::string ini;
};

std::string manyPrinters(int count) {
    std::string ini = "[windows]\r\ndevice=P1,PAGIREF,LPT1:\r\n[devices]\r\n";
    for (int i = 0; i < count; ++i) ini += "P" + std::to_string(i) + "=PAGIREF,LPT1:,LPT2:\r\n";
    return ini;
}

// The loop adds two characters at a time and ends at 1020, which makes 510 ports per printer. With
// 100 printers that is 51,000 descriptions, far more than a list of 32,767 characters can hold.
std::string manyPorts() {
    std::string ports;
    while (ports.size() < 1020) ports += ",a";
    std::string ini = "[devices]\r\n";
    for (int i = 0; i < 100; ++i) ini += "K" + std::to_string(i) + "=D" + ports + "\r\n";
    return ini;
}

const std::string kLong(10000, 'x');
// An array, not a pointer, so that sizeof counts past the embedded NULs; the row using it
// subtracts 1 for the literal's own terminator. A digit from 0 to 7 right after \0 would be read
// as part of the escape.
constexpr char kNulIni[] =
    "[windows]\r\ndevice=P\0X,PAGI\0REF,LPT1:\r\n[devices]\r\nA\0B=D\0,LPT1:\r\nC=D,LP\0T2:\r\n";

class Hostile : public PaginoTest, public ::testing::WithParamInterface<HostileRow> {
  protected:
    // The base set-up has to come first, since the driver and WIN.INI are put into the environment
    // it prepares.
    void SetUp() override {
        PaginoTest::SetUp();
        installDriver(PAGIREF_DRIVER, "PAGIREF.DRV");
        writeWinIni(GetParam().ini);
    }
};

// The reading exports run on the row's untouched file; PAGINO and DEFPRTR, which can change
// WIN.INI, follow. The guards are checked at the end and so cover the calls before them.
TEST_P(Hostile, EveryExportKeepsToItsBuffers) {
    Buffer printer(256), port(64), list(32768), previous(256);
    EXPECT_EQ(lib.GETPRTR(printer.data()), 0);
    EXPECT_LT(printer.length(), 256u);
    EXPECT_EQ(lib.GETPORT(port.data()), 0);
    EXPECT_LT(port.length(), 64u);
    const int16_t length = lib.PRTRS(list.data());
    EXPECT_GE(length, 0);
    EXPECT_EQ(static_cast<std::size_t>(length), list.length());

    // The same number of values as the example application prints in its capabilities line.
    int16_t caps[28];
    const int16_t capsResult = lib.PRTRCAP(caps);
    EXPECT_TRUE(capsResult == 0 || capsResult == 996) << capsResult;
    const int16_t modeResult = lib.PAGINO(0, 1, 2, 0);
    EXPECT_TRUE(modeResult == 1 || modeResult >= 996) << modeResult;

    // The descriptions include an over-long name with and without a port, an over-long port, a
    // bare separator, and 255 characters without a separator, which with the terminator fill 256
    // bytes exactly.
    for (const std::string& description :
         {kLong, kLong + " on LPT1:", "x on " + kLong, std::string("P1 on LPT1:"),
          std::string(" on "), std::string(255, 'y')}) {
        const int16_t result = lib.DEFPRTR(description.c_str(), previous.data());
        EXPECT_TRUE(result == 0 || result >= 997) << result;
        EXPECT_LT(previous.length(), 256u);
    }
    EXPECT_TRUE(printer.guardIntact());
    EXPECT_TRUE(port.guardIntact());
    EXPECT_TRUE(list.guardIntact());
    EXPECT_TRUE(previous.guardIntact());
}

INSTANTIATE_TEST_SUITE_P(
    Files, Hostile,
    ::testing::Values(
        HostileRow{"long_fields", "[windows]\r\ndevice=" + kLong + "," + kLong + "," + kLong +
                                      "\r\n[devices]\r\n" + kLong + "=" + kLong + "," + kLong +
                                      "\r\nP=" + kLong + "\r\n"},
        HostileRow{"long_port_after_short_fields", "[windows]\r\ndevice=A,PAGIREF," + kLong +
                                                       "\r\n[devices]\r\nA=D," + kLong + "\r\n"},
        HostileRow{"five_thousand_printers", manyPrinters(5000)},
        HostileRow{"list_beyond_its_length", manyPorts()},
        HostileRow{"nul_bytes", std::string(kNulIni, sizeof kNulIni - 1)},
        HostileRow{"no_device_key", "[windows]\r\nload=\r\n[devices]\r\nA=D,LPT1:\r\n"},
        HostileRow{"devices_only_commas",
                   "[windows]\r\ndevice=,,,\r\n[devices]\r\n,,,,=,,,,\r\n"
                   "A=,,,,,,,,\r\n"},
        HostileRow{"no_line_ends", "[windows]device=A,B,C[devices]A=B,C"},
        HostileRow{"binary", std::string(4096, '\xFF') + "\r\n[devices]\r\n\x01\x02=\x03,\x04"}),
    [](const auto& info) { return std::string(info.param.name); });

// Counting a terminator per name, P0 to P99 take 390 bytes and three-digit names 5 each, so 1024
// bytes are used up near P225. That list has roughly 6,000 characters, so it is the key names that
// end it and not the list's own limit.
TEST_F(PaginoTest, ListOfFiveThousandPrintersStopsAtTheKeyBuffer) {
    writeWinIni(manyPrinters(5000));
    Buffer list(32768);
    const int16_t length = lib.PRTRS(list.data());
    const std::string text(list.data());
    EXPECT_EQ(static_cast<std::size_t>(length), text.size());
    EXPECT_EQ(text.rfind("P0 on LPT1:;P0 on LPT2:;P1 on LPT1:", 0), 0u);
    EXPECT_EQ(text.find("P4999"), std::string::npos);  // beyond 1024 bytes of key names
    EXPECT_TRUE(list.guardIntact());
}

TEST_F(PaginoTest, LongestListEndsAtADescription) {
    writeWinIni(manyPorts());
    Buffer list(32768);
    const int16_t length = lib.PRTRS(list.data());
    const std::string text(list.data());
    EXPECT_EQ(static_cast<std::size_t>(length), text.size());
    EXPECT_LE(length, 32767);
    // A further description with its semicolon, such as ";K10 on a", takes at most 9 characters,
    // so a list that stops only for lack of space ends closer than 16 to the limit. The check
    // below shows that the last one is not cut.
    EXPECT_GT(length, 32767 - 16);
    EXPECT_EQ(text.substr(text.size() - 5), " on a");
    EXPECT_TRUE(list.guardIntact());
}

// 3,638 descriptions "Pnn on a" and a last one whose port has `lastPort` characters: with
// 18 the list is 32,767 characters long, the longest whose length fits the result.
std::string listOfLength(std::size_t lastPort) {
    std::string ini = "[devices]\r\n";
    int left = 3638;
    for (int printer = 0; left > 0; ++printer) {
        // At most 500 ports go on one line, so 3,638 become seven full printers and one with 138.
        // The numbers stay single digits, P00 to P07, which keeps each description with its
        // semicolon at 9 characters: 3,638 * 9 = 32,742, and "Z99 on " plus 18 makes 32,767.
        const int ports = std::min(left, 500);
        ini += "P0" + std::to_string(printer) + "=D";
        for (int i = 0; i < ports; ++i) ini += ",a";
        ini += "\r\n";
        left -= ports;
    }
    return ini + "Z99=D," + std::string(lastPort, 'z') + "\r\n";
}

TEST_F(PaginoTest, ListOfExactly32767CharactersIsKeptWhole) {
    writeWinIni(listOfLength(18));
    Buffer list(32768);
    EXPECT_EQ(lib.PRTRS(list.data()), 32767);
    // The 26 characters are the semicolon, the 7 of "Z99 on " and the 18 of the port.
    EXPECT_EQ(std::string(list.data()).substr(32767 - 26), ";Z99 on " + std::string(18, 'z'));
    EXPECT_TRUE(list.guardIntact());
}

TEST_F(PaginoTest, ListOneCharacterLongerEndsBeforeTheLastDescription) {
    writeWinIni(listOfLength(19));
    Buffer list(32768);
    // The whole list would have 32,768 characters, leaving no room for the terminator. The last
    // description goes together with its semicolon, which leaves 32,741.
    EXPECT_EQ(lib.PRTRS(list.data()), 32767 - 1 - 7 - 18);
    EXPECT_EQ(std::string(list.data()).find("Z99"), std::string::npos);
    EXPECT_TRUE(list.guardIntact());
}

}  // namespace
