// Starting another program (the browser, the mail program) without waiting for it.
#pragma once

#include <string>
#include <vector>

namespace platform {

class Launcher {
  public:
    virtual ~Launcher() = default;
    // argv[0] is the program, looked up on PATH. Started directly with an argument list,
    // never through a shell; returns false when it could not be started.
    virtual bool start(const std::vector<std::string>& argv) = 0;
};

Launcher& launcher();
void setLauncher(Launcher* l);  // nullptr restores the real one

// Opens an address with the desktop's default application (xdg-open). An empty address or
// one that starts with "-" is refused (false), as xdg-open would take it for an option.
bool openAddress(const std::string& address);

}  // namespace platform
