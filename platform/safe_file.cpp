#include "platform/safe_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace platform {
namespace {

// How long an append waits for another appender's lock before writing without it.
constexpr auto kAppendLockWait = std::chrono::milliseconds(1000);
constexpr std::size_t kBlock = 64 * 1024;
constexpr std::string_view kTempSuffix = ".tmp";
// A temporary file this young may belong to a write that has only just created it.
constexpr time_t kStaleAfterSeconds = 1;

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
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

// ".name." + sixteen hexadecimal digits + ".tmp": the temporary files of one file.
std::string tempPrefix(const std::string& name) {
    return "." + name + ".";
}

bool isTempOf(std::string_view entry, std::string_view prefix) {
    if (!entry.starts_with(prefix) || !entry.ends_with(kTempSuffix)) return false;
    const std::string_view middle =
        entry.substr(prefix.size(), entry.size() - prefix.size() - kTempSuffix.size());
    return middle.size() == 16 &&
           std::all_of(middle.begin(), middle.end(), [](char c) { return std::isxdigit(c); });
}

// A temporary file left by a write of this user that no longer runs: a live write holds
// the lock on its temporary file from its creation to its rename.
void removeIfStale(int dir, const char* entry) {
    const FileDescriptor fd(
        ::openat(dir, entry, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat st;
    if (!fd.valid() || fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_uid != geteuid() || time(nullptr) - st.st_mtime < kStaleAfterSeconds)
        return;
    if (flock(fd.get(), LOCK_EX | LOCK_NB) != 0) return;
    struct stat now;
    if (fstatat(dir, entry, &now, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(now, st))
        ::unlinkat(dir, entry, 0);
}

void removeStaleTemporaries(const std::string& folder, const std::string& name) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const std::string prefix = tempPrefix(name);
    while (const dirent* e = ::readdir(dir))
        if (isTempOf(e->d_name, prefix)) removeIfStale(::dirfd(dir), e->d_name);
    ::closedir(dir);
}

// The new bytes over the old ones, in the old file itself: for the one case where the
// folder allows no rename but the file may be written.
int rewriteInPlace(const std::string& target, const struct stat& old, std::string_view bytes) {
    const FileDescriptor fd(openRegular(target, O_WRONLY | O_NOFOLLOW));
    if (!fd.valid()) return errno == ELOOP ? EACCES : errno;
    struct stat st;
    if (fstat(fd.get(), &st) != 0) return errno;
    if (!sameFile(st, old)) return EAGAIN;
    if (const int err = writeAll(fd.get(), bytes); err != 0) return err;
    if (ftruncate(fd.get(), static_cast<off_t>(bytes.size())) != 0) return errno;
    if (fsync(fd.get()) != 0) return errno;
    return 0;
}

struct Existing {
    bool exists = false;
    struct stat st {};
};

int inspectTarget(const std::string& target, const ReplaceOptions& options, Existing& old) {
    if (lstat(target.c_str(), &old.st) != 0) {
        if (errno != ENOENT) return errno;
        return 0;
    }
    old.exists = true;
    if (options.onlyIfAbsent) return EEXIST;
    if (S_ISDIR(old.st.st_mode)) return EISDIR;
    if (!S_ISREG(old.st.st_mode)) return EINVAL;
    if (options.refuseWriteProtected && (old.st.st_mode & S_IWUSR) == 0) return EACCES;
    return 0;
}

// The temporary file: private from its creation, locked while it is written, with its
// final mode and owner before its first byte.
int createTemp(const std::string& folder, const std::string& name, const Existing& old,
               const ReplaceOptions& options, std::string& temp, FileDescriptor& fd) {
    temp = folder + "/" + tempPrefix(name) + unpredictableName() + std::string(kTempSuffix);
    fd = FileDescriptor(::open(
        temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600));
    if (!fd.valid()) return errno;
    (void)flock(fd.get(), LOCK_EX | LOCK_NB);
    const mode_t mode =
        old.exists ? old.st.st_mode & 07777 : (options.newMode ? options.newMode : newFileMode());
    if (fchmod(fd.get(), mode) != 0) return errno;
    if (old.exists && (old.st.st_uid != geteuid() || old.st.st_gid != getegid()))
        (void)!fchown(fd.get(), old.st.st_uid, old.st.st_gid);
    return 0;
}

int putInPlace(const std::string& temp, const std::string& target, const Existing& old,
               const ReplaceOptions& options, std::string_view bytes) {
    if (options.onlyIfAbsent) return ::link(temp.c_str(), target.c_str()) == 0 ? 0 : errno;
    if (::rename(temp.c_str(), target.c_str()) == 0) return 0;
    const int err = errno;
    if (err == EPERM && old.exists && options.rewriteInPlaceWhenRenameRefused) {
        if (options.written) options.written->st_ino = 0;
        return rewriteInPlace(target, old.st, bytes);
    }
    return err;
}

int writeCounted(int fd, std::string_view bytes, std::size_t& written) {
    written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return ENOSPC;
        written += static_cast<std::size_t>(n);
    }
    return 0;
}

// A note on the file itself, kept while an entry is being written: where the entry starts,
// how long it is, and its bytes (up to kNotedBytes). SIGKILL can stop a write between two
// pages of the file, and the killed appender cannot cut back what it wrote; the next
// appender, holding the lock, finds the note and cuts the part back when every byte from
// the entry's start to the end of the file is the entry's own. A file system without user
// attributes keeps no note, and nothing is cut.
constexpr const char* kEntryNote = "user.memorato.entry";
constexpr std::size_t kNotedBytes = 2048;

void noteEntry(int fd, off_t start, std::string_view entry) {
    std::string note = std::to_string(start) + " " + std::to_string(entry.size()) + " ";
    note += entry.substr(0, kNotedBytes);
    (void)fsetxattr(fd, kEntryNote, note.data(), note.size(), 0);
}

void dropNote(int fd) {
    (void)fremovexattr(fd, kEntryNote);
}

struct EntryNote {
    long long start = -1;
    unsigned long long length = 0;
    std::string first;  // the entry's first bytes, up to kNotedBytes
};

bool readNote(int fd, EntryNote& note) {
    char text[kNotedBytes + 64];
    const ssize_t n = fgetxattr(fd, kEntryNote, text, sizeof text - 1);
    if (n <= 0) return false;
    text[n] = '\0';
    int used = 0;
    if (std::sscanf(text, "%lld %llu%n", &note.start, &note.length, &used) != 2 || note.start < 0 ||
        used >= n)
        return false;
    note.first.assign(text + used + 1, static_cast<std::size_t>(n - used - 1));
    return true;
}

// Cuts back the part of an entry whose appender was killed midway (see noteEntry), but only
// bytes known to be the entry's own: another program's write is never cut.
void cutTornEntry(int fd) {
    EntryNote note;
    if (!readNote(fd, note)) return;
    struct stat st;
    if (fstat(fd, &st) == 0 && st.st_size > note.start &&
        static_cast<unsigned long long>(st.st_size - note.start) < note.length) {
        const auto torn = static_cast<std::size_t>(st.st_size - note.start);
        std::string found(torn, '\0');
        if (torn <= note.first.size() &&
            ::pread(fd, found.data(), torn, note.start) == static_cast<ssize_t>(torn) &&
            note.first.starts_with(found))
            (void)!ftruncate(fd, note.start);
    }
    dropNote(fd);
}

// An entry appended under the file's lock; `compose` may read the file first (through a
// descriptor open for reading, or -1 where the file may only be written).
int appendComposed(const std::string& path, bool readable,
                   const std::function<std::string(int fd)>& compose, mode_t mode) {
    struct stat before;
    const bool isLink = lstat(path.c_str(), &before) == 0 && S_ISLNK(before.st_mode);
    if (isLink && !trustedLink(path)) return EACCES;
    // Only a link found trusted is followed; anything that turns into a link meanwhile is not.
    const int flags = O_APPEND | O_CREAT | (isLink ? 0 : O_NOFOLLOW);
    // Open for reading too where the file allows it: the cut-back of an entry whose appender
    // was killed compares the bytes it finds.
    FileDescriptor fd(openRegular(path, O_RDWR | flags, mode));
    const bool canRead = fd.valid();
    if (!canRead && errno == EACCES) fd = FileDescriptor(openRegular(path, O_WRONLY | flags, mode));
    if (!fd.valid()) return errno == ELOOP ? EACCES : errno;
    if (struct stat now; isLink && (lstat(path.c_str(), &now) != 0 || !sameFile(now, before)))
        return EACCES;
    // Appenders that use the lock never interleave with a cut-back; one that cannot get it
    // in time still writes, but then only an entry that is provably the last one is cut.
    const bool locked = lockWithin(fd.get(), kAppendLockWait);
    if (locked) cutTornEntry(fd.get());
    const std::string entry = compose(canRead && readable ? fd.get() : -1);
    struct stat st;
    const off_t start = fstat(fd.get(), &st) == 0 ? st.st_size : -1;
    if (locked && start >= 0) noteEntry(fd.get(), start, entry);
    std::size_t written = 0;
    int failure = writeCounted(fd.get(), entry, written);
    if (failure != 0 && written > 0 && start >= 0 && fstat(fd.get(), &st) == 0 &&
        st.st_size == start + static_cast<off_t>(written))
        (void)!ftruncate(fd.get(), start);
    if (locked && start >= 0) dropNote(fd.get());
    if (const int closed = fd.close(); failure == 0) failure = closed;
    return failure;
}

}  // namespace

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
        close();
        fd_ = other.release();
    }
    return *this;
}

int FileDescriptor::release() noexcept {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

int FileDescriptor::close() noexcept {
    if (fd_ < 0) return 0;
    const int r = ::close(fd_);
    fd_ = -1;
    return r == 0 ? 0 : errno;
}

int openRegular(const std::string& path, int flags, mode_t mode) {
    FileDescriptor fd(::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, mode));
    if (!fd.valid()) return -1;
    struct stat st;
    int err = 0;
    if (fstat(fd.get(), &st) != 0)
        err = errno;
    else if (S_ISDIR(st.st_mode))
        err = EISDIR;
    else if (!S_ISREG(st.st_mode))
        err = EINVAL;
    else if (const int fl = fcntl(fd.get(), F_GETFL);
             fl < 0 || fcntl(fd.get(), F_SETFL, fl & ~O_NONBLOCK) != 0)
        err = errno;
    if (err == 0) return fd.release();
    fd.close();
    errno = err;
    return -1;
}

ssize_t readSome(int fd, char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t n = ::read(fd, buffer, size);
        if (n >= 0 || errno != EINTR) return n;
    }
}

BlockReader::BlockReader(int fd, std::uint64_t limit, Options options)
    : fd_(fd),
      left_(limit),
      // One byte beyond the limit tells whether the file goes on.
      size_(limit < options.blockSize ? static_cast<std::size_t>(limit) + 1 : options.blockSize),
      buffer_(new char[size_]) {
    struct stat st;
    // A file with fewer blocks than its size needs has holes; any other is read plainly.
    sparse_ = options.skipHoles && fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
              st.st_blocks * 512 < st.st_size;
}

bool BlockReader::next(Block& block) {
    block = Block{};
    if (done_) return false;
    if (sparse_ && passHole(block)) return true;
    const std::size_t want = left_ < size_ ? static_cast<std::size_t>(left_) + 1 : size_;
    const ssize_t got = readSome(fd_, buffer_.get(), want);
    if (got <= 0) {
        if (got < 0) error_ = errno;
        done_ = true;
        return false;
    }
    auto n = static_cast<std::size_t>(got);
    if (n > left_) {
        cut_ = done_ = true;
        n = static_cast<std::size_t>(left_);
        if (n == 0) return false;
    }
    left_ -= n;
    block.data = std::string_view(buffer_.get(), n);
    return true;
}

bool BlockReader::passHole(Block& block) {
    const off_t here = ::lseek(fd_, 0, SEEK_CUR);
    if (here < 0) return false;
    const off_t data = ::lseek(fd_, here, SEEK_DATA);
    struct stat st;
    if (data > here) {
        block.hole = static_cast<std::uint64_t>(data - here);
    } else if (data < 0 && errno == ENXIO && fstat(fd_, &st) == 0 && st.st_size > here) {
        // A hole up to the end of the file.
        ::lseek(fd_, st.st_size, SEEK_SET);
        block.hole = static_cast<std::uint64_t>(st.st_size - here);
    } else {
        if (data < 0) ::lseek(fd_, here, SEEK_SET);
        return false;
    }
    return true;
}

int readBlocks(int fd, std::size_t limit, const std::function<bool(std::string_view)>& take,
               bool* cut) {
    BlockReader reader(fd, limit, {.blockSize = kBlock});
    BlockReader::Block block;
    bool more = true;
    while (more && reader.next(block)) more = take(block.data);
    if (cut) *cut = reader.cut();
    return reader.error();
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
        const ssize_t got = readSome(fd, out.data() + have, out.size() - have);
        if (got < 0) {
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

int writeAll(int fd, std::string_view bytes) {
    std::size_t written = 0;
    return writeCounted(fd, bytes, written);
}

bool trustedLink(const std::string& path) {
    struct stat link;
    if (lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return true;
    struct stat folder;
    if (stat(folderOf(path).c_str(), &folder) != 0) return false;
    const bool shared = (folder.st_mode & (S_ISVTX | S_IWOTH)) != 0;
    return !shared || link.st_uid == geteuid() || link.st_uid == folder.st_uid;
}

int writeTarget(const std::string& path, std::string& target) {
    struct stat link;
    if (lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) {
        target = path;
        return 0;
    }
    if (!trustedLink(path)) return EACCES;
    char* real = realpath(path.c_str(), nullptr);
    if (!real) return errno;
    target = real;
    std::free(real);
    return 0;
}

mode_t newFileMode() {
    std::string status;
    if (const FileDescriptor fd(openRegular("/proc/self/status", O_RDONLY)); fd.valid())
        readBounded(fd.get(), 1 << 16, status);
    if (const auto at = status.find("\nUmask:"); at != std::string::npos)
        return 0666 & ~static_cast<mode_t>(std::strtoul(status.c_str() + at + 7, nullptr, 8));
    return 0644;
}

int replaceFile(const std::string& path, std::string_view bytes, const ReplaceOptions& options) {
    // A new file is made under the name itself: a link there, even one leading nowhere,
    // is an existing entry.
    std::string target = path;
    if (!options.onlyIfAbsent)
        if (const int err = writeTarget(path, target); err != 0) return err;
    Existing old;
    if (const int err = inspectTarget(target, options, old); err != 0) return err;
    const std::string folder = folderOf(target), name = nameOf(target);
    removeStaleTemporaries(folder, name);
    std::string temp;
    FileDescriptor fd;
    int err = createTemp(folder, name, old, options, temp, fd);
    if (err == 0) err = writeAll(fd.get(), bytes);
    if (err == 0 && fsync(fd.get()) != 0) err = errno;
    if (err == 0 && options.written && fstat(fd.get(), options.written) != 0) err = errno;
    if (err == 0) err = putInPlace(temp, target, old, options, bytes);
    if (fd.valid() && (options.onlyIfAbsent || err != 0)) ::unlink(temp.c_str());
    if (const int closed = fd.close(); err == 0) err = closed;
    if (err == 0 && options.syncFolder) syncFolder(folder);
    return err;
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
    const FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid()) (void)fsync(fd.get());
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
