// All sounds of the program: "#" names for the system's event sounds, anything else a
// wave file played asynchronously; an empty name stops the program's playback.
#pragma once

#include <string>

namespace common {

void Ton(const std::string& name);

}  // namespace common
