// What the library keeps between its calls to CUPS (a thread, a relay, a connection) never
// shows: another server named between calls is asked, a frozen server's call leaves nothing
// behind for the next one, a child after fork is served at once, and nothing of the library
// runs once it is unloaded.
#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "cups_fixture.h"
#include "stalled_server.h"

namespace {

using pagino_test::CupsQueues;
using Clock = std::chrono::steady_clock;

int threadsOfThisProcess() {
    int count = 0;
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (const dirent* entry = readdir(tasks))
            if (entry->d_name[0] != '.') ++count;
        closedir(tasks);
    }
    return count;
}

TEST_F(CupsQueues, AnotherServerNamedBetweenCallsIsAsked) {
    EXPECT_EQ(getprtr(), "Buero on CUPS:");
    {
        testing_support::PrivateCups other;  // points CUPS_SERVER, HOME and the rest at itself
        ASSERT_TRUE(other.running());
        ASSERT_TRUE(other.addQueue("Keller"));
        ASSERT_TRUE(other.setServerDefault("Keller"));
        EXPECT_EQ(getprtr(), "Keller on CUPS:");
        EXPECT_EQ(prtrs(), "Keller on CUPS:");
    }
    EXPECT_EQ(getprtr(), "Buero on CUPS:");
    EXPECT_EQ(prtrs(), "Buero on CUPS:;Labor on CUPS:");
}

TEST_F(CupsQueues, AFrozenServersCallLeavesNothingForTheNext) {
    EXPECT_EQ(getprtr(), "Buero on CUPS:");
    cups.freeze();
    const auto start = Clock::now();
    EXPECT_EQ(getprtr(), "");
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(4));
    cups.thaw();
    // The frozen call's request is answered now, on a connection nobody may read any more.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(getprtr(), "Buero on CUPS:") << "call " << i;
    EXPECT_EQ(prtrs(), "Buero on CUPS:;Labor on CUPS:");
}

// A socket path in a folder of its own, the server of every client while the object lives.
class ServerInFolder {
  public:
    explicit ServerInFolder(std::filesystem::path restore) : restore_(std::move(restore)) {
        char folder[] = "/tmp/memorato-server-XXXXXX";
        if (mkdtemp(folder) != nullptr) folder_ = folder;
        setenv("CUPS_SERVER", path().c_str(), 1);
    }
    ~ServerInFolder() {
        setenv("CUPS_SERVER", restore_.c_str(), 1);
        std::filesystem::remove_all(folder_);
    }
    std::filesystem::path path() const { return folder_ / "cups.sock"; }

  private:
    std::filesystem::path restore_, folder_;
};

// Passes everything on to the server; on request, writes an answer nobody asked for to every
// connection it serves, as a server might after a request it was too late for.
class ChattyServer : public testing_support::SocketThread {
  public:
    ChattyServer(const std::filesystem::path& path, std::filesystem::path upstream)
        : upstream_(std::move(upstream)) {
        begin(path);
    }
    ~ChattyServer() override { finish(); }
    void speakUnasked() {
        static constexpr char kAnswer[] =
            "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nContent-Length: 8\r\n\r\n"
            "\x02\x00\x00\x00\x00\x00\x00\x01";
        std::lock_guard lock(mutex_);
        for (int fd : clients_) (void)!send(fd, kAnswer, sizeof kAnswer - 1, MSG_NOSIGNAL);
    }
    int taken() const { return taken_; }
    std::size_t open() {
        std::lock_guard lock(mutex_);
        return clients_.size();
    }

  private:
    void serve(int client) override {
        const int upstream = testing_support::connectTo(upstream_);
        if (upstream < 0) return;
        {
            std::lock_guard lock(mutex_);
            clients_.push_back(client);
            ++taken_;
        }
        char buffer[65536];
        for (;;) {
            pollfd fds[] = {{stopFd(), POLLIN, 0}, {client, POLLIN, 0}, {upstream, POLLIN, 0}};
            if (poll(fds, 3, -1) < 0 || fds[0].revents != 0) break;
            if (fds[1].revents != 0 && !pass(client, upstream, buffer, sizeof buffer)) break;
            if (fds[2].revents != 0 && !pass(upstream, client, buffer, sizeof buffer)) break;
        }
        std::lock_guard lock(mutex_);
        std::erase(clients_, client);
        close(upstream);
    }
    bool pass(int from, int to, char* buffer, std::size_t size) {
        const ssize_t n = read(from, buffer, size);
        std::lock_guard lock(mutex_);
        return n > 0 && send(to, buffer, static_cast<std::size_t>(n), MSG_NOSIGNAL) == n;
    }

    std::filesystem::path upstream_;
    std::mutex mutex_;
    std::vector<int> clients_;
    std::atomic<int> taken_{0};
};

TEST_F(CupsQueues, CallsShareOneConnectionUntilItIsIdle) {
    const ServerInFolder named(cups.socket());
    const std::filesystem::path server = named.path();
    {
        ChattyServer counting(server, cups.socket());
        for (int call = 0; call < 3; ++call) EXPECT_EQ(getprtr(), "Buero on CUPS:");
        EXPECT_EQ(prtrs(), "Buero on CUPS:;Labor on CUPS:");
        EXPECT_EQ(counting.taken(), 1);
        // A server that ends once no client is left is not held up for long.
        const auto until = Clock::now() + std::chrono::seconds(30);
        while (counting.open() != 0 && Clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(counting.open(), 0u);
        EXPECT_EQ(getprtr(), "Buero on CUPS:");
        EXPECT_EQ(counting.taken(), 2);
    }
}

TEST_F(CupsQueues, AConnectionWithAnUnaskedAnswerIsNotTakenUpAgain) {
    const ServerInFolder named(cups.socket());
    const std::filesystem::path server = named.path();
    {
        ChattyServer chatty(server, cups.socket());
        for (int round = 0; round < 3; ++round) {
            EXPECT_EQ(getprtr(), "Buero on CUPS:") << "round " << round;
            chatty.speakUnasked();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        EXPECT_EQ(prtrs(), "Buero on CUPS:;Labor on CUPS:");
    }
}

TEST_F(CupsQueues, AChildAfterForkIsServedAtOnce) {
    EXPECT_EQ(getprtr(), "Buero on CUPS:");  // the parent's calls have their thread now
    const pid_t child = fork();
    if (child == 0) {
        char buffer[256] = {};
        lib.GETPRTR(buffer);
        _exit(std::string(buffer) == "Buero on CUPS:" ? 0 : 1);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    pid_t ended = 0;
    const auto until = Clock::now() + std::chrono::seconds(10);
    while ((ended = waitpid(child, &status, WNOHANG)) == 0 && Clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (ended == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        FAIL() << "the child's call did not return";
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(getprtr(), "Buero on CUPS:");
}

TEST(KeptThread, EndsWhenTheLibraryIsUnloaded) {
    testing_support::TempHome home;
    testing_support::PrivateCups cups;
    ASSERT_TRUE(cups.running());
    ASSERT_TRUE(cups.addQueue("Buero"));
    ASSERT_TRUE(cups.setServerDefault("Buero"));
    const int before = threadsOfThisProcess();
    for (int round = 0; round < 2; ++round) {
        {
            pagino_test::Library lib;
            ASSERT_TRUE(lib.complete());
            char buffer[256] = {};
            lib.GETPRTR(buffer);
            EXPECT_EQ(std::string(buffer), "Buero on CUPS:");
        }
        EXPECT_FALSE(pagino_test::driverLoaded("libpagino.so.1.0.0")) << "round " << round;
        EXPECT_EQ(threadsOfThisProcess(), before) << "round " << round;
    }
}

}  // namespace
