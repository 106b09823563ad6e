// Watches whether a write makes its file durable: the new file synced, then put into its
// folder (rename or link), then the folder synced, so that a power loss keeps the new
// version. Included by exactly one source file of a test program, which thereby defines
// fsync, rename and link itself; the definitions pass every call on to the C library.
#pragma once

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support::sync_watch {

struct Call {
    bool put;     // a file went into a folder (else: an fsync)
    ino_t inode;  // the synced object, or the folder the file went into
    bool folder;
};

inline std::vector<Call> calls;
inline bool watching = false;

inline ino_t inodeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

inline void put(const char* to) {
    if (!watching) return;
    const std::filesystem::path folder = std::filesystem::path(to).parent_path();
    calls.push_back({true, inodeOf(folder.empty() ? "." : folder.string()), true});
}

// Records the calls of `write` and returns what kept its file from being durable in
// `folder`, or an empty text.
template <class Write>
std::string durableIn(const std::filesystem::path& folder, Write write) {
    calls.clear();
    watching = true;
    write();
    watching = false;
    const ino_t inode = inodeOf(folder);
    std::size_t placed = calls.size();
    for (std::size_t i = 0; i < calls.size(); ++i)
        if (calls[i].put && calls[i].inode == inode) placed = i;
    if (placed == calls.size()) return "no file was put into the folder";
    bool before = false, after = false;
    for (std::size_t i = 0; i < placed; ++i) before = before || (!calls[i].put && !calls[i].folder);
    for (std::size_t i = placed + 1; i < calls.size(); ++i)
        after = after || (!calls[i].put && calls[i].folder && calls[i].inode == inode);
    if (!before) return "the file was not synced before it was put in place";
    if (!after) return "the folder was not synced after the file was put in place";
    return {};
}

}  // namespace testing_support::sync_watch

extern "C" int fsync(int fd) {
    using Real = int (*)(int);
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "fsync"));
    namespace w = testing_support::sync_watch;
    struct stat st {};
    if (w::watching && fstat(fd, &st) == 0)
        w::calls.push_back({false, st.st_ino, S_ISDIR(st.st_mode)});
    return real(fd);
}

extern "C" int rename(const char* from, const char* to) {
    using Real = int (*)(const char*, const char*);
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "rename"));
    const int r = real(from, to);
    if (r == 0) testing_support::sync_watch::put(to);
    return r;
}

// A create-only write puts its file in place with link() instead of rename().
extern "C" int link(const char* from, const char* to) {
    using Real = int (*)(const char*, const char*);
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "link"));
    const int r = real(from, to);
    if (r == 0) testing_support::sync_watch::put(to);
    return r;
}
