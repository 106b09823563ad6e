// Pages of the program's web site, opened in the user's browser by identifier.
#pragma once

#include <string>

namespace common {

// "home" (any letter case) -> "/index.htm"; anything else "\index.htm", appended to the
// web base address of the build.
std::string SeitenAdresse(const std::string& kennung);
void OeffneSeite(const std::string& kennung);

}  // namespace common
