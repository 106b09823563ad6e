// The read cache of parsed profile files, and reading a profile file within the size cap.
#pragma once

#include <sys/stat.h>

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/profile_text.h"

namespace platform::profile {

enum class ReadResult { Ok, Missing, Failed };

// The whole file, at most kMaxProfileFileSize bytes (a larger one fails); *identity is the
// file's status at the time of reading.
ReadResult readFile(const std::string& path, std::string& out, struct stat* identity);

// Parsed files of readers, valid while the file's identity (inode, size, modification time)
// stays the same. A file changed within the last two seconds is kept only when this process
// wrote it itself (remember): a rewrite by another program in the same timestamp tick could
// keep size and time, but not the inode of the file this process has just put in place.
class Cache {
  public:
    // Sets *missing when there is no file of exactly that name. Without useCache the file
    // is parsed anew and the cache is neither consulted nor filled.
    std::shared_ptr<const Parsed> load(const char* path, bool* missing, bool useCache);
    // The bytes this process has just written to `path`, whose status after the write is
    // `identity`: the next reads need not parse the file again.
    void remember(const std::string& path, const struct stat& identity, std::string bytes);
    void forget(const std::string& path);

  private:
    struct Item {
        struct stat st;
        std::shared_ptr<const Parsed> parsed;
        bool own;
    };
    void store(const std::string& path, Item item);
    std::mutex mutex_;
    // Looked up by the caller's text, without making a string of it first.
    struct PathHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    std::unordered_map<std::string, Item, PathHash, std::equal_to<>> entries_;
};

Cache& cache();

}  // namespace platform::profile
