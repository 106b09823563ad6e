// The INI engine in place of the Windows profile functions, with their names and argument
// orders. Texts are UTF-8 program texts; in the file a name or value is Windows-1252 while it
// fits there and UTF-8 otherwise (platform::encodeValue). Null pointers where Windows allows them.
//
// A file name without a folder lies in the Windows folder (see folders.h); WIN.INI is
// the file GetProfileString and WriteProfileString work on. Every write is atomic and
// serialised between processes: lock file beside the INI file, re-read under the lock,
// temporary file, fsync, rename, fsync of the folder.
//
// Blanks around "=" and a UTF-8 byte order mark at the start of a file are skipped on
// reading; a write keeps them. Something other than a regular file (a FIFO, a device) or a
// file larger than kMaxProfileFileSize reads like an unreadable file, and writes to it fail.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

inline constexpr std::size_t kMaxProfileFileSize = 1u << 20;
// A write that cannot get the file's lock fails like a refused write once the holder has
// shown no progress (no other write of the file) for this time.
inline constexpr int kProfileLockWaitMs = 2000;

// Returns the number of characters copied into buffer (without the closing NUL).
// key == nullptr lists the section's keys, section == nullptr lists the sections: each
// name ended by NUL, one more NUL at the end.
int GetPrivateProfileString(const char* section, const char* key, const char* defaultValue,
                            char* buffer, int size, const char* file);

// value == nullptr deletes the key, key == nullptr the section. Returns false, with errno
// telling why, when the file could not be written (the old file then stays as it was):
// EINVAL for a name the file cannot hold, EACCES for a write-protected file or another
// user's link in a shared folder, EFBIG for a file over kMaxProfileFileSize, EWOULDBLOCK when
// the lock's holder kept it past the wait, else the errno of the file system.
bool WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const char* file);

// Several keys of one section set in one write, in their order: the file is replaced once for
// all of them, and on failure (errno as above) none of them is made.
bool WritePrivateProfileStrings(const char* section,
                                const std::vector<std::pair<std::string, std::string>>& values,
                                const char* file);

int GetProfileString(const char* section, const char* key, const char* defaultValue, char* buffer,
                     int size);

// The same reads, but the file is parsed anew every time and the read cache is neither
// consulted nor filled: for callers that must see every rewrite, even one that keeps the
// file's size and timestamp (the printer library, which keeps nothing between calls).
int GetPrivateProfileStringUncached(const char* section, const char* key, const char* defaultValue,
                                    char* buffer, int size, const char* file);
int GetProfileStringUncached(const char* section, const char* key, const char* defaultValue,
                             char* buffer, int size);

// The keys of a section with their values, from one reading of the file. The names are
// those GetPrivateProfileStringUncached lists into a buffer of namesSize bytes, but with that
// room counted in the bytes the file holds the names in (Windows-1252 while they fit) rather
// than in their UTF-8: a list that fitted the buffer on the original platform lists the same
// names here, umlauts or not. A name the room cuts is handed out cut, as the buffer would
// hold it. Each value is what GetPrivateProfileStringUncached reads for the name into
// valueSize bytes, "" for none.
struct ProfileKey {
    std::string name, value;
};
std::vector<ProfileKey> GetPrivateProfileKeysUncached(const char* section, int namesSize,
                                                      int valueSize, const char* file);
std::vector<ProfileKey> GetProfileKeysUncached(const char* section, int namesSize, int valueSize);

// Runs `work` while holding the lock that serialises the writes to `file`, so that a read
// and the write that depends on it are one step for every other writer. The profile calls
// that `work` makes on this file from the same thread use the lock already held. False,
// and `work` not run, when the lock could not be had within kProfileLockWaitMs.
bool WithProfileLock(const char* file, const std::function<void()>& work);

// All three null: flush. Every write reaches the disk at once, so a flush has nothing to do.
bool WriteProfileString(const char* section, const char* key, const char* value);

}  // namespace platform
