// The rules on the text of the user's CUPS destinations: one queue's line changes, every
// other line stays byte for byte.
#include "platform/printer/lpoptions.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

#include "hostile.h"
#include "temp_home.h"

namespace {

namespace lp = platform::lpoptions;

// Holds one of each kind of line that the rules must tell apart: a comment, a plain queue, the
// default, an instance of the default queue after a slash, and a quoted value with a blank.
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

// Comparing the whole text also proves that the comment, the instance and the quoting come through
// unchanged.
TEST_P(NewDefault, OnlyTheTwoDefaultLinesChange) {
    EXPECT_EQ(lp::withDefault(kFile, GetParam().queue), GetParam().expected);
}

// A queue with a line becomes the default in place, and the old default turns into a Dest line
// where it stood. A queue without one gets a new line at the end. Choosing the present default
// again gives back the same bytes.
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

// Labor has no options here, so turning its line into Dest would leave a line that says nothing.
// In kFile it has "sides" and is kept.
TEST(Lpoptions, PreviousDefaultWithNothingElseToSayIsDropped) {
    EXPECT_EQ(lp::withDefault("Default Labor\nDest Keller copies=5\n", "Keller"),
              "Default Keller copies=5\n");
}

TEST(Lpoptions, OptionsChangeOnTheQueuesOwnLineOnly) {
    // The old value of "sides" is replaced, not repeated, and the line keeps its Default keyword.
    // "Labor/entwurf" counts as a separate destination and is left alone.
    EXPECT_EQ(lp::withOptions(kFile, "Labor", {{"copies", "2"}, {"sides", "one-sided"}}, {}),
              "# kept as it is\nDest Keller copies=5\n"
              "Default Labor copies=2 sides=one-sided\nDest Labor/entwurf print-quality=3\n"
              "Dest Archiv media=A4 printer-info='Im Keller'\n");
    // The last argument names options to remove: PageSize goes, copies stays, and the new media is
    // put at the end.
    EXPECT_EQ(lp::withOptions("Dest Keller PageSize=A4 copies=5\n", "Keller", {{"media", "A5"}},
                              {"PageSize"}),
              "Dest Keller copies=5 media=A5\n");
    // A queue without a line gets a Dest line, even in an empty file, and the blank in the value
    // is escaped with a backslash.
    EXPECT_EQ(lp::withOptions("", "Neu", {{"printer-info", "Am Fenster"}}, {}),
              "Dest Neu printer-info=Am\\ Fenster\n");
}

TEST(Lpoptions, ReadsTheDefaultAndTheQueuesOptions) {
    EXPECT_EQ(lp::defaultQueue(kFile), "Labor");
    // Without a Default line the answer is empty; a Dest line is not taken in its place.
    EXPECT_EQ(lp::defaultQueue("Dest Labor copies=2\n"), "");
    const lp::Options archiv = lp::optionsOf(kFile, "Archiv");
    ASSERT_EQ(archiv.size(), 2u);
    EXPECT_EQ(archiv[1], (std::pair<std::string, std::string>{"printer-info", "Im Keller"}));
    // Writing and reading must cancel out: the blanks, quotes and backslash come back exactly as
    // they were given.
    EXPECT_EQ(lp::optionsOf(lp::withOptions("", "Neu", {{"x", "a 'b' \\c"}}, {}), "Neu")[0].second,
              "a 'b' \\c");
}

// Writers killed at random moments while they change a queue's options, two at a time: the
// file is always one whole version, old or new, the lock never stays taken for the next
// writer, and that writer clears the temporary files the killed ones left behind.
TEST(Lpoptions, WritersKilledMidwayLeaveAWholeFileAndAFreeLock) {
    using namespace std::chrono_literals;
    testing_support::TempHome home;
    const std::string vorherHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    // update and readUserFile work below HOME, so pointing it at the temporary directory keeps the
    // user's real destinations out of the test.
    setenv("HOME", home.root().c_str(), 1);
    const std::filesystem::path ordner = home.root() / ".cups";
    // Long enough that a file written in place would often be found half written.
    std::string kopf;
    // The 600 lines add up to 22,090 bytes.
    for (int i = 0; i < 600; ++i)
        kopf += "# eine Zeile, die bleibt, Nummer " + std::to_string(i) + "\n";
    testing_support::TempHome::write(ordner / "lpoptions", kopf + "Dest Labor copies=1\n");
    // Builds the change handed to update. The inner function copies n, so it stays valid after
    // kopien has returned.
    const auto kopien = [](long n) {
        return [n](std::string_view file) {
            return lp::withOptions(file, "Labor", {{"copies", std::to_string(n)}}, {});
        };
    };
    const std::regex ganz("Dest Labor copies=[0-9]+\n");
    int halb = 0;
    std::string beispiel;
    // The starts_with test must come first: it ensures that the text is at least as long as kopf
    // before the iterator is moved that far. The rest must match completely, so a truncated or
    // doubled last line counts as broken. The tail of the first broken file is kept for the
    // failure message.
    const auto pruefen = [&] {
        const std::string text = testing_support::TempHome::read(ordner / "lpoptions");
        const bool ok = text.starts_with(kopf) &&
                        std::regex_match(text.begin() + long(kopf.size()), text.end(), ganz);
        if (!ok && halb++ == 0) beispiel = text.substr(text.size() > 60 ? text.size() - 60 : 0);
    };
    const int kills = testing_support::killAtRandomMoments(
        [&](int n) {
            // A writer never ends by itself and changes the file until it is killed. The factor
            // keeps the numbers of different writers apart for their first 100,000 rounds: writer
            // 3 starts at 300000.
            for (long i = 0;; ++i)
                lp::update(kopien(n * 100000L + i), std::chrono::steady_clock::now() + 10s);
        },
        150, 2, 3000us, 20261221, pruefen);
    EXPECT_EQ(kills, 150);
    EXPECT_EQ(halb, 0) << "e.g. a file ending in \"" << beispiel << "\"";

    // Stale only once they are older than a live write's could be.
    sleep(2);
    const auto start = std::chrono::steady_clock::now();
    // A lock still held by a killed writer would use up the two seconds and make update fail.
    EXPECT_TRUE(lp::update(kopien(7), start + 2s)) << "the lock stayed taken";
    EXPECT_EQ(lp::optionsOf(lp::readUserFile(), "Labor"), (lp::Options{{"copies", "7"}}));
    // Only the file and its lock may remain, so a leftover temporary file is reported by name.
    for (const auto& e : std::filesystem::directory_iterator(ordner)) {
        const std::string name = e.path().filename().string();
        EXPECT_TRUE(name == "lpoptions" || name == "lpoptions.lock") << name << " left behind";
    }
    setenv("HOME", vorherHome.c_str(), 1);
}

}  // namespace
