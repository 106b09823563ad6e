// A write() that takes no byte (what some file systems do when they are full) fails the
// write instead of being tried again for ever: the test defines write() itself and passes
// every call on to the C library unless it is told to take nothing.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "hostile.h"
#include "platform/profile.h"
#include "platform/safe_file.h"
#include "temp_home.h"

namespace {
bool gTakeNothing = false;
}  // namespace

extern "C" ssize_t write(int fd, const void* buffer, size_t size) {
    using Real = ssize_t (*)(int, const void*, size_t);
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "write"));
    if (gTakeNothing && fd > 2) return 0;
    return real(fd, buffer, size);
}

namespace {

using testing_support::runInChild;
using testing_support::TempHome;
using namespace std::chrono_literals;

TEST(FileZeroWrite, EveryWriterFailsInsteadOfSpinning) {
    TempHome home;
    const auto file = home.root() / "x.ini";
    const std::string before = "[A]\r\nk=1\r\n";
    TempHome::write(file, before);
    const auto r = runInChild(
        [&] {
            gTakeNothing = true;
            const bool profile = platform::WritePrivateProfileString("A", "k", "2", file.c_str());
            const int replaced = platform::replaceFile(file, "neu");
            const int appended = platform::appendEntry(file, "Zeile\r\n");
            gTakeNothing = false;
            return !profile && replaced == ENOSPC && appended == ENOSPC ? 0 : 1;
        },
        20s);
    EXPECT_EQ(r.status, 0) << "a writer spun until killed after " << r.millis
                           << " ms (-1) or "
                              "did not fail (1)";
    EXPECT_EQ(TempHome::read(file), before);
    for (const auto& e : std::filesystem::directory_iterator(home.root()))
        EXPECT_TRUE(e.path().filename() == "x.ini" || e.path().filename() == ".x.ini.lock" ||
                    std::filesystem::is_directory(e.path()))
            << "left behind: " << e.path();
}

}  // namespace
