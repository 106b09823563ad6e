// The one run-time error of the program: it carries the program's error number
// (53 file not found, 61 disk full, 70 permission denied, 76 path not found, ...).
#pragma once

#include <stdexcept>
#include <string>

namespace platform {

class RuntimeError : public std::runtime_error {
  public:
    explicit RuntimeError(int nummer, const std::string& detail = {})
        : std::runtime_error(detail.empty() ? "Fehler " + std::to_string(nummer) : detail),
          nummer_(nummer),
          hatText_(!detail.empty()) {}
    int nummer() const noexcept { return nummer_; }
    // The explanation the error was raised with (what failed, the file's name), or empty.
    std::string text() const { return hatText_ ? what() : std::string(); }

  private:
    int nummer_;
    bool hatText_;
};

// Maps an errno value of a file operation to the program's error number.
// pathMissing distinguishes "path not found" (76) from "file not found" (53) for ENOENT.
int errorNumberFromErrno(int err, bool pathMissing = false);

// Throws RuntimeError for the current errno, naming the file in the detail text.
[[noreturn]] void throwFileError(const std::string& path);

}  // namespace platform
