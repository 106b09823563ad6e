// Many callers at once against a private cupsd: threads of one application and separate
// processes, each storing its own field of the user's default queue while others read the
// default. No change may be lost, no other queue's options and no default may vanish.
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "pagino_fixture.h"
#include "private_cups.h"

namespace {

using pagino_test::PaginoTest;

// One field a caller owns: it stores `other` and `last` in turn and ends with `last`.
struct Writer {
    int16_t selector;
    int16_t other, last;
    const char* option;  // what lpoptions then shows
};

constexpr Writer kWriters[] = {
    {0x0001, 1, 2, "orientation-requested=4"},     {0x0100, 2, 3, "copies=3"},
    {0x0200, 7, 4, "media-source=manual"},         {0x0400, 600, 300, "printer-resolution=300dpi"},
    {0x0800, 2, 1, "print-color-mode=monochrome"}, {0x1000, 3, 2, "sides=two-sided-long-edge"},
};
constexpr int kRounds = 8;

class ManyCallers : public PaginoTest {
  protected:
    void SetUp() override {
        PaginoTest::SetUp();
        ASSERT_TRUE(cups.running()) << "cupsd did not start";
        for (const char* queue : {"Buero", "Labor", "Keller", "Archiv"})
            ASSERT_TRUE(cups.addQueue(queue));
        ASSERT_TRUE(cups.setServerDefault("Buero"));
        ASSERT_EQ(cups.run({"lpoptions", "-d", "Labor"}), 0);
        ASSERT_EQ(cups.run({"lpoptions", "-p", "Keller", "-o", "copies=5"}), 0);
        ASSERT_EQ(cups.run({"lpoptions", "-p", "Archiv", "-o", "sides=two-sided-short-edge"}), 0);
        ASSERT_EQ(getprtr(), "Labor on CUPS:");
    }

    // Stores the writer's values in turn; the number of calls that failed.
    int write(const Writer& w) {
        int failed = 0;
        for (int round = 0; round < kRounds; ++round) {
            const int16_t value = round % 2 == kRounds % 2 ? w.other : w.last;
            const int16_t result = lib.PAGINO(0, w.selector, value, 1);
            if (result >= 996 && result <= 999) ++failed;
        }
        return failed;
    }

    // The changes that did not survive, and the other queues' options and the default kept.
    int lostChanges() {
        const std::string options = " " + cups.output({"lpoptions", "-p", "Labor"}) + " ";
        int lost = 0;
        for (const Writer& w : kWriters)
            if (options.find(std::string(" ") + w.option + " ") == std::string::npos &&
                options.find(std::string(" ") + w.option + "\n") == std::string::npos) {
                ADD_FAILURE() << "lost " << w.option << " in " << options;
                ++lost;
            }
        EXPECT_NE(cups.output({"lpoptions", "-p", "Keller"}).find("copies=5"), std::string::npos);
        EXPECT_NE(cups.output({"lpoptions", "-p", "Archiv"}).find("sides=two-sided-short-edge"),
                  std::string::npos);
        EXPECT_NE(cups.output({"lpstat", "-d"}).find("destination: Labor"), std::string::npos);
        return lost;
    }

    testing_support::PrivateCups cups;
};

TEST_F(ManyCallers, ThreadsLoseNoChangeAndReadersSeeTheUsersDefault) {
    std::atomic<bool> writing{true};
    std::atomic<int> reads{0}, wrongReads{0};
    std::vector<std::thread> readers;
    for (int i = 0; i < 2; ++i)
        readers.emplace_back([&] {
            while (writing) {
                char buffer[256];
                lib.GETPRTR(buffer);
                ++reads;
                if (std::strcmp(buffer, "Labor on CUPS:") != 0) ++wrongReads;
            }
        });
    std::atomic<int> failed{0};
    std::vector<std::thread> writers;
    for (const Writer& w : kWriters) writers.emplace_back([&, w] { failed += write(w); });
    for (std::thread& t : writers) t.join();
    writing = false;
    for (std::thread& t : readers) t.join();

    EXPECT_EQ(failed, 0);
    EXPECT_EQ(lostChanges(), 0);
    EXPECT_GT(reads, 0);
    EXPECT_EQ(wrongReads, 0) << "of " << reads << " reads";
}

TEST_F(ManyCallers, ProcessesLoseNoChange) {
    std::vector<pid_t> children;
    for (const Writer& w : kWriters) {
        const pid_t child = fork();
        if (child == 0) _exit(write(w));
        ASSERT_GT(child, 0);
        children.push_back(child);
    }
    int failed = 0;
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        failed += WIFEXITED(status) ? WEXITSTATUS(status) : kRounds;
    }
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(lostChanges(), 0);
}

}  // namespace
