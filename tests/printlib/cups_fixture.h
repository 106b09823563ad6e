// The library against a private cupsd with the queues "Buero" (the server's default) and
// "Labor", both of the test PPD.
#pragma once

#include <cstring>
#include <string>

#include "pagino_fixture.h"
#include "private_cups.h"

namespace pagino_test {

// Builds a private server for each test; SetUp stops at its first failed step, so a test body
// starts only with both queues there. The tests then read state through the library with prtrs, or
// through lpoptions with userOptions, whose text goes to has.
class CupsQueues : public PaginoTest {
  protected:
    void SetUp() override {
        PaginoTest::SetUp();
        ASSERT_TRUE(cups.running()) << "cupsd did not start";
        ASSERT_TRUE(cups.addQueue("Buero"));
        ASSERT_TRUE(cups.addQueue("Labor"));
        ASSERT_TRUE(cups.setServerDefault("Buero"));
    }

    std::string prtrs() {
        char list[PAGINO_LIST_SIZE];
        const int16_t length = lib.PRTRS(list);
        EXPECT_EQ(length, static_cast<int16_t>(std::strlen(list)));
        return list;
    }
    std::string userOptions(const std::string& queue) {
        return " " + cups.output({"lpoptions", "-p", queue}) + " ";
    }
    // Matches whole options: "copies=3" is not found in "copies=30". The blanks userOptions adds
    // let the first and last option match as well.
    static bool has(const std::string& options, const std::string& option) {
        return options.find(" " + option + " ") != std::string::npos ||
               options.find(" " + option + "\n") != std::string::npos;
    }

    static constexpr std::size_t PAGINO_LIST_SIZE = 32768;
    testing_support::PrivateCups cups;
};

}  // namespace pagino_test
