// Damaged files, blocked folders and a full disk: reads fall back to the default, writes
// either succeed or leave the old file exactly as it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/profile.h"
#include "temp_home.h"

using platform::GetPrivateProfileString;
using platform::WritePrivateProfileString;
using testing_support::TempHome;

namespace {

// The size is the whole room, closing NUL included: 10 yields at most 9 characters. The result is
// built from the returned count, so bytes after a NUL inside a value would show up too.
std::string read(const std::string& file, const char* section, const char* key, int size = 64) {
    std::vector<char> buf(static_cast<std::size_t>(size));
    const int n = GetPrivateProfileString(section, key, "dflt", buf.data(), size, file.c_str());
    return std::string(buf.data(), static_cast<std::size_t>(n));
}

// Leftovers of a write beside the file: only the lock file may stay.
std::vector<std::string> sideFiles(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.path().filename().string().front() == '.') names.push_back(e.path().filename());
    return names;
}

TEST(ProfileReliability, HugeLineIsReadAroundAndKept) {
    TempHome home;
    const auto file = home.root() / "big.ini";
    const std::string huge(256 * 1024, 'x');
    // The last line has no line end on purpose: adding a key to [B] must first close "j=2" with CR
    // LF, or the two entries would run together.
    const std::string before = "[A]\r\nbig=" + huge + "\r\nk=1\r\n" + huge + "\r\n[B]\r\nj=2";
    TempHome::write(file, before);
    EXPECT_EQ(read(file, "A", "k"), "1");
    EXPECT_EQ(read(file, "B", "j"), "2");
    EXPECT_EQ(read(file, "A", "big", 10), "xxxxxxxxx");
    ASSERT_TRUE(WritePrivateProfileString("A", "k", "22", file.c_str()));
    ASSERT_TRUE(WritePrivateProfileString("B", "new", "3", file.c_str()));
    // Compared inside EXPECT_TRUE, so a failure does not print half a megabyte of text.
    EXPECT_TRUE(TempHome::read(file) ==
                "[A]\r\nbig=" + huge + "\r\nk=22\r\n" + huge + "\r\n[B]\r\nj=2\r\nnew=3\r\n");
}

TEST(ProfileReliability, ManyCrOnlyLines) {
    TempHome home;
    const auto file = home.root() / "cr.ini";
    std::string before = "[A]\r";
    for (int i = 0; i < 50000; ++i)
        before += "k" + std::to_string(i) + "=" + std::to_string(i) + "\r";
    TempHome::write(file, before);
    EXPECT_EQ(read(file, "A", "k49999"), "49999");
    ASSERT_TRUE(WritePrivateProfileString("A", "k0", "x", file.c_str()));
    // "[A]\r" and "k0=0" take 4 bytes each, so offset 8 is the CR after the first entry.
    // Everything from there on must be unchanged.
    EXPECT_TRUE(TempHome::read(file) == "[A]\rk0=x" + before.substr(8));
}

TEST(ProfileReliability, UnreadableFileIsNeverOverwritten) {
    TempHome home;
    const auto file = home.root() / "dir.ini";
    // A folder in place of the file exists but cannot be read as one. Treating that like a missing
    // file would let the write go ahead as if there were nothing to keep.
    std::filesystem::create_directory(file);
    TempHome::write(file / "inside", "x");
    EXPECT_FALSE(WritePrivateProfileString("A", "k", "1", file.c_str()));
    EXPECT_EQ(TempHome::read(file / "inside"), "x");
}

TEST(ProfileReliability, ReadOnlyFileIsNotWritten) {
    TempHome home;
    const auto file = home.root() / "ro.ini";
    TempHome::write(file, "[A]\r\nk=1\r\n");
    // Root may open a 0444 file for writing, so when the tests run as root the refusal has to come
    // from the mode bits, not from a failed open.
    chmod(file.c_str(), 0444);
    EXPECT_FALSE(WritePrivateProfileString("A", "k", "2", file.c_str()));
    EXPECT_EQ(TempHome::read(file), "[A]\r\nk=1\r\n");
}

TEST(ProfileReliability, LinkStaysALink) {
    TempHome home;
    const auto real = home.root() / "real" / "Ranova16.ini";
    const auto link = home.appdata() / "Ranova16.ini";
    TempHome::write(real, "[A]\r\nk=1\r\n");
    // Link and target lie in different folders. A rename onto the link's own path would put a
    // regular file in its place and leave the target with the old value.
    std::filesystem::create_symlink(real, link);
    ASSERT_TRUE(WritePrivateProfileString("A", "k", "2", link.c_str()));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(TempHome::read(real), "[A]\r\nk=2\r\n");
    EXPECT_EQ(read(link, "A", "k"), "2");
}

TEST(ProfileReliability, MissingOrBlockedFolderFailsTheWrite) {
    TempHome home;
    TempHome::write(home.root() / "plain", "not a folder");
    // The first path has a plain file as its parent, the second has no parent at all. Neither may
    // be repaired by the write: the plain file keeps its text and the missing folder is not
    // created.
    for (const auto& file : {home.root() / "plain" / "x.ini", home.root() / "missing" / "x.ini"}) {
        EXPECT_FALSE(WritePrivateProfileString("A", "k", "1", file.c_str())) << file;
        EXPECT_EQ(read(file, "A", "k"), "dflt");
    }
    EXPECT_EQ(TempHome::read(home.root() / "plain"), "not a folder");
    EXPECT_FALSE(std::filesystem::exists(home.root() / "missing"));
}

// Mounts need a mount namespace of our own, so that nothing outlives the test process;
// where that is not allowed (no root), the tests that need a mount are skipped.
bool privateMounts() {
    // The static makes the process change its namespace once, however many tests ask. Marking the
    // whole tree private keeps later mounts from spreading back to the parent namespace, and it is
    // tried only after unshare has succeeded.
    static const bool ok = unshare(CLONE_NEWNS) == 0 &&
                           mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return ok;
}

TEST(ProfileReliability, ReadOnlyFolderKeepsTheOldFile) {
    if (!privateMounts()) GTEST_SKIP() << "no mount namespace";
    TempHome home;
    const auto folder = home.root() / "ro";
    const auto file = folder / "x.ini";
    const std::string before = "[A]\r\nk=1\r\n";
    TempHome::write(file, before);
    ASSERT_TRUE(WritePrivateProfileString("A", "k", "2", file.c_str()));  // lock file exists now
    // A folder can be remounted read-only only if it is a mount point, so it is first bound onto
    // itself and then remounted with MS_RDONLY.
    ASSERT_EQ(mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr), 0);
    ASSERT_EQ(mount(nullptr, folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr),
              0);
    EXPECT_FALSE(WritePrivateProfileString("A", "k", "3", file.c_str()));
    EXPECT_FALSE(WritePrivateProfileString("A", "j", "3", (folder / "new.ini").c_str()));
    EXPECT_EQ(read(file, "A", "k"), "2");
    umount(folder.c_str());
    EXPECT_EQ(TempHome::read(file), "[A]\r\nk=2\r\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "new.ini"));
}

TEST(ProfileReliability, FullDiskKeepsTheOldFile) {
    if (!privateMounts()) GTEST_SKIP() << "no mount namespace";
    TempHome home;
    const auto folder = home.root() / "full";
    std::filesystem::create_directory(folder);
    ASSERT_EQ(mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=256k"), 0);
    const auto file = folder / "x.ini";
    std::string before = "[A]\r\nk=1\r\n";
    // The file grows to about 39 KB, or ten pages of the 256 KB disk. Once the filler has taken
    // the rest, a second full copy has no room.
    for (int i = 0; i < 2000; ++i) before += "pad" + std::to_string(i) + "=0123456789\r\n";
    TempHome::write(file, before);
    {
        // Fill what is left of the disk.
        const int fd = open((folder / "filler").c_str(), O_WRONLY | O_CREAT, 0600);
        const std::string block(4096, 'f');
        // Ends when write reports an error or zero bytes; a short write just leads to another try.
        while (write(fd, block.data(), block.size()) > 0) {
        }
        close(fd);
    }
    EXPECT_FALSE(WritePrivateProfileString("A", "k", "2", file.c_str()));
    EXPECT_TRUE(TempHome::read(file) == before);
    EXPECT_EQ(read(file, "A", "k"), "1");
    // A half-written temporary file would appear here under another name starting with a dot. No
    // such file at all is fine too.
    for (const auto& name : sideFiles(folder)) EXPECT_EQ(name, ".x.ini.lock");

    // The same write must succeed once there is room, so the failure leaves nothing behind that
    // blocks later writes.
    std::filesystem::remove(folder / "filler");
    EXPECT_TRUE(WritePrivateProfileString("A", "k", "2", file.c_str()));
    EXPECT_EQ(read(file, "A", "k"), "2");
    umount(folder.c_str());
}

}  // namespace
