// The one place where program texts (UTF-8) meet Qt's strings.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace common {

QString ZuQt(std::string_view text);     // CR LF and lone CR become "\n" for display
std::string VonQt(const QString& text);  // every character kept as it is

}  // namespace common
