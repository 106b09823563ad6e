/*
 * Checks the running of a list of steps where a failing step leads to a question instead of ending
 * the program flow. The callback gets the error and the step's position, counted from 1, and its
 * answer decides: 2 or 3 breaks off, 4 repeats the step, 5 goes on with the next.
 * SchritteUeberspringen asks nobody and goes on after a failure.
 */
#include "common/schritte.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

using common::Ablauf;
using platform::RuntimeError;

namespace {

// Steps that record their runs; step 2 fails while `failures` is above zero.
struct Fixture {
    std::string log;
    int failures = 1;
    // The lambdas hold this, so the Fixture has to outlive the returned list.
    std::vector<common::Schritt> steps() {
        return {[this] { log += "1"; },
                [this] {
                    // Logged before the throw, so the log shows attempts, not successes.
                    log += "2";
                    if (failures-- > 0) throw RuntimeError(53);
                },
                [this] { log += "3"; }};
    }
};

}  // namespace

TEST(SchritteAusfuehren, RunsAllStepsWithoutReportWhenNothingFails) {
    Fixture f;
    f.failures = 0;
    int reports = 0;
    EXPECT_EQ(common::SchritteAusfuehren(f.steps(), [&](auto&, int) { return ++reports, 3; }),
              Ablauf::Fertig);
    EXPECT_EQ(f.log, "123");
    EXPECT_EQ(reports, 0);
}

TEST(SchritteAusfuehren, AppliesTheAnswer) {
    struct Row {
        int answer;
        const char* log;
        Ablauf ablauf;
    };
    // With one failure, answer 4 gives "1223": step 2 fails, runs again and passes. Answer 5 gives
    // "123", as the failed attempt is logged and not repeated.
    for (const Row& row : {Row{3, "12", Ablauf::Abgebrochen}, Row{4, "1223", Ablauf::Fertig},
                           Row{5, "123", Ablauf::Fertig}, Row{2, "12", Ablauf::Abgebrochen}}) {
        Fixture f;
        int seenNumber = 0, seenPos = 0;
        const auto ablauf =
            common::SchritteAusfuehren(f.steps(), [&](const RuntimeError& e, int pos) {
                seenNumber = e.nummer();
                seenPos = pos;
                return row.answer;
            });
        EXPECT_EQ(f.log, row.log) << "answer " << row.answer;
        EXPECT_EQ(ablauf, row.ablauf) << "answer " << row.answer;
        EXPECT_EQ(seenNumber, 53);
        EXPECT_EQ(seenPos, 2);
    }
}

TEST(SchritteAusfuehren, RetryRunsTheStepAgainUntilItSucceeds) {
    Fixture f;
    f.failures = 3;
    int reports = 0;
    common::SchritteAusfuehren(f.steps(), [&](auto&, int) { return ++reports, 4; });
    EXPECT_EQ(reports, 3);
    EXPECT_EQ(f.log, "122223");
}

TEST(SchritteAusfuehren, ForeignExceptionsBecomeRunTimeErrors) {
    int number = 0;
    common::SchritteAusfuehren({[] { throw std::bad_alloc(); }},
                               [&](const RuntimeError& e, int) { return number = e.nummer(), 5; });
    EXPECT_EQ(number, 7);
}

TEST(SchritteUeberspringen, LeavesOutFailingSteps) {
    Fixture f;
    f.failures = 100;
    common::SchritteUeberspringen(f.steps());
    EXPECT_EQ(f.log, "123");
}
