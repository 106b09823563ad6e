// The library's dynamic symbol table, and an application that uses it from start to end.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "pagino_fixture.h"
#include "session_bus.h"

namespace {

using pagino_test::PaginoTest;

// The status is the raw word from waitpid, not an exit code: 0 means a normal exit with code 0,
// while an exit with code 1 reads as 256. It stays -1 when the pipe or the spawn fails, so a check
// against 0 fails then too.
struct Outcome {
    int status = -1;
    std::string output;
};

// Runs a program with an argument list, never through a shell, and collects its output.
Outcome run(std::vector<std::string> args) {
    Outcome result;
    int fds[2];
    if (pipe(fds) != 0) return result;
    // The pointers refer to the strings in args, which is taken by value so that they are writable
    // and outlive the spawn. The null entry at the end is required by posix_spawnp.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to give up its own write end before reading; while it is open, read never
    // reports the end of the output and the loop below would hang.
    close(fds[1]);
    char chunk[4096];
    ssize_t n;
    while ((n = read(fds[0], chunk, sizeof chunk)) > 0) result.output.append(chunk, n);
    close(fds[0]);
    // Waiting comes after the output is drained, since a child that fills the pipe blocks until
    // someone reads. After a failed spawn there is no child to wait for, and the loop has already
    // ended because no writer exists.
    if (spawned == 0) waitpid(pid, &result.status, 0);
    return result;
}

// Takes the text after the last blank of each nm line, so "0000000000001139 T WEP" gives "WEP".
// The set makes comparisons independent of the order in which nm prints.
std::set<std::string> definedSymbols(const char* library) {
    const Outcome nm = run({"nm", "-D", "--defined-only", library});
    EXPECT_EQ(nm.status, 0);
    std::set<std::string> names;
    std::istringstream lines(nm.output);
    std::string line;
    while (std::getline(lines, line)) names.insert(line.substr(line.rfind(' ') + 1));
    return names;
}

// The sets are compared whole: an extra exported helper fails this test just as a lost name does.
TEST(Exports, LibraryExportsExactlyTheSevenNames) {
    EXPECT_EQ(definedSymbols(PAGINO_LIBRARY),
              (std::set<std::string>{"WEP", "PRTRCAP", "GETPORT", "DEFPRTR", "GETPRTR", "PRTRS",
                                     "PAGINO"}));
}

// The dynamic section's entries of one kind (SONAME, NEEDED), as readelf shows them.
std::vector<std::string> dynamicEntries(const char* file, const std::string& kind) {
    const Outcome readelf = run({"readelf", "-d", "-W", file});
    EXPECT_EQ(readelf.status, 0);
    std::vector<std::string> values;
    std::istringstream lines(readelf.output);
    std::string line;
    while (std::getline(lines, line)) {
        // The parentheses tie the match to the tag column, so the bare word elsewhere in a line
        // does not count. From "(NEEDED) Shared library: [libc.so.6]" the code below keeps
        // "libc.so.6".
        if (line.find("(" + kind + ")") == std::string::npos) continue;
        const std::size_t open = line.find('['), close = line.rfind(']');
        if (open != std::string::npos && close > open)
            values.push_back(line.substr(open + 1, close - open - 1));
    }
    return values;
}

TEST(Exports, LibraryCarriesItsInterfaceVersionAndApplicationsRecordIt) {
    EXPECT_EQ(dynamicEntries(PAGINO_LIBRARY, "SONAME"),
              (std::vector<std::string>{"libpagino.so.1"}));
    // The linker copies a library's SONAME into the NEEDED entries of programs linked against it.
    // The application needs other libraries as well, so the name is searched for instead of
    // comparing the whole list.
    const std::vector<std::string> needed = dynamicEntries(PAGINO_EXAMPLE, "NEEDED");
    EXPECT_NE(std::find(needed.begin(), needed.end(), "libpagino.so.1"), needed.end());
}

TEST(Exports, ReferenceDriverExportsItsTwoEntries) {
    EXPECT_EQ(definedSymbols(PAGIREF_DRIVER),
              (std::set<std::string>{"ExtDeviceMode", "DeviceInfo"}));
}

TEST(Exports, CupsDriverExportsItsTwoEntries) {
    EXPECT_EQ(definedSymbols(PAGICUPS_DRIVER),
              (std::set<std::string>{"ExtDeviceMode", "DeviceInfo"}));
}

// The bus runs and the subscriber is connected before the application starts, so no message can be
// sent ahead of the listener. The list length 52 in the expected output is 14 + 1 + 18 + 1 + 18:
// three descriptions and two semicolons.
TEST_F(PaginoTest, ApplicationListsChangesReadsAndTurnsThePrinter) {
    pagino_test::SessionBus bus;
    ASSERT_FALSE(bus.address().empty());
    pagino_test::Subscriber subscriber(bus.address());
    ASSERT_TRUE(subscriber.connected());
    // The child gets the bus address through environ, so it must be set before run and is removed
    // right after it to keep later tests off this bus.
    setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), 1);
    installDriver(PAGIREF_DRIVER, "PAGIREF.DRV");
    writeWinIni(
        "[windows]\r\ndevice=Laser,PAGIREF,LPT1:\r\n"
        "[devices]\r\nLaser=PAGIREF,LPT1:\r\nEtiketten=PAGIREF,COM1:,COM2:\r\n");

    const Outcome app = run({PAGINO_EXAMPLE, "Etiketten on COM2:"});
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    EXPECT_EQ(app.status, 0);
    EXPECT_EQ(app.output,
              "printers (52): Laser on LPT1:;Etiketten on COM1:;Etiketten on COM2:\n"
              "previous default: Laser on LPT1:\n"
              "default: Etiketten on COM2:\n"
              "port: COM2:\n"
              "capabilities: 768 2 203 289 2400 3412 1 1 2 2 0 4 2 128 0 0 0 1 1 3 300 300 424 "
              "300 300 0 0 0\n"
              "orientation: 1 -> 2\n");
    EXPECT_NE(readWinIni().find("device=Etiketten,PAGIREF,COM2:\r\n"), std::string::npos);
    EXPECT_NE(readWinIni().find("[Etiketten,COM2:]\r\nOrientation=2\r\n"), std::string::npos);

    const auto got = subscriber.receive(4);
    // Stops the test on a short list, because the loop below indexes four entries. The order
    // counts: messages are compared position by position.
    ASSERT_EQ(got.size(), 4u);
    const std::pair<uint16_t, std::string> expected[] = {
        {0x001B, "Laser"}, {0x001A, "windows"}, {0x001B, "Etiketten"}, {0x001A, "Etiketten"}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(got[i].message, expected[i].first) << i;
        EXPECT_EQ(got[i].text, expected[i].second) << i;
    }
}

}  // namespace
