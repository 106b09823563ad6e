#include "platform/cp1252.h"

#include <gtest/gtest.h>

namespace cp = platform::cp1252;

struct CaseRow {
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

INSTANTIATE_TEST_SUITE_P(
    Rows, CaseMapping,
    ::testing::Values(CaseRow{"ascii", "hans", "HANS"},
                      CaseRow{"umlauts", "\xE4\xF6\xFC", "\xC4\xD6\xDC"},
                      CaseRow{"caron_and_ligature", "\x9A\x9C\x9E", "\x8A\x8C\x8E"},
                      CaseRow{"y_diaeresis", "\xFF", "\x9F"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CaseMapping, LeavesSharpSMicroAndDivisionSign) {
    EXPECT_EQ(cp::upper("\xDF\xB5\xF7"), "\xDF\xB5\xF7");
    EXPECT_EQ(cp::lower("\xD7"), "\xD7");
}

TEST(Unicode, RoundTripsEveryByte) {
    std::string all;
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(cp::fromUtf8(cp::toUtf8(all)), all);
}

TEST(Unicode, EuroAndUmlautsAndUnmappable) {
    EXPECT_EQ(cp::toUtf8("\x80 \xE4"), "\u20AC \u00E4");
    EXPECT_EQ(cp::fromUtf8("\u20AC\u00DF"), "\x80\xDF");
    EXPECT_EQ(cp::fromUtf8("a\u4E2Db"), "a?b");      // CJK cannot be held
    EXPECT_EQ(cp::fromUtf8("a\xC3"), "a?");           // cut sequence
}

TEST(Unicode, RecognisesUtf8Files) {
    EXPECT_TRUE(cp::isUtf8Text("T\xC3\xBCr"));         // "Tür" in UTF-8
    EXPECT_FALSE(cp::isUtf8Text("T\xFCr"));            // "Tür" in Windows-1252
    EXPECT_FALSE(cp::isUtf8Text("plain ascii"));       // nothing to tell: read as 1252
    EXPECT_FALSE(cp::isUtf8Text("\xED\xA0\x80"));      // surrogate half
}
