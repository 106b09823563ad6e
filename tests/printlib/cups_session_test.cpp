// The CUPS client against a private cupsd, without the library around it: a queue's PPD read
// within a size bound, and the session asking on after it.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "platform/printer/cups.h"
#include "private_cups.h"

namespace {

class CupsSessionPpd : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(cups.running()) << "cupsd did not start";
        ASSERT_TRUE(cups.addQueue("Buero"));
    }
    // libcups reads CUPS_SERVER once per thread: a thread of its own sees the private one.
    template <typename Body>
    static void onThread(Body body) {
        std::thread(body).join();
    }
    testing_support::PrivateCups cups;
};

TEST_F(CupsSessionPpd, ReadsTheQueuesPpdWithinTheBound) {
    onThread([] {
        platform::CupsSession session;
        const auto ppd = session.queuePpd("Buero", 1 << 20);
        ASSERT_TRUE(ppd.has_value());
        EXPECT_EQ(ppd->rfind("*PPD-Adobe:", 0), 0u) << ppd->substr(0, 40);
        EXPECT_NE(ppd->find("*DefaultInputSlot: Auto"), std::string::npos);
        EXPECT_TRUE(session.ok());
    });
}

TEST_F(CupsSessionPpd, PpdBeyondTheBoundIsNoneAndTheSessionAsksOn) {
    onThread([] {
        platform::CupsSession session;
        EXPECT_EQ(session.queuePpd("Buero", 100), std::nullopt);
        EXPECT_TRUE(session.ok());
        EXPECT_TRUE(session.knows("Buero"));
        EXPECT_TRUE(session.queuePpd("Buero", 1 << 20).has_value());
    });
}

TEST_F(CupsSessionPpd, QueueWithoutPpdHasNoneAndTheSessionAsksOn) {
    onThread([] {
        platform::CupsSession session;
        EXPECT_EQ(session.queuePpd("Unbekannt", 1 << 20), std::nullopt);
        EXPECT_EQ(session.queuePpd("B\xC3\xBCro 2", 1 << 20), std::nullopt);
        EXPECT_TRUE(session.ok());
        EXPECT_TRUE(session.knows("Buero"));
    });
}

}  // namespace
