// The one-time copy of the older family file into a settings folder that others can write
// to: links planted under the names the copy might use lead nowhere.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "hostile.h"
#include "settings/ini.h"
#include "temp_home.h"

namespace {

namespace fs = std::filesystem;
using testing_support::NobodyInBackground;
using testing_support::TempHome;

TEST(HostileSettings, CopyOfTheOlderFamilyFileFollowsNoPlantedLink) {
    SKIP_WITHOUT_SECOND_USER();
    TempHome home;
    settings::IniZuruecksetzen();
    settings::SetzeStartZaehler(nullptr);
    fs::permissions(home.root(), fs::perms(0755));
    fs::permissions(home.appdata(), fs::perms(0777));
    const std::string alt = "[Allgemein]\r\nUser=alt\r\n";
    TempHome::write(home.windows() / "RANOVA.INI", alt);
    const fs::path opfer = home.root() / "opfer.txt";
    const std::string opferInhalt = "Daten eines anderen Programms\n";
    TempHome::write(opfer, opferInhalt);

    // Links under every name a copy of this process could be expected to use.
    const fs::path familie = home.appdata() / "Ranova16.ini";
    NobodyInBackground angreifer([&](const std::function<void()>& fertig) {
        for (const std::string& name :
             {familie.string() + "." + std::to_string(getppid()) + ".copy",
              familie.string() + ".copy", familie.string() + ".tmp",
              (home.appdata() / ".ranova16.ini.tmp").string()})
            if (symlink(opfer.c_str(), name.c_str()) != 0) _exit(2);
        fertig();
    });
    ASSERT_TRUE(angreifer.ready());
    ASSERT_EQ(angreifer.wait(), 0);

    EXPECT_EQ(settings::IniLesen("", "Allgemein", "User", ""), "alt");
    EXPECT_EQ(TempHome::read(opfer), opferInhalt);
    EXPECT_FALSE(fs::is_symlink(familie));
    EXPECT_EQ(TempHome::read(familie), alt);
    EXPECT_EQ(settings::IniSchreiben("", "Allgemein", "User", "neu"), "neu");
    EXPECT_EQ(TempHome::read(opfer), opferInhalt);
    EXPECT_FALSE(fs::is_symlink(familie));
    for (const auto& e : fs::directory_iterator(home.appdata()))
        EXPECT_TRUE(fs::is_symlink(e.path()) || e.path().filename() == "Ranova16.ini" ||
                    e.path().filename() == ".ranova16.ini.lock")
            << "left behind: " << e.path();
    settings::IniZuruecksetzen();
}

}  // namespace
