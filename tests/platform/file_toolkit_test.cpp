// The replacing write every writer of the program and the library goes through: what it
// keeps of the old file, which links it follows, and what it leaves beside the file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "hostile.h"
#include "platform/profile.h"
#include "platform/safe_file.h"
#include "temp_home.h"

namespace {

namespace fs = std::filesystem;
using testing_support::kNobody;
using testing_support::NobodyInBackground;
using testing_support::runInChild;
using testing_support::TempHome;
using namespace std::chrono_literals;

struct stat statOf(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
    return st;
}

std::vector<std::string> entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

fs::path sharedFolder(const TempHome& home, fs::perms perms) {
    const fs::path folder = home.root() / "shared";
    fs::create_directories(folder);
    fs::permissions(home.root(), fs::perms(0755));
    fs::permissions(folder, perms);
    return folder;
}

// Runs `work` as nobody and returns its exit status.
int asNobody(const std::function<int()>& work) {
    return runInChild(work, 20s, true).status;
}

TEST(FileToolkit, ReplaceKeepsModeAndOwnerAndLeavesOnlyTheFile) {
    TempHome home;
    const fs::path file = home.work() / "a.txt";
    TempHome::write(file, "alt");
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(file.c_str(), kNobody, kNobody), 0);
    }
    EXPECT_EQ(platform::replaceFile(file, "neu"), 0);
    EXPECT_EQ(TempHome::read(file), "neu");
    const struct stat st = statOf(file);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    if (root) {
        EXPECT_EQ(st.st_uid, kNobody);
    }
    EXPECT_EQ(entries(home.work()), std::vector<std::string>{"a.txt"});
}

TEST(FileToolkit, NewFileGetsTheModeAskedForOrTheUmasks) {
    TempHome home;
    const mode_t before = umask(027);
    EXPECT_EQ(platform::replaceFile(home.work() / "neu.txt", "x"), 0);
    platform::ReplaceOptions privat;
    privat.newMode = 0600;
    EXPECT_EQ(platform::replaceFile(home.work() / "privat.txt", "x", privat), 0);
    umask(before);
    EXPECT_EQ(statOf(home.work() / "neu.txt").st_mode & 07777, 0640u);
    EXPECT_EQ(statOf(home.work() / "privat.txt").st_mode & 07777, 0600u);
}

TEST(FileToolkit, RefusesWhatIsNoFileToReplace) {
    TempHome home;
    const fs::path gesperrt = home.work() / "gesperrt.txt";
    TempHome::write(gesperrt, "alt");
    ASSERT_EQ(::chmod(gesperrt.c_str(), 0444), 0);
    ASSERT_EQ(mkfifo((home.work() / "fifo").c_str(), 0666), 0);
    fs::create_directory(home.work() / "ordner");
    struct Row {
        const char* name;
        int error;
    };
    for (const Row& row : {Row{"gesperrt.txt", EACCES}, Row{"fifo", EINVAL}, Row{"ordner", EISDIR},
                           Row{"fehlt/x.txt", ENOENT}}) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(platform::replaceFile(home.work() / row.name, "neu"), row.error);
    }
    EXPECT_EQ(TempHome::read(gesperrt), "alt");
    EXPECT_EQ(entries(home.work()), (std::vector<std::string>{"fifo", "gesperrt.txt", "ordner"}));
}

// Create-only never writes through a link, not even one that leads nowhere: the rescue
// copy of the editor and the one-time copy of the older family file rely on it.
TEST(FileToolkit, CreateOnlyLeavesAnyExistingEntryAlone) {
    TempHome home;
    const fs::path opfer = home.root() / "opfer" / "autostart.sh";
    fs::create_directories(opfer.parent_path());
    fs::create_symlink(opfer, home.work() / "haengend");
    TempHome::write(home.work() / "da.txt", "alt");
    platform::ReplaceOptions neu;
    neu.onlyIfAbsent = true;
    EXPECT_EQ(platform::replaceFile(home.work() / "haengend", "text", neu), EEXIST);
    EXPECT_EQ(platform::replaceFile(home.work() / "da.txt", "text", neu), EEXIST);
    EXPECT_FALSE(fs::exists(opfer));
    EXPECT_EQ(TempHome::read(home.work() / "da.txt"), "alt");
    EXPECT_EQ(platform::replaceFile(home.work() / "frei.txt", "text", neu), 0);
    EXPECT_EQ(TempHome::read(home.work() / "frei.txt"), "text");
    EXPECT_EQ(entries(home.work()), (std::vector<std::string>{"da.txt", "frei.txt", "haengend"}));
}

// A link is followed where the kernel's link rule would follow it, and only there: a link
// of another user in a folder others can write to is refused; in a folder only its owner
// can write to, or when it is one's own, the file it points to is replaced.
TEST(FileToolkit, FollowsOnlyTrustedLinks) {
    SKIP_WITHOUT_SECOND_USER();
    struct Row {
        const char* name;
        fs::perms folder;
        bool nobodysLink;
        int error;
    };
    for (const Row& row : {Row{"nobodys_link_sticky_folder", fs::perms(01777), true, EACCES},
                           Row{"nobodys_link_world_writable", fs::perms(0777), true, EACCES},
                           Row{"nobodys_link_private_folder", fs::perms(0755), true, 0},
                           Row{"own_link_sticky_folder", fs::perms(01777), false, 0}}) {
        SCOPED_TRACE(row.name);
        TempHome home;
        const fs::path folder = sharedFolder(home, fs::perms(0777));
        const fs::path opfer = home.root() / "privat" / "opfer.ini";
        TempHome::write(opfer, "geheim");
        const fs::path link = folder / "Ranova16.ini";
        if (row.nobodysLink)
            ASSERT_EQ(asNobody([&] { return ::symlink(opfer.c_str(), link.c_str()) == 0 ? 0 : 1; }),
                      0);
        else
            fs::create_symlink(opfer, link);
        fs::permissions(folder, row.folder);
        EXPECT_EQ(platform::replaceFile(link, "neu"), row.error);
        EXPECT_EQ(TempHome::read(opfer), row.error ? "geheim" : "neu");
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(entries(opfer.parent_path()), std::vector<std::string>{"opfer.ini"});
    }
}

// A write killed midway leaves its temporary file; the next write of the same file removes
// what this user left, never another user's, and never the file of a write still running.
TEST(FileToolkit, StaleTemporaryFilesOfOneselfGoOnTheNextWrite) {
    TempHome home;
    const fs::path folder = home.work();
    const fs::path file = folder / "x.ini";
    TempHome::write(file, "alt");
    const struct timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    auto plant = [&](const std::string& name) {
        TempHome::write(folder / name, "Rest");
        EXPECT_EQ(utimensat(AT_FDCWD, (folder / name).c_str(), old, 0), 0);
    };
    plant(".x.ini.0123456789abcdef.tmp");
    plant(".x.ini.fedcba9876543210.tmp");
    plant(".y.ini.0123456789abcdef.tmp");  // another file's
    plant(".x.ini.kein-zufall.tmp");       // not a name this toolkit makes
    plant("x.ini.0123456789abcdef.tmp");
    // A write in progress holds the lock on its temporary file.
    plant(".x.ini.00000000000000aa.tmp");
    const int laufend = ::open((folder / ".x.ini.00000000000000aa.tmp").c_str(), O_RDONLY);
    ASSERT_EQ(flock(laufend, LOCK_EX), 0);
    // One of another user's, where that user may plant it.
    const bool second = testing_support::secondUserAvailable();
    if (second) {
        plant(".x.ini.00000000000000bb.tmp");
        ASSERT_EQ(::chown((folder / ".x.ini.00000000000000bb.tmp").c_str(), kNobody, kNobody), 0);
    }
    EXPECT_EQ(platform::replaceFile(file, "neu"), 0);
    ::close(laufend);
    std::vector<std::string> expected = {".x.ini.00000000000000aa.tmp", ".x.ini.kein-zufall.tmp",
                                         ".y.ini.0123456789abcdef.tmp", "x.ini",
                                         "x.ini.0123456789abcdef.tmp"};
    if (second) expected.insert(expected.begin() + 1, ".x.ini.00000000000000bb.tmp");
    EXPECT_EQ(entries(folder), expected);
}

// Real writers killed at random moments: after one more write, nothing of theirs is left.
TEST(FileToolkit, KilledWritersLeaveNothingAfterTheNextWrite) {
    TempHome home;
    const fs::path file = home.work() / "x.ini";
    const std::string big(4 << 20, 'x');
    for (int run = 0; run < 20; ++run) {
        const pid_t pid = fork();
        if (pid == 0) {
            for (;;) (void)platform::replaceFile(file, big);
        }
        usleep(static_cast<useconds_t>(2000 + run * 700));
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    // The youngest leftovers wait for their second of grace.
    sleep(2);
    EXPECT_EQ(platform::replaceFile(file, "neu"), 0);
    EXPECT_EQ(entries(home.work()), std::vector<std::string>{"x.ini"});
}

// The settings engine's writes go the same way: what a killed settings write left beside
// the file goes with the next one.
TEST(FileToolkit, SettingsWriteRemovesItsStaleTemporaryFile) {
    TempHome home;
    const fs::path file = home.work() / "x.ini";
    TempHome::write(file, "[A]\r\nk=1\r\n");
    const fs::path rest = home.work() / ".x.ini.0123456789abcdef.tmp";
    TempHome::write(rest, "[A]\r\nk=0\r\n");
    const struct timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, rest.c_str(), old, 0), 0);
    ASSERT_TRUE(platform::WritePrivateProfileString("A", "k", "2", file.c_str()));
    EXPECT_EQ(entries(home.work()), (std::vector<std::string>{".x.ini.lock", "x.ini"}));
}

}  // namespace
