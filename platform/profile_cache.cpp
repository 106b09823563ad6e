/*
 * Reads INI files and keeps their parsed form in memory for the process. A cached load compares
 * the file's current stat with the stored one and hands out the stored parse on a match, else
 * reads and parses anew. The writer, after replacing a file, either stores its own bytes through
 * remember or drops the entry through forget. One mutex guards the map, but is never held while a
 * file is read or parsed.
 */
#include "platform/profile_cache.h"

#include <fcntl.h>
#include <time.h>

#include <cerrno>

#include "platform/profile.h"
#include "platform/safe_file.h"

namespace platform::profile {
namespace {

bool same(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

// A file changed within the last two seconds could change again with the same size and timestamp,
// which same() cannot tell apart. A modification time in the future gives a negative age and
// counts as unsettled.
bool settled(const struct stat& st) {
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    const long long age =
        (now.tv_sec - st.st_mtim.tv_sec) * 1000000000LL + (now.tv_nsec - st.st_mtim.tv_nsec);
    return age > 2000000000LL;
}

}  // namespace

// On Failed, errno holds the reason, which writeProfile returns to its caller.
ReadResult readFile(const std::string& path, std::string& out, struct stat* identity) {
    const FileDescriptor fd(openRegular(path, O_RDONLY));
    if (!fd.valid()) return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    ReadResult r = ReadResult::Failed;
    bool cut = false;
    if ((!identity || fstat(fd.get(), identity) == 0) &&
        readBounded(fd.get(), kMaxProfileFileSize, out, &cut)) {
        r = cut ? ReadResult::Failed : ReadResult::Ok;
        // Larger than the engine takes: neither read nor written.
        if (cut) errno = EFBIG;
    }
    if (r != ReadResult::Ok) out.clear();
    return r;
}

std::shared_ptr<const Parsed> Cache::load(const char* path, bool* missing, bool useCache) {
    struct stat st;
    *missing = false;
    if (::stat(path, &st) != 0) {
        *missing = errno == ENOENT;
        return std::make_shared<const Parsed>();
    }
    if (useCache) {
        std::lock_guard lock(mutex_);
        // An entry is stored only for a file that had settled or that this process wrote,
        // and the same identity keeps the same modification time.
        if (auto it = entries_.find(std::string_view(path));
            it != entries_.end() && same(it->second.st, st))
            return it->second.parsed;
    }
    auto parsed = std::make_shared<Parsed>();
    struct stat identity;
    if (readFile(path, parsed->bytes, &identity) != ReadResult::Ok)
        return std::make_shared<const Parsed>();
    parse(*parsed);
    // A size mismatch means the file grew or shrank during the read.
    if (useCache && settled(identity) &&
        static_cast<std::size_t>(identity.st_size) == parsed->bytes.size()) {
        // Indexing comes before storing, since other threads share the object afterwards.
        index(*parsed);
        store(path, {identity, parsed, false});
    }
    return parsed;
}

void Cache::remember(const std::string& path, const struct stat& identity, std::string bytes) {
    auto parsed = std::make_shared<Parsed>();
    parsed->bytes = std::move(bytes);
    parse(*parsed);
    index(*parsed);
    store(path, {identity, parsed, true});
}

void Cache::store(const std::string& path, Item item) {
    std::lock_guard lock(mutex_);
    // Parses already handed out survive the clearing through their shared pointers.
    if (entries_.size() >= 32) entries_.clear();
    entries_[path] = std::move(item);
}

void Cache::forget(const std::string& path) {
    std::lock_guard lock(mutex_);
    entries_.erase(path);
}

Cache& cache() {
    static Cache c;
    return c;
}

}  // namespace platform::profile
