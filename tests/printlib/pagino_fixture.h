// The library as an application sees it: loaded by name with dlopen, its exports bound with
// dlsym; a temporary Windows folder with WIN.INI and the drivers in its system folder.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "temp_home.h"

namespace pagino_test {

struct Library {
    void* handle = nullptr;
    int16_t (*WEP)(int16_t) = nullptr;
    int16_t (*PRTRCAP)(int16_t*) = nullptr;
    int16_t (*GETPORT)(char*) = nullptr;
    int16_t (*DEFPRTR)(const char*, char*) = nullptr;
    int16_t (*GETPRTR)(char*) = nullptr;
    int16_t (*PRTRS)(char*) = nullptr;
    int16_t (*PAGINO)(int16_t, int16_t, int16_t, int16_t) = nullptr;

    Library() {
        handle = dlopen(PAGINO_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) return;
        bind(WEP, "WEP");
        bind(PRTRCAP, "PRTRCAP");
        bind(GETPORT, "GETPORT");
        bind(DEFPRTR, "DEFPRTR");
        bind(GETPRTR, "GETPRTR");
        bind(PRTRS, "PRTRS");
        bind(PAGINO, "PAGINO");
    }
    ~Library() {
        if (handle != nullptr) dlclose(handle);
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    bool complete() const {
        return WEP && PRTRCAP && GETPORT && DEFPRTR && GETPRTR && PRTRS && PAGINO;
    }

  private:
    template <typename F>
    void bind(F& f, const char* name) {
        f = reinterpret_cast<F>(dlsym(handle, name));
    }
};

// True while the driver file of that name is mapped into this process.
inline bool driverLoaded(const std::string& fileName) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.size() >= fileName.size() &&
            line.compare(line.size() - fileName.size(), fileName.size(), fileName) == 0)
            return true;
    return false;
}

class PaginoTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(lib.complete()) << dlerror(); }

    std::filesystem::path winIni() const { return home.windows() / "WIN.INI"; }
    void writeWinIni(const std::string& text) { testing_support::TempHome::write(winIni(), text); }
    std::string readWinIni() const { return testing_support::TempHome::read(winIni()); }

    // Copies a driver into the system folder under the given file name.
    void installDriver(const char* built, const std::string& fileName) {
        std::filesystem::copy_file(built, home.windows() / "SYSTEM" / fileName,
                                   std::filesystem::copy_options::overwrite_existing);
    }

    std::string getprtr() {
        char buffer[256];
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(lib.GETPRTR(buffer), 0);
        return buffer;
    }
    std::string getport() {
        char buffer[64];
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(lib.GETPORT(buffer), 0);
        return buffer;
    }

    testing_support::TempHome home;
    Library lib;
};

}  // namespace pagino_test
