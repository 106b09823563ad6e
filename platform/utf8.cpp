/*
 * Decoding goes through one strict function, decodeAt, and its callers differ in what they make of
 * a malformed sequence: a replacement character, a rejected text, a Windows-1252 character or a
 * raw byte value. Those that carry on advance by a single byte. Counting, cutting and conversion
 * to code points are loops over next, so they agree on what one character is, even in malformed
 * text. Comparison without case uses the Windows-1252 letters and needs no ICU.
 */
#include "platform/utf8.h"

#include "platform/cp1252.h"

namespace platform::utf8 {

std::size_t decodeAt(std::string_view text, std::size_t i, char32_t& cp) {
    // i must be less than text.size(). When 0 is returned, cp may hold a partly built value and
    // must not be used.
    const auto b0 = static_cast<unsigned char>(text[i]);
    std::size_t len = 0;
    char32_t min = 0;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    } else if ((b0 & 0xE0) == 0xC0) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // Must come before the loop, which would otherwise read past a sequence cut off by the end of
    // the text.
    if (i + len > text.size()) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    // min rejects overlong forms: C0 AF decodes to 0x2F, below 0x80, while C3 A4 gives 0xE4 and
    // passes. Lead bytes F5 to F7 get this far and fail the upper limit; surrogates belong to
    // UTF-16 alone.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

char32_t next(std::string_view text, std::size_t& i) {
    char32_t cp = 0;
    const std::size_t len = decodeAt(text, i, cp);
    if (len == 0) {
        // One byte only, so that a good character behind a broken lead byte is kept: E2 41 yields
        // U+FFFD, then "A".
        ++i;
        return kReplacement;
    }
    i += len;
    return cp;
}

// cp must be a code point that decodeAt would accept, as nothing is checked here. Example: U+20AC
// is written as E2 82 AC.
void append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

namespace {

enum class Scan { Invalid, Ascii, Multibyte };

Scan scan(std::string_view bytes) {
    // An empty text stays Ascii, so it is valid but does not count as UTF-8 text.
    Scan found = Scan::Ascii;
    for (std::size_t i = 0; i < bytes.size();) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        char32_t cp = 0;
        const std::size_t len = decodeAt(bytes, i, cp);
        if (len == 0) return Scan::Invalid;
        found = Scan::Multibyte;
        i += len;
    }
    return found;
}

}  // namespace

bool isValid(std::string_view bytes) {
    return scan(bytes) != Scan::Invalid;
}

bool isUtf8Text(std::string_view bytes) {
    return scan(bytes) == Scan::Multibyte;
}

std::size_t length(std::string_view text) {
    std::size_t n = 0;
    // Each malformed byte counts as one character, just as toCodePoints yields one for it.
    for (std::size_t i = 0; i < text.size(); ++n) next(text, i);
    return n;
}

std::size_t offsetOf(std::string_view text, std::size_t chars) {
    std::size_t i = 0;
    for (std::size_t n = 0; n < chars && i < text.size(); ++n) next(text, i);
    return i;
}

std::string_view prefix(std::string_view text, std::size_t chars) {
    return text.substr(0, offsetOf(text, chars));
}

std::string_view truncateBytes(std::string_view text, std::size_t bytes) {
    if (text.size() <= bytes) return text;
    std::size_t i = 0;
    while (i < text.size()) {
        // j tries the next character and i keeps the last end that fits: "aä" cut to 2 bytes gives
        // "a", since "ä" would end at 3.
        std::size_t j = i;
        next(text, j);
        if (j > bytes) break;
        i = j;
    }
    return text.substr(0, i);
}

std::u32string toCodePoints(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) out += next(text, i);
    return out;
}

std::string fromCodePoints(std::u32string_view cps) {
    std::string out;
    out.reserve(cps.size());
    for (char32_t c : cps) append(out, c);
    return out;
}

std::string fromSystem(std::string_view bytes) {
    if (isValid(bytes)) return std::string(bytes);
    std::string out;
    // The extra quarter is room for single bytes that grow to two or three in UTF-8.
    out.reserve(bytes.size() + bytes.size() / 4);
    for (std::size_t i = 0; i < bytes.size();) {
        char32_t cp = 0;
        const std::size_t len = decodeAt(bytes, i, cp);
        if (len == 0) {
            // Decided byte by byte, so valid sequences in the same text are still copied
            // unchanged: a lone E9 becomes C3 A9.
            append(out, cp1252::toCodePoint(static_cast<unsigned char>(bytes[i])));
            ++i;
        } else {
            out.append(bytes.substr(i, len));
            i += len;
        }
    }
    return out;
}

namespace {

char32_t latinLower(char32_t c) {
    const int b = cp1252::fromCodePoint(c);
    // A negative b means that Windows-1252 lacks the character, which then keeps its case.
    if (b < 0) return c;
    return cp1252::toCodePoint(static_cast<unsigned char>(cp1252::toLower(static_cast<char>(b))));
}

// A byte that starts no sequence stands for itself, outside the code point range, so that
// two names in another encoding never compare equal by both decoding to kReplacement.
char32_t nextOrByte(std::string_view text, std::size_t& i) {
    char32_t cp = 0;
    const std::size_t len = decodeAt(text, i, cp);
    // Byte FF becomes 0x1100FF, which foldCase turns back into FF.
    if (len == 0) return 0x110000 + static_cast<unsigned char>(text[i++]);
    i += len;
    return cp;
}

}  // namespace

bool equalsNoCase(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size())
        if (latinLower(nextOrByte(a, i)) != latinLower(nextOrByte(b, j))) return false;
    // Both must be used up, or "ab" would equal "abc".
    return i == a.size() && j == b.size();
}

std::string foldCase(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = nextOrByte(text, i);
        // These values must not reach append, which would write four bytes for them.
        if (c >= 0x110000)
            out.push_back(static_cast<char>(c - 0x110000));
        else
            append(out, latinLower(c));
    }
    return out;
}

std::string lowerAscii(std::string_view text) {
    std::string out(text);
    // Bytes of multibyte sequences lie outside A-Z, so UTF-8 stays intact.
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace platform::utf8
