/*
 * Checks how page names become addresses, how a page is opened through the launcher, and how the
 * real launcher starts a process. The page tests register a recorder, so no browser starts; its
 * destructor unregisters it, which the last test relies on to reach the real launcher.
 */
#include "common/links.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/launch.h"
#include "programm.h"
#include "scripted_screen.h"

using testing_support::ScriptedScreen;

namespace {

class RecordingLauncher : public platform::Launcher {
  public:
    RecordingLauncher() { platform::setLauncher(this); }
    ~RecordingLauncher() override { platform::setLauncher(nullptr); }
    bool start(const std::vector<std::string>& argv) override {
        // Noted before the possible throw, so failed attempts are counted too.
        starts.push_back(argv);
        // Taken at the moment of the start, the only time at which the temporary hourglass can be
        // seen.
        pointerAtStart = platform::screen().pointer();
        if (throws) throw std::runtime_error("kein Browser");
        return result;
    }
    std::vector<std::vector<std::string>> starts;
    int pointerAtStart = -1;
    bool result = true;
    bool throws = false;
};

const std::string kBasis = programm::kWebBasis;

// A child of this process that has ended but was not reaped.
bool HatZombieKind() {
    for (const auto& eintrag : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(eintrag.path() / "stat");
        std::string zeile;
        // Entries that are no process, or whose process has just ended, have no readable stat
        // file.
        if (!std::getline(stat, zeile)) continue;
        // The process name stands in parentheses and may itself hold spaces or ")", so the fields
        // are read from the last one on: "12 (a b) Z 7" gives state Z and parent 7.
        const auto klammer = zeile.rfind(')');
        if (klammer == std::string::npos) continue;
        std::istringstream rest(zeile.substr(klammer + 2));
        char zustand = 0;
        long eltern = 0;
        rest >> zustand >> eltern;
        if (zustand == 'Z' && eltern == getpid()) return true;
    }
    return false;
}

// Case does not matter, but the whole word must match: "homepage" gets the same address as an
// empty name.
TEST(SeitenAdresse, PageTable) {
    EXPECT_EQ(common::SeitenAdresse("home"), kBasis + "/index.htm");
    EXPECT_EQ(common::SeitenAdresse("HOME"), kBasis + "/index.htm");
    EXPECT_EQ(common::SeitenAdresse("HoMe"), kBasis + "/index.htm");
    EXPECT_EQ(common::SeitenAdresse(""), kBasis + "\\index.htm");
    EXPECT_EQ(common::SeitenAdresse("homepage"), kBasis + "\\index.htm");
}

class OeffneSeite : public ::testing::Test {
  protected:
    ScriptedScreen bildschirm;
    RecordingLauncher starter;
};

TEST_F(OeffneSeite, StartsXdgOpenWithTheAddressAsOneArgument) {
    common::OeffneSeite("HOME");
    ASSERT_EQ(starter.starts.size(), 1u);
    EXPECT_EQ(starter.starts[0], (std::vector<std::string>{"xdg-open", kBasis + "/index.htm"}));
    EXPECT_EQ(bildschirm.eventsProcessed, 2);
}

TEST_F(OeffneSeite, HourglassWhileStartingThenThePreviousPointer) {
    // Starting from the hourglass as well shows that the former pointer comes back, not a fixed
    // one.
    for (const int vorher : {int(platform::PointerArrow), int(platform::PointerHourglass)}) {
        bildschirm.setPointer(vorher);
        common::OeffneSeite("home");
        EXPECT_EQ(starter.pointerAtStart, platform::PointerHourglass);
        EXPECT_EQ(bildschirm.pointer(), vorher);
    }
}

TEST_F(OeffneSeite, FailingStartIsSilentAndRestoresThePointer) {
    bildschirm.setPointer(platform::PointerArrow);
    starter.result = false;
    common::OeffneSeite("");
    // The first call fails by its return value, this one by an exception; neither may reach the
    // caller or show a box.
    starter.throws = true;
    common::OeffneSeite("");
    EXPECT_EQ(starter.starts.size(), 2u);
    EXPECT_TRUE(bildschirm.boxes.empty());
    EXPECT_EQ(bildschirm.pointer(), platform::PointerArrow);
}

TEST_F(OeffneSeite, AnAddressThatLooksLikeAnOptionIsNeverHandedToXdgOpen) {
    // xdg-open would read a leading hyphen as an option, so such an address is refused before the
    // launcher is asked. A hyphen further inside is harmless, as the mailto case shows.
    for (const std::string adresse : {"--help", "-x", "--manual", ""}) {
        SCOPED_TRACE(adresse);
        EXPECT_FALSE(platform::openAddress(adresse));
    }
    EXPECT_TRUE(starter.starts.empty());
    EXPECT_TRUE(platform::openAddress("mailto:a@b.de?subject=-x"));
    ASSERT_EQ(starter.starts.size(), 1u);
    EXPECT_EQ(starter.starts[0],
              (std::vector<std::string>{"xdg-open", "mailto:a@b.de?subject=-x"}));
}

// The real launcher: the child is started from an argument list (no shell) and reaped.
TEST(Launcher, RealStartPassesArgumentsUnchangedAndLeavesNoZombie) {
    // mkdtemp writes the final name into this array, so it cannot be a string literal.
    char muster[] = "/tmp/memorato-launch-XXXXXX";
    const std::string ordner = mkdtemp(muster);
    const std::string ziel = ordner + "/ausgabe";
    // If a shell ever evaluated this argument, it would create the file "shell", which is checked
    // for below.
    const std::string arg = "a b; $(touch " + ordner + "/shell)";
    ASSERT_TRUE(
        platform::launcher().start({"sh", "-c", "printf '%s' \"$1\" > \"$2\"", "sh", arg, ziel}));
    std::string inhalt;
    // start does not wait for the child, so the file may be missing or incomplete at first. Polls
    // for up to 200 times 10 ms, about two seconds.
    for (int i = 0; i < 200 && inhalt.size() < arg.size(); ++i) {
        usleep(10'000);
        FILE* f = std::fopen(ziel.c_str(), "rb");
        if (!f) continue;
        char puffer[256] = {};
        inhalt.assign(puffer, std::fread(puffer, 1, sizeof puffer, f));
        std::fclose(f);
    }
    EXPECT_EQ(inhalt, arg);
    EXPECT_NE(access((ordner + "/shell").c_str(), F_OK), 0);
    EXPECT_FALSE(platform::launcher().start({"memorato-gibt-es-nicht"}));
    bool zombie = true;
    // The assignment inside the condition is intended: the loop ends once no zombie is left, and a
    // timeout leaves true for the check.
    for (int i = 0; i < 200 && (zombie = HatZombieKind()); ++i) usleep(10'000);
    EXPECT_FALSE(zombie);
    std::filesystem::remove_all(ordner);
}

}  // namespace
