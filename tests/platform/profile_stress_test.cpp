// Writers in several processes at once lose nothing, and a writer killed at any moment
// leaves either the old or the new file, whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <string>
#include <vector>

#include "settings/ini.h"
#include "temp_home.h"

// POSIX leaves this declaration to the program. Passing it on gives each child the environment as
// it stands when the child starts.
extern char** environ;

using testing_support::TempHome;

namespace {

// The arguments are taken by value because argv points into their characters. The pointers are
// collected after the insert, which moves the strings, and end with the null pointer posix_spawn
// requires.
pid_t start(std::vector<std::string> args) {
    args.insert(args.begin(), PROFILE_WRITER);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    EXPECT_EQ(posix_spawn(&pid, PROFILE_WRITER, nullptr, nullptr, argv.data(), environ), 0);
    return pid;
}

// Returns the raw wait status, since one test expects a normal exit and the other a death by
// signal.
int finish(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

TEST(ProfileStress, ParallelWritersLoseNothing) {
    TempHome home;
    TempHome::write(home.familyFile(), "; Familie\r\n[Allgemein]\r\nUser=jo\r\n");
    constexpr int kProcesses = 8, kKeys = 50, kRounds = 3;
    std::vector<pid_t> pids;
    // All writers are started before the first is waited for; otherwise they would run one after
    // another and never compete.
    for (int id = 0; id < kProcesses; ++id)
        pids.push_back(
            start({"keys", std::to_string(id), std::to_string(kKeys), std::to_string(kRounds)}));
    for (pid_t pid : pids) {
        const int status = finish(pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    settings::IniZuruecksetzen();
    for (int id = 0; id < kProcesses; ++id)
        for (int k = 0; k < kKeys; ++k) {
            const std::string key = "P" + std::to_string(id) + "K" + std::to_string(k);
            // Eight processes share three sections, so writers also collide inside a section.
            // Process 5, for example, must have left "R2-5" under P5K0 in Prozess2, the value of
            // its last round.
            EXPECT_EQ(settings::IniLesen("", "Prozess" + std::to_string(id % 3), key, "fehlt"),
                      "R" + std::to_string(kRounds - 1) + "-" + std::to_string(id))
                << key;
        }
    const std::string bytes = TempHome::read(home.familyFile());
    EXPECT_EQ(bytes.rfind("; Familie\r\n[Allgemein]\r\nUser=jo\r\n[Prozess", 0), 0u);
    EXPECT_EQ(settings::IniLesen("", "Allgemein", "User", ""), "jo");
}

class KilledWriter : public ::testing::Test {
  protected:
    // The padding brings the file to about 529 KB, so that a write takes long enough for a kill to
    // land in the middle of it.
    KilledWriter() {
        for (int i = 0; i < 20000; ++i) tail += "pad" + std::to_string(i) + "=0123456789abcdef\r\n";
        tail += "[B]\r\nend=1";
        TempHome::write(file, head + "0" + tail);
    }
    // The counter of a whole file, or -1 when the file is not one of the versions written.
    long counter() const {
        const std::string bytes = TempHome::read(file);
        // The size check demands at least one digit between head and tail and keeps the
        // subtraction below from wrapping around.
        if (bytes.size() <= head.size() + tail.size() || bytes.compare(0, head.size(), head) != 0)
            return -1;
        const std::size_t digitsEnd = bytes.size() - tail.size();
        if (bytes.compare(digitsEnd, std::string::npos, tail) != 0) return -1;
        const std::string digits = bytes.substr(head.size(), digitsEnd - head.size());
        if (digits.find_first_not_of("0123456789") != std::string::npos) return -1;
        return std::stol(digits);
    }

    TempHome home;
    // Initialised from home, so it must stay declared after it.
    const std::filesystem::path file = home.root() / "count.ini";
    const std::string head = "[A]\r\nZaehler=";
    std::string tail = "\r\n";
};

TEST_F(KilledWriter, LeavesAWholeFile) {
    std::mt19937 random(12345);
    long last = 0;
    for (int run = 0; run < 40; ++run) {
        const pid_t pid = start({"count", file.string()});
        // Readers see whole files while the writer runs; once it has written, it is killed
        // at a random moment.
        long now = last;
        // Waits for the first new value, at least 60 seconds in the worst case. A torn file gives
        // -1, which is below any earlier counter and fails at once.
        for (int poll = 0; poll < 120000 && now == last; ++poll) {
            now = counter();
            ASSERT_GE(now, last) << "run " << run;
            usleep(500);
        }
        usleep(std::uniform_int_distribution<int>(0, 20000)(random));
        // SIGKILL cannot be caught, so the writer gets no chance to tidy up.
        kill(pid, SIGKILL);
        const int status = finish(pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped by itself: " << status;
        const long after = counter();
        // A value already seen in the file may not be lost again by the kill.
        ASSERT_GE(after, now) << "run " << run;
        last = after;
    }
    // Each of the 40 runs should add at least one, so this also catches runs in which no progress
    // was seen.
    EXPECT_GE(last, 40);
}

}  // namespace
