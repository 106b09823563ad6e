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
// another option beginning with "--" other than "--readonly"; the first of them decides.
// Values from outside (environment, arguments) are printed with control characters escaped.
std::optional<Auskunft> Vorabauskunft(const std::vector<std::string>& argumente,
                                      const std::function<const char*(const char*)>& umgebung);

// Refuses a start that has no display to show its windows on (neither DISPLAY nor
// WAYLAND_DISPLAY set) with a German message and status 1, before Qt is asked for a
// platform; a platform chosen explicitly (QT_QPA_PLATFORM, -platform, -display) is left to Qt.
std::optional<Auskunft> AnzeigePruefen(const std::vector<std::string>& argumente,
                                       const std::function<const char*(const char*)>& umgebung);

}  // namespace app
