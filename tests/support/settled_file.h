// A file that is rewritten without changing its identity: same inode, same size, same
// timestamps (what a coarse clock's single tick looks like). A reader that caches a parsed
// file by that identity cannot tell the rewrite from the old contents.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "temp_home.h"

namespace testing_support {

class SettledFile {
  public:
    explicit SettledFile(std::filesystem::path path) : path_(std::move(path)) {}

    // Written long ago, so that nothing keeps a cached reader from holding on to it.
    void settle(const std::string& bytes) {
        TempHome::write(path_, bytes);
        const struct timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, path_.c_str(), old, 0), 0);
        ASSERT_EQ(stat(path_.c_str(), &identity_), 0);
    }

    // Rewritten in place; inode, size and timestamp as before (bytes of the same length).
    void rewrite(const std::string& bytes) {
        TempHome::write(path_, bytes);
        const struct timespec times[2] = {identity_.st_atim, identity_.st_mtim};
        ASSERT_EQ(utimensat(AT_FDCWD, path_.c_str(), times, 0), 0);
        struct stat now {};
        ASSERT_EQ(stat(path_.c_str(), &now), 0);
        ASSERT_EQ(now.st_ino, identity_.st_ino);
        ASSERT_EQ(now.st_size, identity_.st_size);
        ASSERT_EQ(now.st_mtim.tv_sec, identity_.st_mtim.tv_sec);
        ASSERT_EQ(now.st_mtim.tv_nsec, identity_.st_mtim.tv_nsec);
    }

  private:
    std::filesystem::path path_;
    struct stat identity_ {};
};

}  // namespace testing_support
