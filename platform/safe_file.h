// Opening, reading and appending files that other users or programs may have planted: a
// FIFO or device never stalls an open, nothing is read without a bound, and an append never
// follows another user's link out of a folder that others can write to.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// open() with O_NONBLOCK and O_CLOEXEC added, accepting only a regular file; the
// descriptor is returned in blocking mode. -1 with errno set otherwise; errno is EINVAL for
// a name that is something other than a regular file (FIFO, device, socket, folder gives
// EISDIR).
int openRegular(const std::string& path, int flags, mode_t mode = 0);

// Reads from the current position until end of file or `limit` bytes. Returns false with
// errno set on a read error; *cut tells whether more bytes followed the limit.
bool readBounded(int fd, std::size_t limit, std::string& out, bool* cut = nullptr);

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

// Makes a rename or creation in `folder` durable. Errors are ignored: the data itself is
// already on disk and the folder entry follows with the next journal commit at the latest.
void syncFolder(const std::string& folder);

// Sixteen hexadecimal digits nobody can predict, for names of temporary files.
std::string unpredictableName();

}  // namespace platform
