#include "platform/safe_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <thread>

namespace platform {
namespace {

// How long an append waits for another appender's lock before writing without it.
constexpr auto kAppendLockWait = std::chrono::milliseconds(1000);

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

bool lockWithin(int fd, std::chrono::milliseconds bound) {
    const auto until = std::chrono::steady_clock::now() + bound;
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno != EWOULDBLOCK && errno != EINTR) return false;
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(pause);
        if (pause < std::chrono::milliseconds(20)) pause *= 2;
    }
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

int appendComposed(const std::string& path, bool readable,
                   const std::function<std::string(int fd)>& compose, mode_t mode) {
    struct stat before;
    const bool isLink = lstat(path.c_str(), &before) == 0 && S_ISLNK(before.st_mode);
    if (isLink && !trustedLink(path)) return EACCES;
    // Only a link found trusted is followed; anything that turns into a link meanwhile is not.
    const int flags = O_APPEND | O_CREAT | (isLink ? 0 : O_NOFOLLOW);
    int fd = readable ? openRegular(path, O_RDWR | flags, mode) : -1;
    const bool canRead = fd >= 0;
    if (!canRead && (!readable || errno == EACCES)) fd = openRegular(path, O_WRONLY | flags, mode);
    if (fd < 0) return errno == ELOOP ? EACCES : errno;
    if (struct stat now; isLink && (lstat(path.c_str(), &now) != 0 || !sameFile(now, before))) {
        ::close(fd);
        return EACCES;
    }
    // Appenders that use the lock never interleave with a cut-back; one that cannot get it
    // in time still writes, but then only an entry that is provably the last one is cut.
    lockWithin(fd, kAppendLockWait);
    std::string entry;
    try {
        entry = compose(canRead ? fd : -1);
    } catch (...) {
        ::close(fd);
        throw;
    }
    const std::string_view bytes = entry;
    struct stat st;
    const off_t start = fstat(fd, &st) == 0 ? st.st_size : -1;
    int failure = 0;
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failure = n < 0 ? errno : ENOSPC;
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    if (failure != 0 && written > 0 && start >= 0 && fstat(fd, &st) == 0 &&
        st.st_size == start + static_cast<off_t>(written))
        (void)!ftruncate(fd, start);
    if (::close(fd) != 0 && failure == 0) failure = errno;
    return failure;
}

}  // namespace

int openRegular(const std::string& path, int flags, mode_t mode) {
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, mode);
    if (fd < 0) return -1;
    struct stat st;
    int err = 0;
    if (fstat(fd, &st) != 0)
        err = errno;
    else if (S_ISDIR(st.st_mode))
        err = EISDIR;
    else if (!S_ISREG(st.st_mode))
        err = EINVAL;
    else if (const int fl = fcntl(fd, F_GETFL); fl < 0 || fcntl(fd, F_SETFL, fl & ~O_NONBLOCK) != 0)
        err = errno;
    if (err == 0) return fd;
    ::close(fd);
    errno = err;
    return -1;
}

bool readBounded(int fd, std::size_t limit, std::string& out, bool* cut) {
    if (cut) *cut = false;
    // Read straight into the result, sized by the file's current size; one byte beyond the
    // limit tells whether the file goes on.
    struct stat st;
    std::size_t room = 4096;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        room = static_cast<std::size_t>(st.st_size) + 1;
    out.resize(std::min(room, limit + 1));
    std::size_t have = 0;
    for (;;) {
        if (have == out.size()) {
            if (have > limit) break;
            out.resize(std::min(out.size() * 2, limit + 1));
        }
        const ssize_t got = ::read(fd, out.data() + have, out.size() - have);
        if (got < 0) {
            if (errno == EINTR) continue;
            out.clear();
            return false;
        }
        if (got == 0) break;
        have += static_cast<std::size_t>(got);
    }
    if (have > limit) {
        have = limit;
        if (cut) *cut = true;
    }
    out.resize(have);
    return true;
}

bool trustedLink(const std::string& path) {
    struct stat link;
    if (lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return true;
    struct stat folder;
    if (stat(folderOf(path).c_str(), &folder) != 0) return false;
    const bool shared = (folder.st_mode & (S_ISVTX | S_IWOTH)) != 0;
    return !shared || link.st_uid == geteuid() || link.st_uid == folder.st_uid;
}

int appendEntry(const std::string& path, std::string_view bytes, mode_t mode) {
    return appendComposed(
        path, false, [bytes](int) { return std::string(bytes); }, mode);
}

int appendComposedEntry(const std::string& path, const std::function<std::string(int fd)>& compose,
                        mode_t mode) {
    return appendComposed(path, true, compose, mode);
}

void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)fsync(fd);
    ::close(fd);
}

std::string unpredictableName() {
    unsigned long long value = 0;
    auto* p = reinterpret_cast<unsigned char*>(&value);
    std::size_t have = 0;
    while (have < sizeof value) {
        const ssize_t n = getrandom(p + have, sizeof value - have, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        have += static_cast<std::size_t>(n);
    }
    if (have < sizeof value) {
        // No entropy source: the clock and the process still make the name hard to guess,
        // and O_EXCL keeps a guessed one harmless.
        value ^= static_cast<unsigned long long>(
                     std::chrono::high_resolution_clock::now().time_since_epoch().count()) ^
                 (static_cast<unsigned long long>(getpid()) << 40);
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", value);
    return text;
}

}  // namespace platform
