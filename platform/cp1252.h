// Windows-1252 text: the program keeps every text as these bytes, one byte per character,
// exactly as its files and the settings file hold them.
#pragma once

#include <string>
#include <string_view>

namespace platform::cp1252 {

char toUpper(char c);
char toLower(char c);
std::string upper(std::string_view text);
std::string lower(std::string_view text);
bool equalsNoCase(std::string_view a, std::string_view b);

// Unicode boundary. A character that Windows-1252 cannot hold becomes "?".
std::string fromUtf8(std::string_view utf8);
std::string toUtf8(std::string_view text);

// True when the bytes are valid UTF-8 and hold at least one multibyte sequence: such a
// file was written by a Unicode editor and is read as UTF-8 rather than Windows-1252.
bool isUtf8Text(std::string_view bytes);

}  // namespace platform::cp1252
