// The character rules of program texts (UTF-8): Unicode simple case mapping, NFC, control
// characters, and the German order of lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::unicode {

char32_t toLower(char32_t c);
char32_t toUpper(char32_t c);
// Character by character, so the number of characters stays (simple case mapping: "ß" stays).
std::string lower(std::string_view text);
std::string upper(std::string_view text);
// Small letters with a capital first one.
std::string capitalized(std::string_view text);

// Simple case folding, the case rule of comparisons: "Σ", "σ" and "ς" fold alike, "ß" stays.
char32_t fold(char32_t c);
std::string fold(std::string_view text);

std::string nfc(std::string_view text);

// C0 and C1 controls and DEL: characters a user cannot type into a line.
bool isControl(char32_t c);
// Unicode's Default_Ignorable_Code_Point: characters that show nothing of their own (soft
// hyphen, zero-width space and joiners, direction marks, variation selectors, a BOM).
bool isDefaultIgnorable(char32_t c);
// Unicode's White_Space: the blank, the no-break and the typographic spaces, the line ends.
bool isWhiteSpace(char32_t c);
// A combining mark (general category M): an accent or sign that only sits on a letter.
bool isMark(char32_t c);

// German collation, case ignored, accents after their base letters: <0, 0 or >0.
int compareGerman(std::string_view a, std::string_view b);

}  // namespace platform::unicode

// Grapheme clusters and canonical equivalence, for searching texts as a user sees them.
namespace platform::unicode {

// Byte offsets where an extended grapheme cluster of `text` begins, ascending, followed by
// text.size(): one entry for each user-perceived character.
std::vector<std::size_t> graphemeStarts(std::string_view text);

// Whether NFC never joins `c` with the character before it: texts cut before such characters
// normalise piece by piece.
bool nfcBoundaryBefore(char32_t c);

// Whether `c` alone is in NFC (a piece of one such character needs no normaliser).
bool nfcAlone(char32_t c);

}  // namespace platform::unicode
