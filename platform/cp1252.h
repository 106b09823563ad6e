// Windows-1252, a file encoding: bytes of files and settings files are decoded into UTF-8
// when they are read and encoded when they are written. Nothing is ever replaced by "?".
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::cp1252 {

// Case rules on Windows-1252 bytes, for names compared inside a Windows-1252 file.
char toUpper(char c);
char toLower(char c);
std::string upper(std::string_view text);
std::string lower(std::string_view text);
bool equalsNoCase(std::string_view a, std::string_view b);

// Every byte has a character: the five bytes Windows leaves undefined become the C1 controls
// of the same value, so decode(encode(x)) and encode(decode(x)) give back x.
std::string decode(std::string_view bytes);
// std::nullopt when `utf8` holds a character Windows-1252 has no byte for.
std::optional<std::string> encode(std::string_view utf8);
bool fits(std::string_view utf8);
char32_t toCodePoint(unsigned char b);
// The byte of a character, or -1.
int fromCodePoint(char32_t cp);

}  // namespace platform::cp1252
