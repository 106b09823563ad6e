// Folders and names of the original platform, and their lookup rules here.
#pragma once

#include <optional>
#include <string>

namespace platform {

// Environment variable looked up without regard to the letter case of its name, as on the
// original platform ("User" finds USER). An exact match wins over other spellings.
std::optional<std::string> environment(const std::string& name);

// APPDATA if set, else ${XDG_CONFIG_HOME:-~/.config}/ranova.
std::string settingsFolder();
// WINDIR if set, else ${XDG_CONFIG_HOME:-~/.config}/ranova/windows (created on first write).
std::string windowsFolder();
// "SYSTEM" inside the Windows folder: where printer drivers lie.
std::string systemFolder();

std::string programFile();    // /proc/self/exe
std::string programFolder();  // its folder, no trailing "/"
// Lets a test keep what the program writes beside its program file (the usage journal) in
// a folder of the test's own; an empty folder restores the folder of the program file.
void setProgramFolder(const std::string& folder);

// The path of an existing entry named `name` in `folder`, letter case ignored (an exact
// match wins); std::nullopt when there is none.
std::optional<std::string> findNoCase(const std::string& folder, const std::string& name);
// `folder`/`name` with the spelling found on disk, or as written when there is none (a new
// file gets the name as written).
std::string resolveNoCase(const std::string& folder, const std::string& name);

}  // namespace platform
