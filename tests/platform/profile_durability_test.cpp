// After the new file has been put into place, the folder itself is synced: only then does a
// power loss keep the new version.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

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
    {"settings_engine_several_keys",
     [](const std::filesystem::path& file, const char* value) {
         return platform::WritePrivateProfileStrings("A", {{"k", value}, {"l", value}},
                                                     file.c_str());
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

// Several keys set together are one replacement of the file: one file put in place, and the
// keys in their order. Keys that change nothing are no write at all.
TEST(ProfileDurability, SeveralKeysAreOneReplacement) {
    namespace watch = testing_support::sync_watch;
    testing_support::TempHome home;
    const auto folder = home.root() / "settings";
    std::filesystem::create_directories(folder);
    const auto file = folder / "x.ini";
    testing_support::TempHome::write(file, "[A]\r\nb=alt\r\n[B]\r\nc=1\r\n");
    const std::vector<std::pair<std::string, std::string>> werte = {
        {"a", "1"}, {"b", "neu"}, {"a", "2"}, {"d", "3"}};
    EXPECT_EQ(
        watch::durableIn(
            folder,
            [&] { EXPECT_TRUE(platform::WritePrivateProfileStrings("A", werte, file.c_str())); }),
        "");
    std::size_t gesetzt = 0;
    for (const watch::Call& c : watch::calls) gesetzt += c.put ? 1 : 0;
    EXPECT_EQ(gesetzt, 1u);
    EXPECT_EQ(testing_support::TempHome::read(file),
              "[A]\r\nb=neu\r\na=2\r\nd=3\r\n[B]\r\nc=1\r\n");

    watch::durableIn(folder, [&] {
        EXPECT_TRUE(
            platform::WritePrivateProfileStrings("A", {{"a", "2"}, {"d", "3"}}, file.c_str()));
    });
    EXPECT_TRUE(watch::calls.empty());
}

// One change the file cannot hold refuses them all: the file stays as it was.
TEST(ProfileDurability, SeveralKeysAreAllOrNone) {
    testing_support::TempHome home;
    const auto file = home.root() / "x.ini";
    testing_support::TempHome::write(file, "[A]\r\nk=1\r\n");
    errno = 0;
    EXPECT_FALSE(
        platform::WritePrivateProfileStrings("A", {{"k", "2"}, {"l=x", "3"}}, file.c_str()));
    EXPECT_EQ(errno, EINVAL);
    EXPECT_FALSE(
        platform::WritePrivateProfileStrings("A", {{"k", "2"}, {"l", "a\nb"}}, file.c_str()));
    EXPECT_FALSE(platform::WritePrivateProfileStrings(nullptr, {{"k", "2"}}, file.c_str()));
    EXPECT_EQ(testing_support::TempHome::read(file), "[A]\r\nk=1\r\n");
}

}  // namespace
