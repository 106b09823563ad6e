// Pieces for tests against hostile files: work done by a second, unprivileged user (nobody)
// as an attacker would, and work run in a child with a hard time bound, so that a call that
// would hang for ever fails the test instead of stopping the run.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace testing_support {

inline constexpr uid_t kNobody = 65534;

// Whether this test can act as a second user: it runs as root and may become nobody.
inline bool secondUserAvailable() {
    if (geteuid() != 0) return false;
    const pid_t pid = fork();
    if (pid == 0)
        _exit(setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0 ? 0 : 1);
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

#define SKIP_WITHOUT_SECOND_USER()                                                      \
    do {                                                                                \
        if (!::testing_support::secondUserAvailable())                                  \
            GTEST_SKIP() << "needs root to act as the second user nobody (runs in CI)"; \
    } while (0)

inline bool becomeNobody() {
    return setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0;
}

struct ChildResult {
    int status = -1;       // exit status, -1 when the child was killed (time bound) or failed
    long long millis = 0;  // how long it ran
    long maxRssKb = 0;     // its peak resident size
};

// Runs `work` in a child (as nobody when asked) that is killed after `bound`; its return
// value is the child's exit status.
inline ChildResult runInChild(const std::function<int()>& work, std::chrono::seconds bound,
                              bool asNobody = false) {
    ChildResult r;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        alarm(static_cast<unsigned>(bound.count()));
        if (asNobody && !becomeNobody()) _exit(120);
        _exit(work());
    }
    int status = 0;
    struct rusage usage {};
    if (pid > 0 && wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status))
        r.status = WEXITSTATUS(status);
    r.millis = std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now() - start)
                   .count();
    r.maxRssKb = usage.ru_maxrss;
    return r;
}

// A child of nobody that runs `work` in the background until stop(); ready() waits until
// `work` has called the signal it is given.
class NobodyInBackground {
  public:
    explicit NobodyInBackground(const std::function<void(const std::function<void()>&)>& work) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            if (!becomeNobody()) _exit(120);
            work([fd = fds[1]] { (void)!write(fd, "x", 1); });
            _exit(0);
        }
        close(fds[1]);
        ready_ = fds[0];
    }
    ~NobodyInBackground() { stop(); }
    NobodyInBackground(const NobodyInBackground&) = delete;
    NobodyInBackground& operator=(const NobodyInBackground&) = delete;

    bool ready() {
        char c;
        return ready_ >= 0 && read(ready_, &c, 1) == 1;
    }
    // Ends the child and returns its exit status (-1 when it was killed).
    int stop() {
        if (ready_ >= 0) close(ready_);
        ready_ = -1;
        if (pid_ <= 0) return -1;
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Waits for the child to end by itself.
    int wait() {
        if (pid_ <= 0) return -1;
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

  private:
    pid_t pid_ = -1;
    int ready_ = -1;
};

// Writers killed midway: `rounds` children, `together` at a time, each running work(n) with
// a number of its own until it is SIGKILLed after a random pause of up to `longest`;
// `between` runs after each kill while the other children go on. The pauses come from
// `seed`, so a failing run can be repeated. Returns the number of children killed.
inline int killAtRandomMoments(const std::function<void(int)>& work, int rounds, int together,
                               std::chrono::microseconds longest, unsigned seed,
                               const std::function<void()>& between = {}) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<long> pause(0, longest.count());
    std::vector<pid_t> running;
    int started = 0, killed = 0;
    const auto start = [&] {
        const int n = started++;
        const pid_t pid = fork();
        if (pid == 0) {
            work(n);
            _exit(0);
        }
        if (pid > 0) running.push_back(pid);
    };
    while (started < together && started < rounds) start();
    while (!running.empty()) {
        usleep(static_cast<useconds_t>(pause(random)));
        const pid_t victim = running.front();
        running.erase(running.begin());
        kill(victim, SIGKILL);
        int status = 0;
        waitpid(victim, &status, 0);
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ++killed;
        if (between) between();
        if (started < rounds) start();
    }
    return killed;
}

// A disk that takes no file beyond `bytes` while the object lives, for this process: writes
// past the limit fail with EFBIG (SIGXFSZ ignored meanwhile), as on a full disk. Files the
// test writes besides must stay smaller.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &before_);
        signal_ = signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = before_;
        limit.rlim_cur = bytes;
        active_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &before_);
        signal(SIGXFSZ, signal_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool active() const { return active_; }

  private:
    struct rlimit before_ {};
    sighandler_t signal_ = SIG_DFL;
    bool active_ = false;
};

// Bytes this process has read through read() and the like so far.
inline long long bytesReadSoFar() {
    const int fd = open("/proc/self/io", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    char text[512] = {};
    const ssize_t n = read(fd, text, sizeof text - 1);
    close(fd);
    if (n <= 0) return -1;
    const std::string s(text, static_cast<std::size_t>(n));
    const auto at = s.find("rchar:");
    return at == std::string::npos ? -1 : std::stoll(s.substr(at + 6));
}

}  // namespace testing_support
