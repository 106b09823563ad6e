/*
 * Converts between Windows-1252 bytes and UTF-8 text, and changes or ignores case on the bytes
 * themselves. Both directions go character by character through toCodePoint and fromCodePoint,
 * which share one table for 0x80 to 0x9F. The case functions take encoded bytes, so UTF-8 text has
 * to pass through encode first.
 */
#include "platform/cp1252.h"

#include <array>
#include <cstdint>

#include "platform/utf8.h"

namespace platform::cp1252 {
namespace {

// Code points of 0x80..0x9F. The five bytes Windows leaves undefined map to the C1 controls
// of the same value, so every byte survives a round trip.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

char32_t toCodePoint(unsigned char b) {
    if (b >= 0x80 && b <= 0x9F) return kHigh[b - 0x80];
    return b;
}

int fromCodePoint(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    // Code points U+0080 to U+009F are looked up too: U+20AC at index 0 gives 0x80 and U+0081
    // gives 0x81, but U+0080 is in no slot and gives -1.
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == cp) return static_cast<int>(0x80 + i);
    return -1;
}

char toUpper(char c) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 'a' && b <= 'z') return static_cast<char>(b - 32);
    // Small letters lie 32 above their capitals here, but 0xF7 is the division sign and would
    // become the multiplication sign 0xD7. ß (0xDF) lies below the range and stays as it is.
    if (b >= 0xE0 && b <= 0xFE && b != 0xF7) return static_cast<char>(b - 32);
    switch (b) {
        case 0x9A:
            return static_cast<char>(0x8A);  // š
        case 0x9C:
            return static_cast<char>(0x8C);  // œ
        case 0x9E:
            return static_cast<char>(0x8E);  // ž
        // Subtracting 32 would give 0xDF, which is ß.
        case 0xFF:
            return static_cast<char>(0x9F);  // ÿ
        default:
            return c;
    }
}

char toLower(char c) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 'A' && b <= 'Z') return static_cast<char>(b + 32);
    if (b >= 0xC0 && b <= 0xDE && b != 0xD7) return static_cast<char>(b + 32);
    switch (b) {
        case 0x8A:
            return static_cast<char>(0x9A);
        case 0x8C:
            return static_cast<char>(0x9C);
        case 0x8E:
            return static_cast<char>(0x9E);
        case 0x9F:
            return static_cast<char>(0xFF);
        default:
            return c;
    }
}

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = toUpper(c);
    return out;
}

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = toLower(c);
    return out;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    // Case mapping turns one byte into one byte, so texts of different length can never match.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (toLower(a[i]) != toLower(b[i])) return false;
    return true;
}

std::string decode(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (char c : bytes) utf8::append(out, toCodePoint(static_cast<unsigned char>(c)));
    return out;
}

std::optional<std::string> encode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        const std::size_t len = utf8::decodeAt(text, i, cp);
        // A length of 0 means no character could be decoded at i; giving up there also keeps the
        // loop from standing still.
        const int b = len == 0 ? -1 : fromCodePoint(cp);
        if (b < 0) return std::nullopt;
        out += static_cast<char>(b);
        i += len;
    }
    return out;
}

// The same test as in encode, without building the bytes; an empty text fits.
bool fits(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        const std::size_t len = utf8::decodeAt(text, i, cp);
        if (len == 0 || fromCodePoint(cp) < 0) return false;
        i += len;
    }
    return true;
}

}  // namespace platform::cp1252
