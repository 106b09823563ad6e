// The conventional questions asked of a program on its command line (help, version),
// answered before any window or display is needed.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Auskunft {
    int status = 0;       // the program's exit status
    std::string ausgabe;  // for standard output
    std::string fehler;   // for standard error
};

// `umgebung` looks up an environment variable (nullptr when unset). Nothing to answer
// (the program starts as usual) when no argument is "--help", "-h", "--version" or
// another option beginning with "--"; the first of them decides.
std::optional<Auskunft> Vorabauskunft(const std::vector<std::string>& argumente,
                                      const std::function<const char*(const char*)>& umgebung);

}  // namespace app
