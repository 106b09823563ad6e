/*
 * Plays sounds through the libcanberra back end and checks that the library is loaded late, that a
 * file plays on after the call has returned, and that a machine without a sound device stays
 * silent without errors. Whether a device exists is asked only after a sound was tried, and checks
 * that need the other kind of machine are skipped.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/ton.h"
#include "platform/sound/canberra_sound.h"
#include "temp_home.h"

using testing_support::TempHome;

namespace {

// One second of a quiet 440 Hz square wave, 8 kHz mono, 16 bit.
std::string Welle() {
    const std::uint32_t rate = 8000, samples = rate;
    std::string daten;
    // Appends the value's bytes in the machine's order; WAV expects the lowest byte first, so this
    // fits little-endian machines.
    auto u16 = [&](std::uint16_t v) { daten.append(reinterpret_cast<const char*>(&v), 2); };
    auto u32 = [&](std::uint32_t v) { daten.append(reinterpret_cast<const char*>(&v), 4); };
    daten += "RIFF";
    // Counts what follows this field: 36 header bytes and 16000 bytes of samples.
    u32(36 + samples * 2);
    daten += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    daten += "data";
    u32(samples * 2);
    // Nine samples low and nine high make a period of 18, and 8000 / 18 is about 444 Hz. As signed
    // values the levels are -1024 and 1024.
    for (std::uint32_t i = 0; i < samples; ++i) u16((i / 9) % 2 ? 0x0400 : 0xFC00);
    return daten;
}

bool CanberraGeladen() {
    // Linux lists the files mapped into the process here, so a library loaded at run time shows up
    // too.
    std::ifstream karte("/proc/self/maps");
    std::string zeile;
    while (std::getline(karte, zeile))
        if (zeile.find("libcanberra.so") != std::string::npos) return true;
    return false;
}

// A start that plays no sound loads neither libcanberra nor its back end; the first sound
// does. This test runs first, before any other backend of this process has played.
TEST(CanberraSound, LibraryIsLoadedOnlyWhenTheFirstSoundPlays) {
    platform::CanberraSound backend;
    backend.stop();
    EXPECT_FALSE(backend.playingFile());
    EXPECT_FALSE(CanberraGeladen()) << "loaded before any sound";
    backend.playAlert(platform::Alert::Asterisk);
    EXPECT_TRUE(CanberraGeladen()) << "not loaded by the first sound";
}

TEST(CanberraSound, PlaysAWaveFileAsynchronouslyAndStops) {
    TempHome home;
    TempHome::write(home.work() / "klang.wav", Welle());
    platform::CanberraSound backend;
    platform::setSoundBackend(&backend);

    common::Ton("klang.wav");
    const bool spielt = backend.playingFile();
    if (!backend.deviceAvailable()) {
        // The back end is a local object and the skip leaves the function, so the global pointer
        // is cleared first.
        platform::setSoundBackend(nullptr);
        GTEST_SKIP() << "no sound device on this machine: libcanberra has nothing to play on";
    }
    // Ton has returned while the second-long sound is still playing.
    EXPECT_TRUE(spielt);
    common::Ton("");
    bool gestoppt = false;
    // Stopping may take a moment, so the state is polled up to 100 times, 10 ms apart.
    for (int i = 0; i < 100 && !(gestoppt = !backend.playingFile()); ++i) usleep(10'000);
    EXPECT_TRUE(gestoppt);
    platform::setSoundBackend(nullptr);
}

TEST(CanberraSound, WithoutDeviceEverythingIsSilentNeverAnError) {
    TempHome home;
    TempHome::write(home.work() / "klang.wav", Welle());
    platform::CanberraSound backend;
    EXPECT_NO_THROW(backend.playAlert(platform::Alert::Hand));
    EXPECT_NO_THROW(backend.playFile("klang.wav"));
    EXPECT_NO_THROW(backend.stop());
    if (backend.deviceAvailable()) GTEST_SKIP() << "this machine has a sound device";
    EXPECT_FALSE(backend.playingFile());
    EXPECT_NO_THROW(backend.playFile("klang.wav"));
}

}  // namespace
