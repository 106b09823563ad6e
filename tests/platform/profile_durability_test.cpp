// After the new file has been put into place, the folder itself is synced: only then does a
// power loss keep the new version.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/profile.h"
#include "platform/safe_file.h"
#include "sync_watch.h"
#include "temp_home.h"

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
            bool written = false;
            EXPECT_EQ(testing_support::sync_watch::durableIn(
                          folder, [&] { written = writer.write(file, value); }),
                      "")
                << "value " << value;
            EXPECT_TRUE(written);
        }
    }
}

}  // namespace
