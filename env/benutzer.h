// The user's short name (1 to 7 characters), kept in "Allgemein"/"User".
#pragma once

#include <string>

namespace env {

std::string BenutzerName();

}  // namespace env
