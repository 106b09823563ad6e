// The rules on the text of the user's CUPS destinations: one queue's line changes, every
// other line stays byte for byte.
#include "platform/printer/lpoptions.h"

#include <gtest/gtest.h>

namespace {

namespace lp = platform::lpoptions;

constexpr const char* kFile =
    "# kept as it is\n"
    "Dest Keller copies=5\n"
    "Default Labor sides=two-sided-long-edge\n"
    "Dest Labor/entwurf print-quality=3\n"
    "Dest Archiv media=A4 printer-info='Im Keller'\n";

struct DefaultRow {
    const char* name;
    const char* queue;
    const char* expected;
};

class NewDefault : public ::testing::TestWithParam<DefaultRow> {};

TEST_P(NewDefault, OnlyTheTwoDefaultLinesChange) {
    EXPECT_EQ(lp::withDefault(kFile, GetParam().queue), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, NewDefault,
    ::testing::Values(
        DefaultRow{"queue_with_a_line", "Keller",
                   "# kept as it is\nDefault Keller copies=5\n"
                   "Dest Labor sides=two-sided-long-edge\nDest Labor/entwurf print-quality=3\n"
                   "Dest Archiv media=A4 printer-info='Im Keller'\n"},
        DefaultRow{"queue_without_a_line", "Buero",
                   "# kept as it is\nDest Keller copies=5\n"
                   "Dest Labor sides=two-sided-long-edge\nDest Labor/entwurf print-quality=3\n"
                   "Dest Archiv media=A4 printer-info='Im Keller'\nDefault Buero\n"},
        DefaultRow{"same_default_again", "Labor", kFile}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Lpoptions, PreviousDefaultWithNothingElseToSayIsDropped) {
    EXPECT_EQ(lp::withDefault("Default Labor\nDest Keller copies=5\n", "Keller"),
              "Default Keller copies=5\n");
}

TEST(Lpoptions, OptionsChangeOnTheQueuesOwnLineOnly) {
    EXPECT_EQ(lp::withOptions(kFile, "Labor", {{"copies", "2"}, {"sides", "one-sided"}}, {}),
              "# kept as it is\nDest Keller copies=5\n"
              "Default Labor copies=2 sides=one-sided\nDest Labor/entwurf print-quality=3\n"
              "Dest Archiv media=A4 printer-info='Im Keller'\n");
    EXPECT_EQ(lp::withOptions("Dest Keller PageSize=A4 copies=5\n", "Keller", {{"media", "A5"}},
                              {"PageSize"}),
              "Dest Keller copies=5 media=A5\n");
    EXPECT_EQ(lp::withOptions("", "Neu", {{"printer-info", "Am Fenster"}}, {}),
              "Dest Neu printer-info=Am\\ Fenster\n");
}

TEST(Lpoptions, ReadsTheDefaultAndTheQueuesOptions) {
    EXPECT_EQ(lp::defaultQueue(kFile), "Labor");
    EXPECT_EQ(lp::defaultQueue("Dest Labor copies=2\n"), "");
    const lp::Options archiv = lp::optionsOf(kFile, "Archiv");
    ASSERT_EQ(archiv.size(), 2u);
    EXPECT_EQ(archiv[1], (std::pair<std::string, std::string>{"printer-info", "Im Keller"}));
    EXPECT_EQ(lp::optionsOf(lp::withOptions("", "Neu", {{"x", "a 'b' \\c"}}, {}), "Neu")[0].second,
              "a 'b' \\c");
}

}  // namespace
