// Settings files in folders that other users can write to, and things planted there in
// place of a file: no call blocks, no private byte leaks, and the wait for a lock held by
// someone else ends.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "hostile.h"
#include "platform/profile.h"
#include "temp_home.h"

using platform::GetPrivateProfileString;
using platform::WritePrivateProfileString;
using testing_support::NobodyInBackground;
using testing_support::runInChild;
using testing_support::TempHome;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

std::string read(const fs::path& file, const char* section, const char* key) {
    char buf[128] = {};
    const int n = GetPrivateProfileString(section, key, "dflt", buf, sizeof buf, file.c_str());
    return std::string(buf, static_cast<std::size_t>(n));
}

mode_t modeOf(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

fs::path sharedFolder(const TempHome& home) {
    const fs::path folder = home.root() / "shared";
    fs::create_directories(folder);
    fs::permissions(home.root(), fs::perms(0755));
    fs::permissions(folder, fs::perms(0777));
    return folder;
}

// A FIFO in place of a settings file or WIN.INI reads as a missing file and refuses writes,
// at once: nobody ever opens the other end.
TEST(ProfileHostile, FifoNeitherBlocksReadsNorWrites) {
    TempHome home;
    const fs::path fifo = home.root() / "fifo.ini";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
    ASSERT_EQ(mkfifo((home.windows() / "WIN.INI").c_str(), 0666), 0);
    const auto r = runInChild(
        [&] {
            char buf[64];
            const bool defaults =
                read(fifo, "A", "k") == "dflt" &&
                platform::GetProfileString("windows", "device", "none", buf, sizeof buf) == 4;
            const bool refused = !WritePrivateProfileString("A", "k", "1", fifo.c_str()) &&
                                 !platform::WriteProfileString("windows", "device", "x");
            return defaults && refused ? 0 : 1;
        },
        20s);
    EXPECT_EQ(r.status, 0) << "killed after " << r.millis << " ms";
    EXPECT_LT(r.millis, 5000);
    EXPECT_TRUE(fs::is_fifo(fifo));
}

// Another user who can open the lock file and holds its lock makes the write fail after a
// bounded wait instead of stopping every writer for ever.
TEST(ProfileHostile, LockHeldByAnotherUserEndsInARefusedWrite) {
    SKIP_WITHOUT_SECOND_USER();
    TempHome home;
    const fs::path folder = sharedFolder(home);
    const fs::path file = folder / "x.ini";
    TempHome::write(file, "[A]\r\nk=1\r\n");
    const fs::path lock = folder / ".x.ini.lock";
    NobodyInBackground holder([&](const std::function<void()>& ready) {
        const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT, 0644);
        if (fd < 0 || flock(fd, LOCK_EX) != 0) _exit(3);
        ready();
        pause();
    });
    ASSERT_TRUE(holder.ready());
    // The writes after the first refused one fail quickly: a run does not crawl.
    const auto r = runInChild(
        [&] {
            if (WritePrivateProfileString("A", "k", "2", file.c_str())) return 1;
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < 5; ++i)
                if (WritePrivateProfileString("A", "k", "3", file.c_str())) return 2;
            return std::chrono::steady_clock::now() - start < 2s ? 0 : 3;
        },
        60s);
    EXPECT_EQ(r.status, 0) << "a write did not fail (1, 2), later writes waited long (3), or "
                              "the writer hung until killed after "
                           << r.millis << " ms";
    EXPECT_LT(r.millis, platform::kProfileLockWaitMs + 4000);
    EXPECT_EQ(TempHome::read(file), "[A]\r\nk=1\r\n");
    holder.stop();
    EXPECT_TRUE(WritePrivateProfileString("A", "k", "2", file.c_str()));
    EXPECT_EQ(read(file, "A", "k"), "2");
}

// The lock file is no wider open than the settings file: 0600 for a private file and for
// a new one, whatever the umask allows.
TEST(ProfileHostile, LockFileTakesTheSettingsFilesMode) {
    TempHome home;
    const fs::path folder = home.root();
    const mode_t before = umask(022);
    EXPECT_TRUE(WritePrivateProfileString("A", "k", "1", (folder / "new.ini").c_str()));
    EXPECT_EQ(modeOf(folder / ".new.ini.lock"), 0600u);
    TempHome::write(folder / "private.ini", "[A]\r\nk=1\r\n");
    fs::permissions(folder / "private.ini", fs::perms(0600));
    EXPECT_TRUE(WritePrivateProfileString("A", "k", "2", (folder / "private.ini").c_str()));
    EXPECT_EQ(modeOf(folder / ".private.ini.lock"), 0600u);
    EXPECT_EQ(modeOf(folder / "private.ini"), 0600u);
    TempHome::write(folder / "shared.ini", "[A]\r\nk=1\r\n");
    fs::permissions(folder / "shared.ini", fs::perms(0644));
    EXPECT_TRUE(WritePrivateProfileString("A", "k", "2", (folder / "shared.ini").c_str()));
    EXPECT_EQ(modeOf(folder / ".shared.ini.lock"), 0644u);
    EXPECT_EQ(modeOf(folder / "new.ini"), 0644u);
    umask(before);
}

// While a private settings file is rewritten again and again, another user who opens every
// file that appears in the folder never reads a byte of it.
TEST(ProfileHostile, TemporaryFileNeverShowsAPrivateFile) {
    SKIP_WITHOUT_SECOND_USER();
    TempHome home;
    const fs::path folder = sharedFolder(home);
    const fs::path file = folder / "private.ini";
    const std::string secret = "Geheimnis-0123456789";
    TempHome::write(file, "[A]\r\nsecret=" + secret + "\r\nn=0\r\n");
    fs::permissions(file, fs::perms(0600));
    const fs::path found = home.root() / "found";
    TempHome::write(found, "");
    fs::permissions(found, fs::perms(0666));

    NobodyInBackground reader([&](const std::function<void()>& ready) {
        ready();
        long leaks = 0;
        char buf[4096];
        for (;;) {
            std::error_code ec;
            for (const auto& e : fs::directory_iterator(folder, ec)) {
                const int fd = ::open(e.path().c_str(), O_RDONLY | O_NONBLOCK);
                if (fd < 0) continue;
                const ssize_t n = ::read(fd, buf, sizeof buf);
                ::close(fd);
                if (n > 0 && std::string(buf, static_cast<std::size_t>(n)).find(secret) !=
                                 std::string::npos) {
                    ++leaks;
                    const int out = ::open(found.c_str(), O_WRONLY | O_APPEND);
                    (void)!::write(out, "x", 1);
                    ::close(out);
                }
            }
        }
    });
    ASSERT_TRUE(reader.ready());
    for (int i = 1; i <= 2000; ++i)
        ASSERT_TRUE(WritePrivateProfileString("A", "n", std::to_string(i).c_str(), file.c_str()));
    reader.stop();
    EXPECT_EQ(TempHome::read(found).size(), 0u) << "another user read the private file";
    EXPECT_EQ(read(file, "A", "n"), "2000");
    EXPECT_EQ(modeOf(file), 0600u);
}

// A settings file or WIN.INI that another user planted as a link in a shared folder is not
// written through: the write fails as without permission, and nothing appears beside the
// file it points to.
TEST(ProfileHostile, PlantedLinkInASharedFolderIsRefusedForWrites) {
    SKIP_WITHOUT_SECOND_USER();
    TempHome home;
    const fs::path folder = sharedFolder(home);
    fs::permissions(folder, fs::perms(01777));
    const fs::path privat = home.root() / "privat";
    fs::create_directories(privat);
    fs::permissions(privat, fs::perms(0700));
    const fs::path opfer = privat / "opfer.ini";
    const std::string inhalt = "[Geheim]\r\nk=1\r\n";
    TempHome::write(opfer, inhalt);
    fs::permissions(opfer, fs::perms(0600));
    setenv("WINDIR", folder.c_str(), 1);
    const auto planted = runInChild(
        [&] {
            return ::symlink(opfer.c_str(), (folder / "Ranova16.ini").c_str()) == 0 &&
                           ::symlink(opfer.c_str(), (folder / "WIN.INI").c_str()) == 0
                       ? 0
                       : 1;
        },
        20s, true);
    ASSERT_EQ(planted.status, 0);
    EXPECT_FALSE(WritePrivateProfileString("Memorato", "Stat_Starts", "1",
                                           (folder / "Ranova16.ini").c_str()));
    EXPECT_FALSE(platform::WriteProfileString("windows", "device", "x,y,z"));
    EXPECT_FALSE(platform::WithProfileLock((folder / "Ranova16.ini").c_str(), [] {}));
    EXPECT_EQ(TempHome::read(opfer), inhalt);
    std::vector<std::string> beside;
    for (const auto& e : fs::directory_iterator(privat)) beside.push_back(e.path().filename());
    EXPECT_EQ(beside, std::vector<std::string>{"opfer.ini"});
    // The run goes on: other files are written as before.
    EXPECT_TRUE(WritePrivateProfileString("A", "k", "1", (folder / "own.ini").c_str()));
}

// A shared 0666 file in a sticky folder stays writable for every user after one user wrote
// it: the lock file gets the file's mode whatever the umask, a lock file that is only
// readable still gives the lock, and where the sticky folder refuses the rename over another
// user's file, the file is rewritten in place under the lock.
TEST(ProfileHostile, SharedFileStaysWritableForOtherUsers) {
    SKIP_WITHOUT_SECOND_USER();
    struct Row {
        const char* name;
        mode_t lockMode;  // 0: made by the first write
    };
    for (const Row& row :
         {Row{"lock_file_from_the_first_write", 0}, Row{"lock_file_only_readable", 0644}}) {
        SCOPED_TRACE(row.name);
        TempHome home;
        const fs::path folder = sharedFolder(home);
        fs::permissions(folder, fs::perms(01777));
        const fs::path file = folder / "WIN.INI";
        TempHome::write(file, "[windows]\r\ndevice=A,B,C\r\n");
        fs::permissions(file, fs::perms(0666));
        const fs::path lock = folder / ".win.ini.lock";
        if (row.lockMode) {
            TempHome::write(lock, "");
            fs::permissions(lock, fs::perms(row.lockMode));
        }
        const mode_t before = umask(022);
        EXPECT_TRUE(WritePrivateProfileString("windows", "device", "D,E,F", file.c_str()));
        umask(before);
        if (!row.lockMode) {
            EXPECT_EQ(modeOf(lock), 0666u);
        }
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        const auto other = runInChild(
            [&] {
                umask(022);
                return WritePrivateProfileString("windows", "device", "G,H,I", file.c_str()) ? 0
                                                                                             : 1;
            },
            20s, true);
        EXPECT_EQ(other.status, 0);
        EXPECT_EQ(TempHome::read(file), "[windows]\r\ndevice=G,H,I\r\n");
        struct stat now {};
        ASSERT_EQ(::stat(file.c_str(), &now), 0);
        EXPECT_EQ(now.st_uid, st.st_uid);
        EXPECT_EQ(now.st_mode & 07777, 0666u);
    }
}

// A settings file that never ends (a link to /proc/self/pagemap, a regular file of size 0
// that streams for ever) reads like an unreadable one after at most the cap.
TEST(ProfileHostile, EndlessFileIsReadOnlyUpToTheCap) {
    TempHome home;
    const fs::path link = home.root() / "endlos.ini";
    fs::create_symlink("/proc/self/pagemap", link);
    const long long before = testing_support::bytesReadSoFar();
    EXPECT_EQ(read(link, "A", "k"), "dflt");
    const long long gelesen = testing_support::bytesReadSoFar() - before;
    EXPECT_LE(gelesen, static_cast<long long>(platform::kMaxProfileFileSize) + 65536);
    EXPECT_FALSE(WritePrivateProfileString("A", "k", "1", link.c_str()));
}

}  // namespace
