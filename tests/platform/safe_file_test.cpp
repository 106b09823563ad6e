// The opening and reading rules every reader of a file relies on.
#include "platform/safe_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "temp_home.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempHome;

// Each row pairs a path with the errno its opening must leave. The relative names count on
// resolving against home.work(), where the files are made.
TEST(SafeFile, OnlyARegularFileOpens) {
    TempHome home;
    TempHome::write(home.work() / "a.txt", "abc");
    // Nobody ever writes to this fifo, so a plain blocking open for reading would wait forever.
    // The row thus also shows that the refusal comes without waiting.
    ASSERT_EQ(mkfifo((home.work() / "fifo").c_str(), 0666), 0);
    fs::create_symlink(home.work() / "a.txt", home.work() / "link");
    struct Row {
        std::string path;
        int error;  // 0: opens
    };
    for (const Row& row : {Row{"a.txt", 0}, Row{"link", 0}, Row{"fifo", EINVAL},
                           Row{"/dev/zero", EINVAL}, Row{".", EISDIR}, Row{"fehlt", ENOENT}}) {
        SCOPED_TRACE(row.path);
        // Cleared so that an error left by an earlier row cannot pass for this one's.
        errno = 0;
        const int fd = platform::openRegular(row.path, O_RDONLY);
        if (row.error == 0) {
            ASSERT_GE(fd, 0);
            // Back in blocking mode for the reads that follow.
            EXPECT_EQ(fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
            close(fd);
        } else {
            EXPECT_EQ(fd, -1);
            EXPECT_EQ(errno, row.error);
        }
    }
}

TEST(SafeFile, ReadStopsAtTheLimitAndTellsWhetherMoreFollowed) {
    TempHome home;
    const fs::path file = home.work() / "a.txt";
    struct Row {
        std::size_t size, limit, expected;
        bool cut;
    };
    // A file of exactly the limit is not cut, while one byte more is: 10 of 10 against 10 of 11. A
    // limit of 0 on a file with content gives no bytes but still reports the cut.
    for (const Row& row : {Row{0, 10, 0, false}, Row{10, 10, 10, false}, Row{11, 10, 10, true},
                           Row{200000, 100000, 100000, true}, Row{5, 0, 0, true}}) {
        SCOPED_TRACE(row.size);
        std::string bytes(row.size, 'x');
        // The letters repeat every 26 bytes, which does not divide 65536 (the remainder is 16). A
        // block of that size read twice or left out would shift the letters and fail the
        // comparison.
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('a' + i % 26);
        TempHome::write(file, bytes);
        const int fd = platform::openRegular(file, O_RDONLY);
        ASSERT_GE(fd, 0);
        // Old content must be replaced, not added to, and the flag starts at the wrong answer so
        // that a call which never sets it fails.
        std::string out = "old";
        bool cut = !row.cut;
        // Reaching the limit counts as success; only the flag tells it apart from the end of the
        // file.
        EXPECT_TRUE(platform::readBounded(fd, row.limit, out, &cut));
        close(fd);
        EXPECT_EQ(out, bytes.substr(0, row.expected));
        EXPECT_EQ(cut, row.cut);
    }
}

TEST(SafeFile, TemporaryNamesDiffer) {
    const std::string a = platform::unpredictableName(), b = platform::unpredictableName();
    EXPECT_EQ(a.size(), 16u);
    EXPECT_NE(a, b);
}

// The block reader hands on at most the limit, in blocks, and says whether more followed; a
// reader that has what it wants stops it early.
TEST(SafeFile, BlocksStopAtTheLimitOrWhenTheReaderHasEnough) {
    TempHome home;
    const fs::path file = home.work() / "a.txt";
    std::string bytes(200000, 'x');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('a' + i % 26);
    TempHome::write(file, bytes);
    struct Row {
        const char* name;
        std::size_t limit, stopAfter, expected;  // stopAfter: bytes after which take says stop
        bool cut;
    };
    // In the last row the callback refuses more after the first block of 65536 bytes. The flag
    // stays false although 134464 bytes are unread, because it reports the limit and not an early
    // stop.
    for (const Row& row :
         {Row{"whole_file", 300000, 0, 200000, false},
          Row{"exactly_the_file", 200000, 0, 200000, false},
          Row{"cut_inside_a_block", 100001, 0, 100001, true}, Row{"nothing_allowed", 0, 0, 0, true},
          Row{"reader_stops_early", 300000, 1, 65536, false}}) {
        SCOPED_TRACE(row.name);
        const int fd = platform::openRegular(file, O_RDONLY);
        ASSERT_GE(fd, 0);
        std::string got;
        std::size_t blocks = 0;
        bool cut = !row.cut;
        EXPECT_EQ(platform::readBlocks(
                      fd, row.limit,
                      [&](std::string_view block) {
                          EXPECT_LE(block.size(), 65536u);
                          ++blocks;
                          got.append(block);
                          // True asks for the next block. The block that brings the total to
                          // stopAfter is still kept whole, so more than stopAfter bytes can
                          // arrive.
                          return row.stopAfter == 0 || got.size() < row.stopAfter;
                      },
                      &cut),
                  0);
        close(fd);
        EXPECT_EQ(got, bytes.substr(0, row.expected));
        EXPECT_EQ(cut, row.cut);
        // Only a lower bound, since a block may be shorter than 65536: the whole file needs at
        // least 200000 / 65536 = 3 by this count.
        EXPECT_GE(blocks, row.expected / 65536);
    }
}

// A hole of a sparse file is handed on by its length, never read, so it counts towards no
// limit; without the option, or in a file without holes, every byte is read.
TEST(SafeFile, BlockReaderPassesOverHolesOnlyWhenAsked) {
    TempHome home;
    const fs::path sparse = home.work() / "sparse", plain = home.work() / "plain";
    constexpr std::uint64_t kSize = 1ULL << 30;
    {
        TempHome::write(sparse, "abc");
        std::error_code ec;
        // Growing the file leaves a hole after "abc". It stops 3 bytes short so that the appended
        // "xyz" ends exactly at kSize.
        fs::resize_file(sparse, kSize - 3, ec);
        ASSERT_FALSE(ec) << ec.message();
        const int fd = ::open(sparse.c_str(), O_WRONLY | O_APPEND);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "xyz", 3), 3);
        ::close(fd);
        struct stat st;
        ASSERT_EQ(stat(sparse.c_str(), &st), 0);
        // st_blocks counts units of 512 bytes. If they cover the full size, the file system stored
        // the hole as real data and there is nothing to pass over.
        if (st.st_blocks * 512 >= st.st_size) GTEST_SKIP() << "no sparse files here";
    }
    std::string bytes(300000, 'x');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('a' + i % 26);
    TempHome::write(plain, bytes);
    struct Row {
        const char* name;
        const fs::path& file;
        bool skipHoles;
        std::size_t blockSize;
        // For the sparse file with skipHoles, data and holes stay 0 and are not compared, because
        // the split depends on the file system's block size; bounds are checked instead.
        std::uint64_t limit, data, holes;  // bytes handed on as data and as holes
        bool cut;
    };
    for (const Row& row : {
             // The limit is 1 MiB for a file of 1 GiB, yet this row expects no cut. The next row
             // reads the same file without the option and is cut after 1 MiB, all of it data.
             Row{"holes_passed_over", sparse, true, 65536, 1 << 20, 0, 0, false},
             Row{"holes_read_without_the_option", sparse, false, 65536, 1 << 20, 1 << 20, 0, true},
             Row{"file_without_holes_read_plainly", plain, true, 65536, 1 << 20, 300000, 0, false},
             Row{"larger_blocks", plain, true, 1 << 20, 1 << 20, 300000, 0, false},
             Row{"limit_inside_a_block", plain, true, 65536, 100001, 100001, 0, true},
         }) {
        SCOPED_TRACE(row.name);
        const int fd = platform::openRegular(row.file, O_RDONLY);
        ASSERT_GE(fd, 0);
        platform::BlockReader reader(fd, row.limit,
                                     {.blockSize = row.blockSize, .skipHoles = row.skipHoles});
        std::string head, tail;
        std::uint64_t data = 0, holes = 0, position = 0;
        bool onlyZerosBetween = true;
        platform::BlockReader::Block block;
        while (reader.next(block)) {
            // A block carries either data or a hole, never both and never neither.
            EXPECT_TRUE(block.data.empty() != (block.hole == 0));
            EXPECT_LE(block.data.size(), row.blockSize);
            for (std::size_t i = 0; i < block.data.size(); ++i) {
                // Position is the offset in the file, so it has to advance over holes as well;
                // otherwise "xyz" would not be recognised at kSize - 3.
                const std::uint64_t at = position + i;
                if (at < 3)
                    head += block.data[i];
                else if (row.file == sparse && at >= kSize - 3)
                    tail += block.data[i];
                else if (row.file == sparse && block.data[i] != '\0')
                    onlyZerosBetween = false;
            }
            data += block.data.size();
            holes += block.hole;
            position += block.data.size() + block.hole;
        }
        close(fd);
        EXPECT_EQ(reader.error(), 0);
        EXPECT_EQ(reader.cut(), row.cut);
        EXPECT_EQ(head, row.file == sparse ? "abc" : bytes.substr(0, 3));
        // Zeros that share a file system block with "abc" or "xyz" may arrive as data, so data is
        // only held below 1 MiB. Together the two sums must still cover the file exactly.
        if (row.file == sparse && row.skipHoles) {
            // Only the blocks around the data are read; the rest is handed on as holes.
            EXPECT_EQ(tail, "xyz");
            EXPECT_EQ(data + holes, kSize);
            EXPECT_LT(data, 1u << 20);
            EXPECT_GT(holes, kSize - (1u << 20));
        } else {
            EXPECT_EQ(data, row.data);
            EXPECT_EQ(holes, row.holes);
        }
        EXPECT_TRUE(onlyZerosBetween);
    }
}

// An appender killed in the middle of its entry: a file-size limit whose signal ends the
// process on the write that passes it, after the part below the limit reached the file.
// The next append cuts that part back; bytes another program appended after it (without the
// lock) are never cut.
struct TornRow {
    const char* name;
    const char* foreign;  // appended by another program after the kill
    bool cut;
};

class TornEntry : public ::testing::TestWithParam<TornRow> {};

TEST_P(TornEntry, NextAppendCutsBackOnlyTheKilledEntry) {
    TempHome home;
    const fs::path file = home.work() / "log.txt";
    const std::string before = "alt\r\n", entry = std::string(200, 'e') + "\r\n";
    TempHome::write(file, before);
    // The cut-back is expected only where the file system keeps user attributes, so this is tried
    // first. The probe is removed again so that appendEntry meets the file without it.
    if (setxattr(file.c_str(), "user.probe", "1", 1, 0) != 0)
        GTEST_SKIP() << "the file system keeps no user attributes";
    removexattr(file.c_str(), "user.probe");
    // The limit and the fatal signal belong to a child, so the test process survives to look at
    // the file.
    const pid_t pid = fork();
    if (pid == 0) {
        // With the signal ignored or handled, the write would fail with an error and the child
        // would live on. The default action makes it die.
        signal(SIGXFSZ, SIG_DFL);
        // The limit is 5 + 50 = 55 bytes. Linux shortens a write that crosses it, so 50 bytes of
        // the entry land, and raises the signal on the next write, which starts at the limit.
        const rlim_t limit = before.size() + 50;
        const struct rlimit r { limit, limit };
        setrlimit(RLIMIT_FSIZE, &r);
        platform::appendEntry(file.string(), entry);
        // Reached only if the limit did not kill the child; the signal check below then fails.
        // _exit skips the destructors and exit handlers copied from the parent.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ);
    // Makes sure the torn state is really there, 55 bytes in all, before the recovery is judged.
    ASSERT_EQ(TempHome::read(file), before + entry.substr(0, 50));
    const std::string foreign = GetParam().foreign;
    if (!foreign.empty()) {
        // A plain write past appendEntry, as a program that knows nothing of its bookkeeping would
        // do it.
        const int fd = open(file.c_str(), O_WRONLY | O_APPEND);
        ASSERT_EQ(write(fd, foreign.data(), foreign.size()), ssize_t(foreign.size()));
        close(fd);
    }
    ASSERT_EQ(platform::appendEntry(file.string(), "neu\r\n"), 0);
    // Alone, the file shrinks to 5 bytes and grows to 10. With the foreign line everything stays,
    // 5 + 50 + 7 + 5 = 67 bytes, and "fremd" follows directly on the torn part.
    EXPECT_EQ(TempHome::read(file), GetParam().cut
                                        ? before + "neu\r\n"
                                        : before + entry.substr(0, 50) + foreign + "neu\r\n");
}

INSTANTIATE_TEST_SUITE_P(Rows, TornEntry,
                         ::testing::Values(TornRow{"alone", "", true},
                                           TornRow{"another_programs_line_after_it", "fremd\r\n",
                                                   false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
