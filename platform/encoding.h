// How a text file is stored, decided once when it is read: UTF-8 when it is valid UTF-8 and
// has a BOM or at least one multibyte sequence, otherwise Windows-1252. A Windows-1252 file
// whose bytes read as DOS umlauts in their places (inside words: "K\x84se", "Gr\x81\xE1e")
// more often than as Windows-1252 typography in its places (a „ before a word, a ” after
// one, a dash between blanks), and that has no Windows-1252 umlaut in a word, is read with
// the DOS umlaut table.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class Encoding { Windows1252, Dos, Utf8, Utf8Bom };

inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Fed with a file's bytes block by block (a sequence may be split between blocks).
class EncodingDetector {
  public:
    void feed(std::string_view block);
    // `n` zero bytes (a hole of a sparse file), without reading them.
    void feedZeros(std::size_t n);
    Encoding result() const;
    bool sawNonAscii() const { return nonAscii_; }

  private:
    // What one byte tells in its place, between the bytes before and after it (0 at the
    // start or end of the text and in a hole).
    struct Signs {
        int dos = 0;              // reads as a DOS umlaut where umlauts stand
        int ansi = 0;             // reads as Windows-1252 typography or a letter where those stand
        bool ansiUmlaut = false;  // a Windows-1252 umlaut beside a letter
        void add(const Signs& s);
    };
    static Signs judge(unsigned char before, unsigned char byte, unsigned char after);

    void judgeLegacy(std::string_view block);

    std::string carry_;
    std::size_t fed_ = 0;
    bool bom_ = false, invalid_ = false, multibyte_ = false, nonAscii_ = false;
    Signs signs_;
    unsigned char last_ = 0;  // the last byte fed
    // A non-ASCII byte at the end of a block waits for the byte after it.
    bool waiting_ = false;
    unsigned char waitingByte_ = 0, waitingBefore_ = 0;
};

Encoding detectEncoding(std::string_view bytes);
bool isUtf8(Encoding e);

// Bytes of a file (or of one line of it) to program text. A BOM at the start is skipped.
std::string decodeText(std::string_view bytes, Encoding e);
// Program text to file bytes; std::nullopt when Windows-1252 cannot hold a character.
// Utf8Bom writes the BOM only when `atStart`.
std::optional<std::string> encodeText(std::string_view text, Encoding e, bool atStart = true);

// The DOS letters 132 148 129 225 142 153 154 as the characters Windows-1252 reads them as,
// turned into ä ö ü ß Ä Ö Ü. For a text that was read as Windows-1252.
std::string dosUmlautsToLetters(std::string_view text);

// A value inside a Windows-1252 file (a settings value): Windows-1252 when every character
// fits and the bytes cannot be taken for UTF-8, else UTF-8. decodeValue gives back exactly
// the text encodeValue was given.
std::string encodeValue(std::string_view text);
std::string decodeValue(std::string_view bytes);

}  // namespace platform
