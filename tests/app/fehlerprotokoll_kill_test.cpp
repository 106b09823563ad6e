// Appenders of the mistakes log killed midway. In a process of its own: the many children
// and the large log it reads back would otherwise weigh on the memory figures of other tests.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "app/fehlerprotokoll.h"
#include "hostile.h"
#include "platform/cp1252.h"
#include "temp_home.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing_support::TempHome;

// Appenders killed at random moments, two at a time, while they append to a Windows-1252
// log that was there before. A kill can stop a write between two pages of the file; the next
// appender cuts such a part back. Afterwards every entry in the log is whole and reads right,
// each appender's entries follow each other without a gap, and the old lines keep their
// bytes: a kill costs at most the entry that was being written.
TEST(HostileFiles, AppendersKilledMidwayLeaveOnlyWholeEntries) {
    TempHome home;
    const fs::path log = home.work() / "Fehler.Txt";
    std::string vorher;
    for (int i = 0; i < 300; ++i) vorher += "Falsch :T\xFCr alt\r\nRichtig:T\xFCr\r\n";
    TempHome::write(log, vorher);
    // Long enough that an entry written in pieces would often be cut by a kill.
    const std::string fuellung(1500, 'x');
    const int kills = testing_support::killAtRandomMoments(
        [&](int n) {
            const app::FehlerProtokoll protokoll(log.string());
            for (int i = 0;; ++i) {
                const std::string nr = std::to_string(n) + " " + std::to_string(i);
                protokoll.Fehler("Tür " + nr + " " + fuellung, "Schlüssel " + nr);
            }
        },
        500, 2, 4000us, 20261221);
    EXPECT_EQ(kills, 500);
    app::FehlerProtokoll(log.string()).Fehler("Tür 999 0 " + fuellung, "Schlüssel 999 0");

    const std::string nachher = TempHome::read(log);
    ASSERT_EQ(nachher.substr(0, vorher.size()), vorher);
    std::string_view rest(nachher);
    rest.remove_prefix(vorher.size());
    ASSERT_TRUE(rest.empty() || rest.ends_with("\r\n")) << "the log ends in a cut line";
    std::map<int, int> naechste;  // the number each appender's next entry must have
    int eintraege = 0;
    while (!rest.empty()) {
        const auto zeile = [&]() -> std::string {
            const auto ende = rest.find("\r\n");
            const std::string text(rest.substr(0, ende));
            rest.remove_prefix(ende == std::string_view::npos ? rest.size() : ende + 2);
            return platform::cp1252::decode(text);
        };
        const std::string falsch = zeile(), richtig = zeile();
        int n = -1, i = -1, m = -1, j = -1;
        char ende = 0;
        ASSERT_EQ(std::sscanf(falsch.c_str(), "Falsch :Tür %d %d %c", &n, &i, &ende), 3)
            << "entry " << eintraege << ": " << falsch;
        ASSERT_EQ(falsch,
                  "Falsch :Tür " + std::to_string(n) + " " + std::to_string(i) + " " + fuellung);
        ASSERT_EQ(std::sscanf(richtig.c_str(), "Richtig:Schlüssel %d %d", &m, &j), 2)
            << "entry " << eintraege << ": " << richtig;
        ASSERT_EQ(richtig, "Richtig:Schlüssel " + std::to_string(n) + " " + std::to_string(i));
        ASSERT_EQ(i, naechste[n]) << "appender " << n << " lost an entry before its last";
        naechste[n] = i + 1;
        ++eintraege;
    }
    EXPECT_EQ(naechste[999], 1) << "the last entry";
    EXPECT_GT(eintraege, 200);
}

}  // namespace
