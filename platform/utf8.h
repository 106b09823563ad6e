// UTF-8, the one text form inside the program. Standard library only: libpagino uses it too.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// Decodes one sequence at text[i] and moves i behind it. A malformed sequence yields
// kReplacement and moves on by one byte, so a loop over any bytes always ends.
char32_t next(std::string_view text, std::size_t& i);
// Decodes one sequence at text[i]; its length, or 0 when it is malformed.
std::size_t decodeAt(std::string_view text, std::size_t i, char32_t& cp);
void append(std::string& out, char32_t cp);

bool isValid(std::string_view bytes);
// Valid UTF-8 holding at least one multibyte sequence: bytes that only a Unicode writer
// produces, so they are read as UTF-8 rather than Windows-1252.
bool isUtf8Text(std::string_view bytes);

// Number of characters (code points).
std::size_t length(std::string_view text);
// Byte offset of character number `chars` (0-based); text.size() when it lies past the end.
std::size_t offsetOf(std::string_view text, std::size_t chars);
// The first `chars` characters, never a cut sequence.
std::string_view prefix(std::string_view text, std::size_t chars);
// At most `bytes` bytes, cut before a sequence rather than inside it.
std::string_view truncateBytes(std::string_view text, std::size_t bytes);

std::u32string toCodePoints(std::string_view text);
std::string fromCodePoints(std::u32string_view cps);

// Text from the system (strerror, file names, environment) for display: valid UTF-8 stays as
// it is; a byte that is no UTF-8 is read as Windows-1252, so nothing is lost or garbled.
std::string fromSystem(std::string_view bytes);

// Letter case ignored for the letters Windows-1252 has (A-Z, the accented Latin letters):
// enough for names of files and variables, without the Unicode tables of platform::unicode.
bool equalsNoCase(std::string_view a, std::string_view b);
// The text with those letters in lower case: equalsNoCase(a, b) exactly when the folded
// texts are equal, so that names can be kept in a hash table. A byte that starts no
// sequence stays as it is.
std::string foldCase(std::string_view text);
// A-Z to a-z, every other byte as it is.
std::string lowerAscii(std::string_view text);

}  // namespace platform::utf8
