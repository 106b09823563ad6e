// A temporary home for one test: its own settings folder (APPDATA), Windows folder
// (WINDIR), working folder, XDG folders and program folder (for the files the program keeps
// beside itself), removed again afterwards. Nothing a test writes reaches the real user's
// files or the build tree.
#pragma once

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/folders.h"

namespace testing_support {

class TempHome {
  public:
    TempHome() {
        char pattern[] = "/tmp/memorato-test-XXXXXX";
        root_ = mkdtemp(pattern);
        previousCwd_ = std::filesystem::current_path();
        for (const char* sub : {"appdata", "windows", "windows/SYSTEM", "work", "config", "prog"})
            std::filesystem::create_directories(root_ / sub);
        platform::setProgramFolder((root_ / "prog").string());
        setenv("APPDATA", (root_ / "appdata").c_str(), 1);
        setenv("WINDIR", (root_ / "windows").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
        // No print server unless a test starts its own: the user's printers stay out of reach.
        setenv("CUPS_SERVER", (root_ / "no-cups.sock").c_str(), 1);
        setenv("CUPS_SERVERROOT", (root_ / "config").c_str(), 1);
        std::filesystem::current_path(root_ / "work");
    }
    ~TempHome() {
        platform::setProgramFolder({});
        std::error_code ec;
        std::filesystem::current_path(previousCwd_, ec);
        std::filesystem::remove_all(root_, ec);
    }
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    std::filesystem::path root() const { return root_; }
    std::filesystem::path appdata() const { return root_ / "appdata"; }
    std::filesystem::path windows() const { return root_ / "windows"; }
    std::filesystem::path work() const { return root_ / "work"; }
    std::filesystem::path program() const { return root_ / "prog"; }
    std::filesystem::path familyFile() const { return appdata() / "Ranova16.ini"; }

    static std::string read(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static void write(const std::filesystem::path& p, const std::string& bytes) {
        std::filesystem::create_directories(p.parent_path());
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

  private:
    std::filesystem::path root_;
    std::filesystem::path previousCwd_;
};

}  // namespace testing_support
