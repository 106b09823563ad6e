// A question file with a hole of terabytes (a sparse file, as a crashed copy or a hostile
// user leaves one): the hole is passed over, never read, so counting and reading end at
// once, and the encoding is decided by the bytes around it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "app/fragendatei.h"
#include "hostile.h"
#include "temp_home.h"

namespace {

using namespace std::chrono_literals;
using testing_support::runInChild;
using testing_support::TempHome;

constexpr std::uintmax_t kLoch = 4ULL << 40;  // 4 TiB: reading it would take hours

bool Anhaengen(const std::filesystem::path& pfad, const std::string& bytes) {
    const int fd = ::open(pfad.c_str(), O_WRONLY | O_APPEND);
    const bool ok = fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
    if (fd >= 0) ::close(fd);
    return ok;
}

TEST(LochDatei, HoleIsPassedOverWhenCountingDetectingAndReading) {
    TempHome home;
    const auto pfad = home.work() / "Daten.Txt";
    TempHome::write(pfad, "Kopf\r\n");
    std::error_code ec;
    std::filesystem::resize_file(pfad, kLoch, ec);
    if (ec) GTEST_SKIP() << "no sparse file of 4 TiB here: " << ec.message();
    ASSERT_TRUE(Anhaengen(pfad,
                          "\r\nGr\xC3\xBC\xC3\x9F"
                          "e vom Ende\r\n"));

    // The bound only ends a run that reads the hole; passing over it takes milliseconds.
    const auto r = runInChild(
        [&] {
            app::FragenDatei datei(pfad.string());
            if (datei.ZeilenZaehlen() != 3) return 1;
            if (datei.Kodierung() != platform::Encoding::Utf8) return 2;
            if (datei.Zeile(3) != "Grüße vom Ende") return 3;
            return 0;
        },
        120s);
    EXPECT_EQ(r.status, 0) << "after " << r.millis << " ms";
    EXPECT_LT(r.maxRssKb, 100 * 1024) << "peak " << r.maxRssKb << " kB";
}

}  // namespace
