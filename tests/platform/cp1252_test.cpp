/*
 * Checks the Windows-1252 functions in both directions: case mapping on raw bytes, and conversion
 * between those bytes and UTF-8 text. Two tables of rows drive the case pairs and the refused
 * texts; plain tests cover bytes without a case partner, the full byte range and a few known
 * characters. encode returns an optional, so success is compared with bytes and refusal with
 * nullopt.
 */
#include "platform/cp1252.h"

#include <gtest/gtest.h>

namespace cp = platform::cp1252;

struct CaseRow {
    // Becomes part of the test name, so it must be unique in its table and use only letters,
    // digits and underscores.
    const char* name;
    std::string lower, upper;
};

class CaseMapping : public ::testing::TestWithParam<CaseRow> {};

TEST_P(CaseMapping, MapsBothWays) {
    const auto& row = GetParam();
    EXPECT_EQ(cp::upper(row.lower), row.upper);
    EXPECT_EQ(cp::lower(row.upper), row.lower);
    EXPECT_TRUE(cp::equalsNoCase(row.lower, row.upper));
}

// The distance between the cases varies: 0xE4 to 0xC4 is 0x20, 0x9A to 0x8A is 0x10, and 0xFF goes
// to 0x9F, so one fixed offset cannot pass.
INSTANTIATE_TEST_SUITE_P(Rows, CaseMapping,
                         ::testing::Values(CaseRow{"ascii", "hans", "HANS"},
                                           CaseRow{"umlauts", "\xE4\xF6\xFC", "\xC4\xD6\xDC"},
                                           CaseRow{"caron_and_ligature", "\x9A\x9C\x9E",
                                                   "\x8A\x8C\x8E"},
                                           CaseRow{"y_diaeresis", "\xFF", "\x9F"}),
                         [](const auto& info) { return std::string(info.param.name); });

// 0xF7 and 0xD7 lie 0x20 apart like a letter pair but are signs; the capitals of 0xDF and 0xB5
// have no byte in Windows-1252.
TEST(CaseMapping, LeavesSharpSMicroAndDivisionSign) {
    EXPECT_EQ(cp::upper("\xDF\xB5\xF7"), "\xDF\xB5\xF7");
    EXPECT_EQ(cp::lower("\xD7"), "\xD7");
}

TEST(Decoding, EveryByteRoundTrips) {
    std::string all;
    // The counter is an int because a char could never reach 256; byte 0 is part of the string
    // too.
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    const std::string text = cp::decode(all);
    EXPECT_EQ(cp::encode(text), all);
    EXPECT_TRUE(cp::fits(text));
}

TEST(Decoding, EuroAndUmlauts) {
    EXPECT_EQ(cp::decode("\x80 \xE4 \x84\x93"), "€ ä „“");
    EXPECT_EQ(cp::encode("€ß"), std::optional<std::string>("\x80\xDF"));
}

struct NoFitRow {
    const char* name;
    std::string text;
};

class EncodingRefuses : public ::testing::TestWithParam<NoFitRow> {};

// Nothing becomes "?": a text Windows-1252 cannot hold is refused as a whole.
TEST_P(EncodingRefuses, TextsWindows1252CannotHold) {
    EXPECT_EQ(cp::encode(GetParam().text), std::nullopt);
    EXPECT_FALSE(cp::fits(GetParam().text));
}

// "é" has a byte, but "e" plus a combining accent is refused, so encode does not compose first.
INSTANTIATE_TEST_SUITE_P(Rows, EncodingRefuses,
                         ::testing::Values(NoFitRow{"cjk", "a中b"}, NoFitRow{"l_stroke", "Łódź"},
                                           NoFitRow{"arrow", "→"}, NoFitRow{"emoji", "😀"},
                                           NoFitRow{"combining_acute", "e\u0301"},
                                           NoFitRow{"cut_sequence", "a\xC3"},
                                           // The C1 controls whose bytes Windows-1252 gives to
                                           // "€", "…" and "Ÿ" are not those bytes.
                                           NoFitRow{"c1_control_80", "\u0080"},
                                           NoFitRow{"c1_control_nel", "a\u0085"},
                                           NoFitRow{"c1_control_9f", "\u009F"}),
                         [](const auto& info) { return std::string(info.param.name); });
