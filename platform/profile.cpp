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
#include "platform/profile_cache.h"
#include "platform/profile_lock.h"
#include "platform/profile_text.h"
#include "platform/safe_file.h"
#include "platform/utf8.h"

namespace platform {
namespace {

using namespace profile;

constexpr const char* kWinIni = "WIN.INI";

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

std::string sidePath(const Location& loc, const char* suffix) {
    return loc.folder + "/." + utf8::lowerAscii(loc.name) + suffix;
}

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
int writeLocation(const char* file, Location& loc) {
    loc = locate(file);
    if (loc.inWindowsFolder) {
        std::error_code ec;
        std::filesystem::create_directories(loc.folder, ec);
    }
    const std::string found = resolveNoCase(loc.folder, loc.name);
    // Another user's link in a shared folder is refused before anything beside it is made.
    std::string target;
    if (const int err = writeTarget(found, target); err != 0) return err;
    if (target != found) {
        loc = locate(target.c_str());
        loc.inWindowsFolder = false;
    }
    return 0;
}

// A name as the file holds it. ASCII is the same in either encoding of the file.
std::string_view inFile(std::string_view text, std::string& storage) {
    if (isAscii(text)) return text;
    storage = encodeValue(text);
    return storage;
}

// The parsed file; an empty one when it is missing or unreadable.
std::shared_ptr<const Parsed> loadProfile(const char* file, bool useCache) {
    // The exact name is tried first: one stat for the usual case.
    // A name with a folder is its own exact path.
    const bool bare = std::strchr(file, '/') == nullptr;
    const std::string exact = bare ? locate(file).exact() : std::string();
    bool missing = false;
    std::shared_ptr<const Parsed> p = cache().load(bare ? exact.c_str() : file, &missing, useCache);
    if (missing) {
        const Location loc = locate(file);
        const std::string found = resolveNoCase(loc.folder, loc.name);
        if (found != (bare ? exact : std::string(file)))
            p = cache().load(found.c_str(), &missing, useCache);
    }
    return p;
}

// The names of the section's keys as the file holds them.
std::vector<std::string_view> keyNames(const Parsed& p, const char* section) {
    std::string storage;
    const Section* s = p.findSection(inFile(trim(section), storage));
    if (!s) return {};
    return distinctNames(s->entries, [&](const Entry& e) { return p.name(e); });
}

// A value as the program reads it: without the quotes around it, as a program text.
int copyValue(const Parsed& p, const Entry& e, char* buffer, int size) {
    std::string_view v = p.value(e);
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    if (isAscii(v)) return copyOut(v, buffer, size);
    return copyOut(decodeValue(v), buffer, size);
}

int readProfile(const char* section, const char* key, const char* defaultValue, char* buffer,
                int size, const char* file, bool useCache) {
    const std::string_view fallback = trimRight(defaultValue ? defaultValue : "");
    if (!buffer || size <= 0) return 0;
    if (!file || !*file)
        return section && key ? copyOut(fallback, buffer, size) : copyList({}, buffer, size);
    const std::shared_ptr<const Parsed> p = loadProfile(file, useCache);
    if (!section)
        return copyDecodedList(
            distinctNames(p->sections, [&](const Section& s) { return p->name(s); }), buffer, size);
    if (!key) return copyDecodedList(keyNames(*p, section), buffer, size);
    std::string storage;
    const Section* s = p->findSection(inFile(trim(section), storage));
    const Entry* e = s ? p->findEntry(*s, inFile(trim(key), storage)) : nullptr;
    if (!e) return copyOut(fallback, buffer, size);
    return copyValue(*p, *e, buffer, size);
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

namespace {

// One change of a section: key == nullptr deletes the section, value == nullptr the key.
struct Change {
    const char* key;
    const char* value;
};

bool validChange(const Change& c) {
    if (!c.key) return true;
    const std::string_view k = trim(c.key);
    if (!validName(k) || k.find('=') != std::string_view::npos || k.front() == ';' ||
        k.front() == '[')
        return false;
    return !(c.value && hasLineBreak(c.value));
}

// 0, or the errno of what kept the changes from the file. The changes are applied in their
// order to what the file holds under its lock, and the file is replaced once for all of them.
int writeProfile(const char* section, const std::vector<Change>& changes, const char* file) {
    if (!file || !*file) return EINVAL;
    const std::string encodedSection = encodeValue(trim(section));
    const std::string_view sec = encodedSection;
    if (!validName(sec) || sec.find(']') != std::string_view::npos) return EINVAL;
    for (const Change& c : changes)
        if (!validChange(c)) return EINVAL;
    Location loc;
    if (const int err = writeLocation(file, loc); err != 0) return err;
    const LockFile lock(sidePath(loc, ".lock"), resolveNoCase(loc.folder, loc.name));
    if (!lock.held()) return lock.error();
    // Another process may have created the file under another spelling meanwhile.
    const std::string target = resolveNoCase(loc.folder, loc.name);
    Parsed current;
    struct stat st;
    const ReadResult r = readFile(target, current.bytes, &st);
    if (r == ReadResult::Failed) return errno;
    // No write permission for the owner is the read-only attribute of the file.
    if (r == ReadResult::Ok && (st.st_mode & S_IWUSR) == 0) return EACCES;
    parse(current);
    bool changed = false;
    for (const Change& c : changes) {
        std::string updated;
        const std::string encodedKey = c.key ? encodeValue(trim(c.key)) : std::string();
        const std::string encodedValue = c.value ? encodeValue(c.value) : std::string();
        if (!applyChange(current, sec, c.key ? encodedKey.c_str() : nullptr,
                         c.value ? encodedValue.c_str() : nullptr, updated))
            continue;
        Parsed next;
        next.bytes = std::move(updated);
        parse(next);
        current = std::move(next);
        changed = true;
    }
    if (!changed) return 0;
    std::string updated = std::move(current.bytes);
    ReplaceOptions options;
    options.newMode = newFileMode();
    // Under the lock, a sticky folder's refused rename may rewrite the file in place.
    options.rewriteInPlaceWhenRenameRefused = true;
    struct stat written {};
    options.written = &written;
    const int err = replaceFile(target, updated, options);
    // The run's own write is what its next reads see, without reading the file again.
    if (err == 0 && written.st_ino != 0)
        cache().remember(target, written, std::move(updated));
    else
        cache().forget(target);
    return err;
}

// A result as the Windows calls give it: true, or false with errno set.
bool reported(int err) {
    if (err == 0) return true;
    errno = err;
    return false;
}

}  // namespace

bool WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const char* file) {
    if (section) return reported(writeProfile(section, {{key, value}}, file));
    // All three null asks for a flush, and every write is on disk already.
    return reported(file && *file && !key && !value ? 0 : EINVAL);
}

bool WritePrivateProfileStrings(const char* section,
                                const std::vector<std::pair<std::string, std::string>>& values,
                                const char* file) {
    if (!section) return reported(EINVAL);
    std::vector<Change> changes;
    changes.reserve(values.size());
    for (const auto& [key, value] : values) changes.push_back({key.c_str(), value.c_str()});
    return reported(writeProfile(section, changes, file));
}

bool WithProfileLock(const char* file, const std::function<void()>& work) {
    if (!file || !*file) return false;
    Location loc;
    if (writeLocation(file, loc) != 0) return false;
    LockFile lock(sidePath(loc, ".lock"), resolveNoCase(loc.folder, loc.name));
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

std::vector<ProfileKey> GetPrivateProfileKeysUncached(const char* section, int namesSize,
                                                      int valueSize, const char* file) {
    if (!section || !file || !*file || namesSize <= 0 || valueSize <= 0) return {};
    const std::shared_ptr<const Parsed> p = loadProfile(file, false);
    // The list is cut where a buffer of namesSize bytes would cut it on the file's bytes.
    std::string list(static_cast<std::size_t>(namesSize), '\0');
    const int length = copyList(keyNames(*p, section), list.data(), namesSize);
    // Each name's value is its first entry's, as a lookup by that name finds it; a cut name
    // finds the key it now spells, if any.
    std::string storage;
    const Section* s = p->findSection(inFile(trim(section), storage));
    std::unordered_map<std::string, const Entry*> first;
    if (s)
        for (const Entry& e : s->entries) first.emplace(nameKey(p->name(e)), &e);
    std::vector<ProfileKey> keys;
    std::string value(static_cast<std::size_t>(valueSize), '\0');
    for (std::size_t at = 0; at < static_cast<std::size_t>(length);) {
        const std::string_view name(list.data() + at);
        if (name.empty()) break;
        at += name.size() + 1;
        ProfileKey key{decodeValue(name), {}};
        const auto it = first.find(nameKey(inFile(trim(key.name), storage)));
        if (it != first.end())
            key.value.assign(value.data(), copyValue(*p, *it->second, value.data(), valueSize));
        keys.push_back(std::move(key));
    }
    return keys;
}

std::vector<ProfileKey> GetProfileKeysUncached(const char* section, int namesSize, int valueSize) {
    return GetPrivateProfileKeysUncached(section, namesSize, valueSize, kWinIni);
}

bool WriteProfileString(const char* section, const char* key, const char* value) {
    if (!section && !key && !value) return true;
    return WritePrivateProfileString(section, key, value, kWinIni);
}

}  // namespace platform
