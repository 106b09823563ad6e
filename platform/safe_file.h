// The one file toolkit of the program and the library: opening, reading, appending and
// replacing files that other users or programs may have planted. A FIFO or device never
// stalls an open, nothing is read without a bound, a replacing write goes to a temporary
// file that is renamed into place, and no write follows another user's link out of a
// folder that others can write to. Failures are errno values.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// Owns one descriptor and closes it exactly once.
class FileDescriptor {
  public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) noexcept : fd_(fd) {}
    ~FileDescriptor() { close(); }
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const noexcept { return fd_; }
    bool valid() const noexcept { return fd_ >= 0; }
    int release() noexcept;
    // Closes now; 0 or the errno of close().
    int close() noexcept;

  private:
    int fd_ = -1;
};

// open() with O_NONBLOCK and O_CLOEXEC added, accepting only a regular file; the
// descriptor is returned in blocking mode. -1 with errno set otherwise; errno is EINVAL for
// a name that is something other than a regular file (FIFO, device, socket, folder gives
// EISDIR).
int openRegular(const std::string& path, int flags, mode_t mode = 0);

// read() with EINTR retried: the bytes read, 0 at the end, -1 with errno set.
ssize_t readSome(int fd, char* buffer, std::size_t size);

// Reads a file from the current position block by block, EINTR retried, never more than
// `limit` bytes of data. With skipHoles, a hole of a sparse file (found by SEEK_DATA) is
// passed over instead of read and handed on by its length alone: its bytes are all zero,
// and it does not count towards the limit, so a hole of terabytes costs nothing.
class BlockReader {
  public:
    struct Options {
        std::size_t blockSize = 64 * 1024;
        bool skipHoles = false;
    };
    struct Block {
        std::string_view data;   // empty for a hole; valid until the next call of next()
        std::uint64_t hole = 0;  // the length of a hole passed over
    };

    BlockReader(int fd, std::uint64_t limit, Options options);
    BlockReader(int fd, std::uint64_t limit) : BlockReader(fd, limit, Options{}) {}

    // The next block or hole; false at the end of the file, at the limit or on a read error.
    bool next(Block& block);
    // The errno of a read error, else 0.
    int error() const noexcept { return error_; }
    // Whether more bytes followed the limit. It is known with the block that reaches the
    // limit, before that block is used: that block holds only the bytes up to the limit.
    bool cut() const noexcept { return cut_; }

  private:
    bool passHole(Block& block);

    int fd_;
    std::uint64_t left_;
    std::size_t size_;
    std::unique_ptr<char[]> buffer_;
    bool sparse_ = false;
    bool cut_ = false;
    bool done_ = false;
    int error_ = 0;
};

// Reads from the current position in blocks of at most 64 KiB until end of file or `limit`
// bytes, handing each block to `take`; a false from `take` stops the reading. Returns 0 or
// the errno of a read error; *cut tells whether more bytes followed the limit.
int readBlocks(int fd, std::size_t limit, const std::function<bool(std::string_view)>& take,
               bool* cut = nullptr);

// Reads from the current position until end of file or `limit` bytes. Returns false with
// errno set on a read error; *cut tells whether more bytes followed the limit.
bool readBounded(int fd, std::size_t limit, std::string& out, bool* cut = nullptr);

// Writes all of `bytes`, EINTR retried. Returns 0 or the errno; a write that takes no byte
// counts as a full disk (ENOSPC) instead of being tried again for ever.
int writeAll(int fd, std::string_view bytes);

// Appends `bytes` as one entry to the file, creating it with `mode` when it is missing.
// A link is followed only when it is trusted (see trustedLink). The entry is written under
// the file's lock by one write where possible; when a write fails, the part of the entry
// that did reach the file is cut off again. Returns 0 or the errno of the failure.
int appendEntry(const std::string& path, std::string_view bytes, mode_t mode = 0644);

// appendEntry for an entry that depends on what the file already holds: `compose` runs
// under the file's lock and is given a descriptor open for reading (-1 when the file may
// not be read), and its result is appended as the entry. The link rule is applied before
// anything is read.
int appendComposedEntry(const std::string& path, const std::function<std::string(int fd)>& compose,
                        mode_t mode = 0644);

// False for a link at `path` that another user owns in a folder that others can write to
// (sticky or world-writable) and whose owner is not the folder's owner: the rule the
// kernel's protected_symlinks applies to sticky folders. True for anything else.
bool trustedLink(const std::string& path);

// The file a write to `path` changes: `path` itself, or the file a trusted link points to.
// Returns 0, or EACCES for a link that is not trusted (the write fails as without
// permission), or the errno of resolving the link.
int writeTarget(const std::string& path, std::string& target);

// The mode a new file gets from open(..., 0666): the umask, read without changing it.
mode_t newFileMode();

struct ReplaceOptions {
    // The mode of a file that does not exist yet (0: what the umask gives, newFileMode());
    // an existing file keeps its mode and owner.
    mode_t newMode = 0;
    // Create only: an existing entry of that name (a link too) stays as it is, EEXIST.
    bool onlyIfAbsent = false;
    // A file without its owner's write permission is write-protected, for root as well.
    bool refuseWriteProtected = true;
    // Where a sticky folder refuses the rename over another user's file that this user may
    // write, the file is rewritten in place instead (callers that hold the file's lock).
    bool rewriteInPlaceWhenRenameRefused = false;
    bool syncFolder = true;
    // When set, receives the status of the new file as it was put in place by a rename
    // (st_ino 0 after an in-place rewrite, whose file others may have had open meanwhile).
    struct stat* written = nullptr;
};

// Replaces the file at `path` with `bytes`: a temporary file with an unpredictable name in
// the same folder, created exclusively and never through a link, gets its final mode and
// owner before its first byte, is synced and renamed into place; then the folder is synced.
// A link is followed only when trusted (writeTarget). Temporary files that this user's
// earlier writes of the same file left behind (a write killed midway) are removed first;
// another user's never are. Returns 0 or the errno; on failure the old file is unchanged.
int replaceFile(const std::string& path, std::string_view bytes,
                const ReplaceOptions& options = {});

// Makes a rename or creation in `folder` durable. Errors are ignored: the data itself is
// already on disk and the folder entry follows with the next journal commit at the latest.
void syncFolder(const std::string& folder);

// Sixteen hexadecimal digits nobody can predict, for names of temporary files.
std::string unpredictableName();

}  // namespace platform
