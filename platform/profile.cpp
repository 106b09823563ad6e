#include "platform/profile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/cp1252.h"
#include "platform/encoding.h"
#include "platform/folders.h"
#include "platform/safe_file.h"
#include "platform/utf8.h"

namespace platform {
namespace {

constexpr const char* kWinIni = "WIN.INI";
constexpr std::size_t kMaxFileSize = kMaxProfileFileSize;
// Writers hold the lock for milliseconds; one that is still waiting after this time waits
// for a process that is stuck or hostile, and its write fails.
constexpr auto kLockWait = std::chrono::milliseconds(kProfileLockWaitMs);
// However busy the other writers are, no write waits longer than this.
constexpr auto kLockWaitCap = std::chrono::seconds(60);
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

std::string_view trimLeft(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    return s;
}

std::string_view trimRight(std::string_view s) {
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// A parsed file keeps its bytes untouched; everything else is offsets into them, so a
// write changes exactly the bytes of the line it concerns.
struct Line {
    std::size_t begin, end, next;  // text [begin, end), line end [end, next)
};

struct Entry {
    std::size_t nameBegin, nameLen;    // trimmed key name
    std::size_t valueBegin, valueLen;  // after "=", trailing blanks removed
    std::size_t line;
};

struct Section {
    std::size_t nameBegin, nameLen;
    std::size_t header;       // line index of "[Name]"
    std::size_t lastContent;  // last line of the section that is not blank
    std::size_t endLine;      // first line after the section
    std::vector<Entry> entries;
};

// Names as the file holds them, each Windows-1252 or UTF-8 (see encodeValue): compared as
// the texts they stand for, letter case ignored.
bool hasHighByte(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

bool sameName(std::string_view a, std::string_view b) {
    if (!hasHighByte(a) && !hasHighByte(b)) return cp1252::equalsNoCase(a, b);
    return utf8::equalsNoCase(decodeValue(a), decodeValue(b));
}

struct Parsed {
    std::string bytes;
    std::vector<Line> lines;
    std::vector<Section> sections;

    std::string_view view(std::size_t b, std::size_t n) const {
        return std::string_view(bytes).substr(b, n);
    }
    std::string_view name(const Section& s) const { return view(s.nameBegin, s.nameLen); }
    std::string_view name(const Entry& e) const { return view(e.nameBegin, e.nameLen); }
    std::string_view value(const Entry& e) const { return view(e.valueBegin, e.valueLen); }

    const Section* findSection(std::string_view wanted) const {
        for (const Section& s : sections)
            if (sameName(name(s), wanted)) return &s;
        return nullptr;
    }
    const Entry* findEntry(const Section& s, std::string_view wanted) const {
        if (wanted.empty()) return nullptr;
        for (const Entry& e : s.entries)
            if (sameName(name(e), wanted)) return &e;
        return nullptr;
    }
};

void classifyLine(Parsed& p, std::size_t index) {
    const Line& line = p.lines[index];
    const std::string_view text = p.view(line.begin, line.end - line.begin);
    const std::string_view content = trim(text);
    if (content.empty()) return;
    const std::size_t offset = line.begin + (content.data() - text.data());
    if (content.front() == '[') {
        std::string_view inner = content.substr(1);
        if (const auto close = inner.find(']'); close != std::string_view::npos)
            inner = inner.substr(0, close);
        const std::string_view name = trim(inner);
        const std::size_t nameBegin =
            name.empty() ? offset : offset + (name.data() - content.data());
        p.sections.push_back({nameBegin, name.size(), index, index, index + 1, {}});
        return;
    }
    if (!p.sections.empty()) {
        Section& s = p.sections.back();
        s.lastContent = index;
        s.endLine = index + 1;
    }
    if (content.front() == ';' || p.sections.empty()) return;
    const auto eq = content.find('=');
    if (eq == std::string_view::npos) return;
    const std::string_view key = trim(content.substr(0, eq));
    if (key.empty()) return;
    // Blanks on both sides of "=" only separate; a rewrite replaces what follows them.
    std::size_t valueBegin = offset + eq + 1;
    while (valueBegin < line.end && isBlank(p.bytes[valueBegin])) ++valueBegin;
    const std::string_view value = trimRight(p.view(valueBegin, line.end - valueBegin));
    p.sections.back().entries.push_back(
        {offset + (key.data() - content.data()), key.size(), valueBegin, value.size(), index});
}

// Line ends are CR LF, LF or CR alone. The next CR and the next LF are each searched once
// per stretch of the file, so that a long file with one kind of line end stays linear.
void parse(Parsed& p) {
    const char* b = p.bytes.data();
    const std::size_t n = p.bytes.size();
    p.lines.reserve(std::min<std::size_t>(n / 24 + 1, 65536));
    const auto nextOf = [&](char c, std::size_t from) {
        const void* hit = std::memchr(b + from, c, n - from);
        return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - b) : n;
    };
    // A byte order mark is no part of the first line; it stays in the bytes and so in a rewrite.
    std::size_t pos =
        std::string_view(p.bytes).starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
    std::size_t cr = nextOf('\r', pos), lf = nextOf('\n', pos);
    while (pos < n) {
        if (cr < pos) cr = nextOf('\r', pos);
        if (lf < pos) lf = nextOf('\n', pos);
        const std::size_t end = std::min(cr, lf);
        std::size_t next = end;
        if (next < n) next += (b[next] == '\r' && next + 1 < n && b[next + 1] == '\n') ? 2 : 1;
        p.lines.push_back({pos, end, next});
        classifyLine(p, p.lines.size() - 1);
        if (!p.sections.empty()) p.sections.back().endLine = p.lines.size();
        pos = next;
    }
}

enum class ReadResult { Ok, Missing, Failed };

ReadResult readFile(const std::string& path, std::string& out, struct stat* identity) {
    const int fd = openRegular(path, O_RDONLY);
    if (fd < 0) return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    ReadResult r = ReadResult::Failed;
    bool cut = false;
    if ((!identity || fstat(fd, identity) == 0) && readBounded(fd, kMaxFileSize, out, &cut) && !cut)
        r = ReadResult::Ok;
    ::close(fd);
    if (r != ReadResult::Ok) out.clear();
    return r;
}

// Parsed files of readers, valid while the file's identity stays the same. A file changed
// within the last two seconds is never cached: a rewrite in the same timestamp tick could
// keep size and time.
class Cache {
  public:
    // Sets *missing when there is no file of exactly that name. Without useCache the file
    // is parsed anew and the cache is neither consulted nor filled.
    std::shared_ptr<const Parsed> load(const std::string& path, bool* missing, bool useCache) {
        struct stat st;
        *missing = false;
        if (::stat(path.c_str(), &st) != 0) {
            *missing = errno == ENOENT;
            return std::make_shared<const Parsed>();
        }
        if (useCache) {
            std::lock_guard lock(mutex_);
            if (auto it = entries_.find(path);
                it != entries_.end() && same(it->second.st, st) && settled(st))
                return it->second.parsed;
        }
        auto parsed = std::make_shared<Parsed>();
        struct stat identity;
        if (readFile(path, parsed->bytes, &identity) != ReadResult::Ok)
            return std::make_shared<const Parsed>();
        parse(*parsed);
        if (useCache && settled(identity) &&
            static_cast<std::size_t>(identity.st_size) == parsed->bytes.size()) {
            std::lock_guard lock(mutex_);
            if (entries_.size() >= 32) entries_.clear();
            entries_[path] = {identity, parsed};
        }
        return parsed;
    }
    void forget(const std::string& path) {
        std::lock_guard lock(mutex_);
        entries_.erase(path);
    }

  private:
    struct Item {
        struct stat st;
        std::shared_ptr<const Parsed> parsed;
    };
    static bool same(const struct stat& a, const struct stat& b) {
        return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
               a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
    }
    static bool settled(const struct stat& st) {
        struct timespec now;
        clock_gettime(CLOCK_REALTIME, &now);
        const long long age =
            (now.tv_sec - st.st_mtim.tv_sec) * 1000000000LL + (now.tv_nsec - st.st_mtim.tv_nsec);
        return age > 2000000000LL;
    }
    std::mutex mutex_;
    std::unordered_map<std::string, Item> entries_;
};

Cache& cache() {
    static Cache c;
    return c;
}

struct Location {
    std::string folder, name;
    bool inWindowsFolder = false;
    std::string exact() const { return folder.back() == '/' ? folder + name : folder + "/" + name; }
};

Location locate(const char* file) {
    Location loc;
    const std::string f = file;
    const auto slash = f.rfind('/');
    if (slash == std::string::npos) {
        loc.folder = windowsFolder();
        loc.name = f;
        loc.inWindowsFolder = true;
    } else {
        loc.folder = slash == 0 ? std::string("/") : f.substr(0, slash);
        loc.name = f.substr(slash + 1);
    }
    return loc;
}

int copyOut(std::string_view text, char* buffer, int size) {
    if (!buffer || size <= 0) return 0;
    // A cut value ends before a character, never inside one.
    const std::size_t n = utf8::truncateBytes(text, static_cast<std::size_t>(size - 1)).size();
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

// Names each ended by NUL and one more NUL at the end; when they do not fit, the list is
// cut and closed by two NULs, and the result is size - 2.
int copyList(const std::vector<std::string_view>& names, char* buffer, int size) {
    if (!buffer || size <= 0) return 0;
    std::string list;
    for (std::string_view n : names) {
        list.append(n);
        list.push_back('\0');
    }
    const auto room = static_cast<std::size_t>(size);
    if (list.size() + 1 <= room) {
        std::memcpy(buffer, list.data(), list.size());
        buffer[list.size()] = '\0';
        if (list.empty() && room >= 2) buffer[1] = '\0';
        return static_cast<int>(list.size());
    }
    if (size < 2) {
        buffer[0] = '\0';
        return 0;
    }
    std::memcpy(buffer, list.data(), room - 2);
    buffer[room - 2] = '\0';
    buffer[room - 1] = '\0';
    return size - 2;
}

template <class T, class NameOf>
std::vector<std::string_view> distinctNames(const std::vector<T>& items, NameOf nameOf) {
    std::vector<std::string_view> names;
    for (const T& item : items) {
        const std::string_view n = nameOf(item);
        bool seen = false;
        for (std::string_view earlier : names) seen = seen || sameName(earlier, n);
        if (!seen) names.push_back(n);
    }
    return names;
}

bool hasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

// The new bytes of the file after one change; false when nothing changes.
bool applyChange(const Parsed& p, std::string_view section, const char* key, const char* value,
                 std::string& out) {
    const Section* first = p.findSection(section);
    if (!key) {
        if (!first) return false;
        // Every section of that name goes, so that the section reads as missing afterwards.
        std::size_t pos = 0;
        for (const Section& s : p.sections) {
            if (!sameName(p.name(s), section)) continue;
            const std::size_t from = p.lines[s.header].begin;
            const std::size_t to =
                s.endLine < p.lines.size() ? p.lines[s.endLine].begin : p.bytes.size();
            out.append(p.bytes, pos, from - pos);
            pos = to;
        }
        out.append(p.bytes, pos, std::string::npos);
        return true;
    }
    const std::string_view k = trim(key);
    if (!value) {
        if (!first || !p.findEntry(*first, k)) return false;
        std::size_t pos = 0;
        for (const Entry& e : first->entries) {
            if (!sameName(p.name(e), k)) continue;
            const Line& l = p.lines[e.line];
            out.append(p.bytes, pos, l.begin - pos);
            pos = l.next;
        }
        out.append(p.bytes, pos, std::string::npos);
        return true;
    }
    const std::string_view v = value;
    if (first) {
        if (const Entry* e = p.findEntry(*first, k)) {
            // A value that reads back as the stored one changes nothing. Blanks between
            // "=" and the value already stand for the value's own leading blanks, so that
            // writing the same value again gives the same bytes.
            if (p.value(*e) == trim(v)) return false;
            const bool layoutBlanks = isBlank(p.bytes[e->valueBegin - 1]);
            out.append(p.bytes, 0, e->valueBegin);
            out.append(layoutBlanks ? trimLeft(v) : v);
            out.append(p.bytes, p.lines[e->line].end, std::string::npos);
            return true;
        }
        const Line& anchor = p.lines[first->lastContent];
        out.append(p.bytes, 0, anchor.next);
        if (anchor.next == anchor.end) out.append("\r\n");
        out.append(k).append("=").append(v).append("\r\n");
        out.append(p.bytes, anchor.next, std::string::npos);
        return true;
    }
    out = p.bytes;
    if (!out.empty() && out.back() != '\n' && out.back() != '\r') out.append("\r\n");
    out.append("[").append(section).append("]\r\n");
    out.append(k).append("=").append(v).append("\r\n");
    return true;
}

std::string sidePath(const Location& loc, const char* suffix) {
    return loc.folder + "/." + utf8::lowerAscii(loc.name) + suffix;
}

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

class LockFile {
  public:
    LockFile(const Location& loc, const std::string& target) : path_(sidePath(loc, ".lock")) {
        if (heldLock && *heldLock == path_) {
            nested_ = true;
            return;
        }
        struct stat st;
        const mode_t mode = ::stat(target.c_str(), &st) == 0 ? (st.st_mode & 0666) : 0600;
        fd_ = openLockFile(path_, mode);
        if (fd_ < 0) return;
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
                if (!failed) noteStuckLock(path_);
                ::close(fd_);
                fd_ = -1;
                return;
            }
            std::this_thread::sleep_for(pause);
            if (pause < std::chrono::milliseconds(16)) pause *= 2;
        }
    }
    ~LockFile() {
        if (heldLock == &path_) heldLock = nullptr;
        if (fd_ >= 0) ::close(fd_);
    }
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;
    bool held() const { return nested_ || fd_ >= 0; }
    // Lets the calls of this thread inside the lock's lifetime work under it.
    void shareWithThread() {
        if (fd_ >= 0) heldLock = &path_;
    }

  private:
    std::string path_;
    int fd_ = -1;
    bool nested_ = false;
};

bool validName(std::string_view name) {
    return !name.empty() && !hasLineBreak(name);
}

// Names and values are program texts (UTF-8) at the interface and Windows-1252 in the file
// while they fit there (see encodeValue).
std::vector<std::string> decodedNames(const std::vector<std::string_view>& names) {
    std::vector<std::string> out;
    out.reserve(names.size());
    for (std::string_view n : names) out.push_back(decodeValue(n));
    return out;
}

int copyDecodedList(const std::vector<std::string_view>& names, char* buffer, int size) {
    const std::vector<std::string> decoded = decodedNames(names);
    return copyList(std::vector<std::string_view>(decoded.begin(), decoded.end()), buffer, size);
}

// Where a write goes and is locked: the folder is created for a name in the Windows folder,
// and a link stays a link: the file it points to is the one replaced, and locked.
bool writeLocation(const char* file, Location& loc) {
    loc = locate(file);
    if (loc.inWindowsFolder) {
        std::error_code ec;
        std::filesystem::create_directories(loc.folder, ec);
    }
    const std::string found = resolveNoCase(loc.folder, loc.name);
    // Another user's link in a shared folder is refused before anything beside it is made.
    std::string target;
    if (writeTarget(found, target) != 0) return false;
    if (target != found) {
        loc = locate(target.c_str());
        loc.inWindowsFolder = false;
    }
    return true;
}

int readProfile(const char* section, const char* key, const char* defaultValue, char* buffer,
                int size, const char* file, bool useCache) {
    const std::string_view fallback = trimRight(defaultValue ? defaultValue : "");
    if (!buffer || size <= 0) return 0;
    if (!file || !*file)
        return section && key ? copyOut(fallback, buffer, size) : copyList({}, buffer, size);
    // The exact name is tried first: one stat for the usual case.
    const Location loc = locate(file);
    const std::string exact = loc.exact();
    bool missing = false;
    std::shared_ptr<const Parsed> p = cache().load(exact, &missing, useCache);
    if (missing) {
        const std::string found = resolveNoCase(loc.folder, loc.name);
        if (found != exact) p = cache().load(found, &missing, useCache);
    }
    if (!section)
        return copyDecodedList(
            distinctNames(p->sections, [&](const Section& s) { return p->name(s); }), buffer, size);
    const Section* s = p->findSection(encodeValue(trim(section)));
    if (!key) {
        if (!s) return copyList({}, buffer, size);
        return copyDecodedList(
            distinctNames(s->entries, [&](const Entry& e) { return p->name(e); }), buffer, size);
    }
    const Entry* e = s ? p->findEntry(*s, encodeValue(trim(key))) : nullptr;
    if (!e) return copyOut(fallback, buffer, size);
    std::string_view v = p->value(*e);
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return copyOut(decodeValue(v), buffer, size);
}

}  // namespace

int GetPrivateProfileString(const char* section, const char* key, const char* defaultValue,
                            char* buffer, int size, const char* file) {
    return readProfile(section, key, defaultValue, buffer, size, file, true);
}

int GetPrivateProfileStringUncached(const char* section, const char* key, const char* defaultValue,
                                    char* buffer, int size, const char* file) {
    return readProfile(section, key, defaultValue, buffer, size, file, false);
}

bool WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const char* file) {
    if (!file || !*file) return false;
    // Section, key and value all null asks for a flush; every write is on disk already.
    if (!section) return !key && !value;
    const std::string encodedSection = encodeValue(trim(section));
    const std::string_view sec = encodedSection;
    if (!validName(sec) || sec.find(']') != std::string_view::npos) return false;
    if (key) {
        const std::string_view k = trim(key);
        if (!validName(k) || k.find('=') != std::string_view::npos || k.front() == ';' ||
            k.front() == '[')
            return false;
        if (value && hasLineBreak(value)) return false;
    }
    Location loc;
    if (!writeLocation(file, loc)) return false;
    const LockFile lock(loc, resolveNoCase(loc.folder, loc.name));
    if (!lock.held()) return false;
    // Another process may have created the file under another spelling meanwhile.
    const std::string target = resolveNoCase(loc.folder, loc.name);
    Parsed current;
    struct stat st;
    const ReadResult r = readFile(target, current.bytes, &st);
    if (r == ReadResult::Failed) return false;
    // No write permission for the owner is the read-only attribute of the file.
    if (r == ReadResult::Ok && (st.st_mode & S_IWUSR) == 0) return false;
    parse(current);
    std::string updated;
    const std::string encodedKey = key ? encodeValue(trim(key)) : std::string();
    const std::string encodedValue = value ? encodeValue(value) : std::string();
    if (!applyChange(current, sec, key ? encodedKey.c_str() : nullptr,
                     value ? encodedValue.c_str() : nullptr, updated))
        return true;
    ReplaceOptions options;
    options.newMode = newFileMode();
    // Under the lock, a sticky folder's refused rename may rewrite the file in place.
    options.rewriteInPlaceWhenRenameRefused = true;
    const bool ok = replaceFile(target, updated, options) == 0;
    cache().forget(target);
    return ok;
}

bool WithProfileLock(const char* file, const std::function<void()>& work) {
    if (!file || !*file) return false;
    Location loc;
    if (!writeLocation(file, loc)) return false;
    LockFile lock(loc, resolveNoCase(loc.folder, loc.name));
    if (!lock.held()) return false;
    lock.shareWithThread();
    work();
    return true;
}

int GetProfileString(const char* section, const char* key, const char* defaultValue, char* buffer,
                     int size) {
    return GetPrivateProfileString(section, key, defaultValue, buffer, size, kWinIni);
}

int GetProfileStringUncached(const char* section, const char* key, const char* defaultValue,
                             char* buffer, int size) {
    return GetPrivateProfileStringUncached(section, key, defaultValue, buffer, size, kWinIni);
}

bool WriteProfileString(const char* section, const char* key, const char* value) {
    if (!section && !key && !value) return true;
    return WritePrivateProfileString(section, key, value, kWinIni);
}

}  // namespace platform
