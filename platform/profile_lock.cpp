#include "platform/profile_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "platform/profile.h"
#include "platform/safe_file.h"

namespace platform::profile {
namespace {

// Writers hold the lock for milliseconds; one that is still waiting after this time waits
// for a process that is stuck or hostile, and its write fails.
constexpr auto kLockWait = std::chrono::milliseconds(kProfileLockWaitMs);
// However busy the other writers are, no write waits longer than this.
constexpr auto kLockWaitCap = std::chrono::seconds(60);

// A lock that was not had within the full wait is held by a process that is stuck or
// hostile; the writes after it within a while wait only briefly, so that a run whose
// settings writes all fail is not slowed down by each of them.
constexpr auto kStuckLockMemory = std::chrono::seconds(30);
constexpr auto kStuckLockWait = std::chrono::milliseconds(100);
std::mutex stuckLocksMutex;
std::unordered_map<std::string, std::chrono::steady_clock::time_point> stuckLocks;

std::chrono::milliseconds lockWaitFor(const std::string& lockPath) {
    std::lock_guard guard(stuckLocksMutex);
    const auto it = stuckLocks.find(lockPath);
    if (it == stuckLocks.end()) return kLockWait;
    if (std::chrono::steady_clock::now() - it->second < kStuckLockMemory) return kStuckLockWait;
    stuckLocks.erase(it);
    return kLockWait;
}

void noteStuckLock(const std::string& lockPath) {
    std::lock_guard guard(stuckLocksMutex);
    if (stuckLocks.size() >= 32) stuckLocks.clear();
    stuckLocks.emplace(lockPath, std::chrono::steady_clock::now());
}

// The lock file beside the INI file. It gets the INI file's own permissions (0600 for a
// new file), so only those who may change the settings can hold it; the wait for it is
// bounded. A thread that already holds a file's lock (WithProfileLock) does not take it again.
thread_local const std::string* heldLock = nullptr;

struct Identity {
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    long long mtime = 0;
    bool operator==(const Identity&) const = default;
};

Identity identityOf(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return {};
    return {true, st.st_dev, st.st_ino, st.st_size,
            st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec};
}

// The lock file gets its mode whatever the umask cuts away, so that everyone who may change
// the settings file may take its lock. An flock needs no write permission: where another
// user's lock file is only readable, the lock is taken through a read-only descriptor.
int openLockFile(const std::string& path, mode_t mode) {
    int fd = openRegular(path, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, mode);
    if (fd >= 0) {
        (void)fchmod(fd, mode);
        return fd;
    }
    if (errno != EEXIST) return -1;
    fd = openRegular(path, O_RDWR | O_NOFOLLOW);
    if (fd < 0 && (errno == EACCES || errno == EPERM))
        fd = openRegular(path, O_RDONLY | O_NOFOLLOW);
    return fd;
}

}  // namespace

LockFile::LockFile(const std::string& lockPath, const std::string& target) : path_(lockPath) {
    if (heldLock && *heldLock == path_) {
        nested_ = true;
        return;
    }
    struct stat st;
    const mode_t mode = ::stat(target.c_str(), &st) == 0 ? (st.st_mode & 0666) : 0600;
    fd_ = openLockFile(path_, mode);
    if (fd_ < 0) {
        error_ = errno;
        return;
    }
    // The bound counts from the last sign of progress: each write of another writer
    // replaces the file, so a long queue of busy writers is waited for, while a holder
    // that does nothing is given up on.
    const auto wait = lockWaitFor(path_);
    const auto start = std::chrono::steady_clock::now();
    auto until = start + wait;
    auto pause = std::chrono::milliseconds(1);
    Identity seen = identityOf(target);
    while (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        const bool failed = errno != EWOULDBLOCK && errno != EINTR;
        const auto now = std::chrono::steady_clock::now();
        if (const Identity current = identityOf(target); !(current == seen)) {
            seen = current;
            until = std::min(now + wait, start + kLockWaitCap);
        }
        if (failed || now >= until) {
            error_ = failed ? errno : EWOULDBLOCK;
            if (!failed) noteStuckLock(path_);
            ::close(fd_);
            fd_ = -1;
            return;
        }
        std::this_thread::sleep_for(pause);
        if (pause < std::chrono::milliseconds(16)) pause *= 2;
    }
}

LockFile::~LockFile() {
    if (heldLock == &path_) heldLock = nullptr;
    if (fd_ >= 0) ::close(fd_);
}

void LockFile::shareWithThread() {
    if (fd_ >= 0) heldLock = &path_;
}

}  // namespace platform::profile
