#include "platform/printer/cups_calls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/printer/cups.h"
#include "platform/printer/cups_relay.h"

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;
using Call = std::function<void(const CupsRelay*)>;

// How long a kept connection may stay idle before the kept thread closes it: a server that
// ends when no client is left (cupsd -l) is not held up for long.
constexpr auto kIdle = std::chrono::seconds(20);

// What libcups reads of the environment once per thread.
constexpr const char* kVariables[] = {"HOME",
                                      "USER",
                                      "CUPS_SERVER",
                                      "CUPS_SERVERROOT",
                                      "CUPS_DATADIR",
                                      "CUPS_SERVERBIN",
                                      "CUPS_STATEDIR",
                                      "CUPS_CACHEDIR",
                                      "LOCALEDIR",
                                      "CUPS_USER",
                                      "CUPS_ENCRYPTION",
                                      "CUPS_GSSSERVICENAME",
                                      "CUPS_ANYROOT",
                                      "CUPS_EXPIREDCERTS",
                                      "CUPS_VALIDATECERTS",
                                      "CUPS_TRUSTFIRST",
                                      "IPP_PORT",
                                      "LANG",
                                      "LC_ALL",
                                      "LC_MESSAGES",
                                      "LC_CTYPE"};

void addFile(std::string& facts, const std::string& path) {
    struct stat st {};
    facts += '\n';
    facts += path;
    if (stat(path.c_str(), &st) != 0) return;
    for (long long value :
         {static_cast<long long>(st.st_ino), static_cast<long long>(st.st_size),
          static_cast<long long>(st.st_mtim.tv_sec), static_cast<long long>(st.st_mtim.tv_nsec)})
        facts += ' ' + std::to_string(value);
}

// Everything a thread's libcups would read differently now: the kept thread serves only
// calls that find the same.
std::string environmentNow() {
    const auto [server, port] = serverNow();
    std::string facts = server + '\n' + std::to_string(port);
    for (const char* name : kVariables) {
        facts += '\n';
        facts += name;
        if (const char* value = std::getenv(name)) {
            facts += '=';
            facts += value;
        }
    }
    const char* root = std::getenv("CUPS_SERVERROOT");
    addFile(facts, std::string(root != nullptr ? root : "/etc/cups") + "/client.conf");
    if (const char* home = std::getenv("HOME"))
        addFile(facts, std::string(home) + "/.cups/client.conf");
    return facts;
}

struct Pipe {
    int fd[2] = {-1, -1};
    Pipe() {
        if (pipe2(fd, O_CLOEXEC) != 0) fd[0] = fd[1] = -1;
    }
    ~Pipe() {
        for (int end : fd)
            if (end >= 0) close(end);
    }
    bool ok() const { return fd[0] >= 0; }
    void signal() const { (void)!write(fd[1], "", 1); }
    void consume() const {
        char byte;
        while (read(fd[0], &byte, 1) < 0 && errno == EINTR) {
        }
    }
};

bool runGuarded(const Call& call, const CupsRelay* relay) {
    try {
        call(relay);
        return true;
    } catch (...) {
        return false;
    }
}

// A call on a thread and a relay of its own, both ended with it.
bool runAlone(const Call& call, Clock::time_point deadline) {
    CupsRelay relay;
    const Pipe done;
    if (!done.ok()) return false;
    bool succeeded = false;
    std::thread worker([&] {
        if (relay.ok()) relay.serveThisThread();
        succeeded = runGuarded(call, relay.ok() ? &relay : nullptr);
        done.signal();
    });
    relay.run(done.fd[0], deadline);
    worker.join();
    return succeeded;
}

// The kept thread and its relay.
class KeptThread {
  public:
    explicit KeptThread(std::string environment)
        : environment_(std::move(environment)), thread_([this] { serve(); }) {}
    ~KeptThread() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    KeptThread(const KeptThread&) = delete;
    KeptThread& operator=(const KeptThread&) = delete;

    bool ok() const { return relay_.ok() && done_.ok(); }
    const std::string& environment() const { return environment_; }

    // On the caller's thread, which holds gKept.
    bool run(const Call& call, Clock::time_point deadline) {
        relay_.beginCall();
        {
            std::lock_guard lock(mutex_);
            call_ = &call;
        }
        wake_.notify_one();
        relay_.run(done_.fd[0], deadline);
        done_.consume();
        std::lock_guard lock(mutex_);
        return succeeded_;
    }

  private:
    void serve();
    void closeIdleConnections();

    const std::string environment_;
    CupsRelay relay_;
    const Pipe done_;
    std::mutex mutex_;
    std::condition_variable wake_;
    const Call* call_ = nullptr;
    bool succeeded_ = false;
    bool stop_ = false;
    std::thread thread_;  // last: it starts once everything above is there
};

// Held by the caller whose call runs on the kept thread; only ever tried, never waited for, so
// that neither a busy thread nor a child after fork (where a holder may have vanished) waits.
std::mutex gKept;
std::unique_ptr<KeptThread> gThread;  // guarded by gKept
pid_t gThreadProcess = 0;             // guarded by gKept
// Kept threads of a parent, seen from a child after fork: their threads do not exist here.
std::vector<KeptThread*> gOrphans;  // guarded by gKept

void KeptThread::serve() {
    CupsSession::keepConnectionsOnThisThread();
    std::unique_lock lock(mutex_);
    for (;;) {
        if (!wake_.wait_for(lock, kIdle, [this] { return call_ != nullptr || stop_; })) {
            closeIdleConnections();
            continue;
        }
        if (stop_) break;
        const Call* call = std::exchange(call_, nullptr);
        lock.unlock();
        // Each call anew: cupsSetServer also ends libcups's own connection of the thread.
        if (relay_.ok()) relay_.serveThisThread();
        const bool succeeded = runGuarded(*call, relay_.ok() ? &relay_ : nullptr);
        lock.lock();
        succeeded_ = succeeded;
        done_.signal();
    }
    lock.unlock();
    CupsSession::closeKeptConnection();
}

void KeptThread::closeIdleConnections() {
    std::unique_lock kept(gKept, std::try_to_lock);
    if (!kept.owns_lock()) return;  // a call is about to start
    CupsSession::closeKeptConnection();
    relay_.dropConnections();
}

KeptThread* keptThread() {
    const pid_t process = getpid();
    if (gThread && gThreadProcess != process) gOrphans.push_back(gThread.release());
    std::string environment = environmentNow();
    if (gThread && gThread->environment() != environment) gThread.reset();
    if (!gThread) {
        try {
            gThread = std::make_unique<KeptThread>(std::move(environment));
            gThreadProcess = process;
        } catch (...) {
            return nullptr;
        }
    }
    return gThread->ok() ? gThread.get() : nullptr;
}

// Ends the kept thread when the library is unloaded or the process exits, before any of its
// code is gone; a child after fork only forgets it.
struct KeptThreadEnd {
    ~KeptThreadEnd() {
        std::unique_lock kept(gKept, std::try_to_lock);
        if (!kept.owns_lock() || gThreadProcess != getpid()) {
            (void)gThread.release();
            return;
        }
        gThread.reset();
    }
} gThreadEnd;

}  // namespace

bool runCupsCall(const Call& call) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(kCupsDeadlineMs);
    try {
        std::unique_lock kept(gKept, std::try_to_lock);
        if (kept.owns_lock())
            if (KeptThread* thread = keptThread()) return thread->run(call, deadline);
        if (kept.owns_lock()) kept.unlock();
        return runAlone(call, deadline);
    } catch (...) {
        return false;
    }
}

}  // namespace platform
