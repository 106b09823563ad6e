#include "platform/profile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/cp1252.h"
#include "platform/encoding.h"
#include "platform/folders.h"
#include "platform/utf8.h"

namespace platform {
namespace {

constexpr const char* kWinIni = "WIN.INI";

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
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
    const std::size_t valueBegin = offset + eq + 1;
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
    std::size_t pos = 0, cr = nextOf('\r', 0), lf = nextOf('\n', 0);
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

ReadResult readAll(int fd, std::string& out) {
    struct stat st;
    if (fstat(fd, &st) != 0) return ReadResult::Failed;
    if (!S_ISREG(st.st_mode)) return ReadResult::Failed;
    out.resize(static_cast<std::size_t>(st.st_size));
    std::size_t have = 0;
    for (;;) {
        if (have == out.size()) out.resize(out.size() + 4096);
        const ssize_t got = ::read(fd, out.data() + have, out.size() - have);
        if (got < 0) {
            if (errno == EINTR) continue;
            return ReadResult::Failed;
        }
        if (got == 0) break;
        have += static_cast<std::size_t>(got);
    }
    out.resize(have);
    return ReadResult::Ok;
}

ReadResult readFile(const std::string& path, std::string& out, struct stat* identity) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    ReadResult r = ReadResult::Failed;
    if (!identity || fstat(fd, identity) == 0) r = readAll(fd, out);
    ::close(fd);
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
            const Line& l = p.lines[e->line];
            if (p.view(e->valueBegin, l.end - e->valueBegin) == v) return false;
            out.append(p.bytes, 0, e->valueBegin);
            out.append(v);
            out.append(p.bytes, l.end, std::string::npos);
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

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Writers hold the lock, so one fixed temporary name per file suffices; a file left behind
// by a writer that was killed is simply replaced by the next write.
std::string sidePath(const Location& loc, const char* suffix) {
    return loc.folder + "/." + utf8::lowerAscii(loc.name) + suffix;
}

// Writes the bytes beside the file and renames them into place, keeping the file's mode.
bool replaceFile(const Location& loc, const std::string& target, const struct stat* old,
                 std::string_view bytes) {
    const std::string temp = sidePath(loc, ".tmp");
    ::unlink(temp.c_str());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool ok = writeAll(fd, bytes);
    if (ok && old) {
        ok = fchmod(fd, old->st_mode & 07777) == 0;
        if (ok && (old->st_uid != geteuid() || old->st_gid != getegid()))
            (void)!fchown(fd, old->st_uid, old->st_gid);
    }
    ok = ok && fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

class LockFile {
  public:
    explicit LockFile(const Location& loc) {
        const std::string path = sidePath(loc, ".lock");
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd_ < 0) return;
        while (flock(fd_, LOCK_EX) != 0) {
            if (errno != EINTR) {
                ::close(fd_);
                fd_ = -1;
                return;
            }
        }
    }
    ~LockFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;
    bool held() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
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
    Location loc = locate(file);
    if (loc.inWindowsFolder) {
        std::error_code ec;
        std::filesystem::create_directories(loc.folder, ec);
    }
    // A link stays a link: the file it points to is the one replaced, and locked.
    const std::string found = resolveNoCase(loc.folder, loc.name);
    if (struct stat link; lstat(found.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        char* real = realpath(found.c_str(), nullptr);
        if (!real) return false;
        loc = locate(real);
        loc.inWindowsFolder = false;
        std::free(real);
    }
    const LockFile lock(loc);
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
    const bool ok = replaceFile(loc, target, r == ReadResult::Ok ? &st : nullptr, updated);
    cache().forget(target);
    return ok;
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
