// After the new file has been renamed into place, the folder itself is synced: only then does
// a power loss keep the new version. The test watches the calls by defining fsync and
// rename itself; its definitions pass every call on to the C library.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/profile.h"
#include "platform/safe_file.h"
#include "temp_home.h"

namespace {

struct Call {
    std::string what;  // "rename" or "fsync"
    ino_t inode;       // the synced object, or the folder the rename went into
    bool folder;
};
std::vector<Call> gCalls;
bool gWatching = false;

ino_t inodeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

}  // namespace

extern "C" int fsync(int fd) {
    using Real = int (*)(int);
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "fsync"));
    struct stat st {};
    if (gWatching && fstat(fd, &st) == 0)
        gCalls.push_back({"fsync", st.st_ino, S_ISDIR(st.st_mode)});
    return real(fd);
}

extern "C" int rename(const char* from, const char* to) {
    using Real = int (*)(const char*, const char*);
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "rename"));
    const int r = real(from, to);
    if (gWatching && r == 0)
        gCalls.push_back({"rename", inodeOf(std::filesystem::path(to).parent_path()), true});
    return r;
}

// A create-only write puts its file in place with link() instead of rename().
extern "C" int link(const char* from, const char* to) {
    using Real = int (*)(const char*, const char*);
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "link"));
    const int r = real(from, to);
    if (gWatching && r == 0)
        gCalls.push_back({"rename", inodeOf(std::filesystem::path(to).parent_path()), true});
    return r;
}

namespace {

// Every replacing or creating writer of the program and the library goes through the
// toolkit's replaceFile; its rows and the settings engine's cover them all.
struct Writer {
    const char* name;
    std::function<bool(const std::filesystem::path&, const char*)> write;
};

const Writer kWriters[] = {
    {"settings_engine",
     [](const std::filesystem::path& file, const char* value) {
         return platform::WritePrivateProfileString("A", "k", value, file.c_str());
     }},
    {"replace_file", [](const std::filesystem::path& file,
                        const char* value) { return platform::replaceFile(file, value) == 0; }},
    {"create_only",
     [](const std::filesystem::path& file, const char* value) {
         platform::ReplaceOptions neu;
         neu.onlyIfAbsent = true;
         return platform::replaceFile(file.string() + value, value, neu) == 0;
     }},
};

TEST(ProfileDurability, FolderIsSyncedAfterTheRename) {
    for (const Writer& writer : kWriters) {
        SCOPED_TRACE(writer.name);
        testing_support::TempHome home;
        const auto folder = home.root() / "settings";
        std::filesystem::create_directories(folder);
        const auto file = folder / "x.ini";
        for (const char* value : {"1", "2"}) {  // a new file, then a changed one
            gCalls.clear();
            gWatching = true;
            EXPECT_TRUE(writer.write(file, value));
            gWatching = false;
            const ino_t folderInode = inodeOf(folder);
            std::size_t renamed = gCalls.size();
            for (std::size_t i = 0; i < gCalls.size(); ++i)
                if (gCalls[i].what == "rename" && gCalls[i].inode == folderInode) renamed = i;
            ASSERT_LT(renamed, gCalls.size()) << "no rename into the folder";
            bool synced = false;
            for (std::size_t i = renamed + 1; i < gCalls.size(); ++i)
                synced = synced || (gCalls[i].what == "fsync" && gCalls[i].folder &&
                                    gCalls[i].inode == folderInode);
            EXPECT_TRUE(synced) << "the folder was not synced after the rename (value " << value
                                << ")";
            bool fileSyncedBefore = false;
            for (std::size_t i = 0; i < renamed; ++i)
                fileSyncedBefore =
                    fileSyncedBefore || (gCalls[i].what == "fsync" && !gCalls[i].folder);
            EXPECT_TRUE(fileSyncedBefore);
        }
    }
}

}  // namespace
