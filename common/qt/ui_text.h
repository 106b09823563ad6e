// The one place where program texts (Windows-1252 bytes) meet Qt's Unicode strings.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace common {

QString ZuQt(std::string_view text);       // CR LF and lone CR become "\n" for display
std::string VonQt(const QString& text);    // a character 1252 cannot hold becomes "?"

}  // namespace common
