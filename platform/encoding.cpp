#include "platform/encoding.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "platform/cp1252.h"
#include "platform/utf8.h"

namespace platform {
namespace {

// DOS code page 437/850 umlauts, and the characters Windows-1252 reads those bytes as.
constexpr std::string_view kDosBytes = "\x84\x94\x81\xE1\x8E\x99\x9A";
constexpr std::string_view kAnsiUmlauts = "\xE4\xF6\xFC\xDF\xC4\xD6\xDC";
constexpr char32_t kDosAls1252[] = {0x201E, 0x201D, 0x0081, 0x00E1, 0x017D, 0x2122, 0x0161};
constexpr char32_t kUmlaute[] = {U'ä', U'ö', U'ü', U'ß', U'Ä', U'Ö', U'Ü'};

// The length a sequence starting with this byte claims, 0 for a byte that starts none.
std::size_t claimedLength(unsigned char b) {
    if (b < 0x80) return 1;
    if ((b & 0xE0) == 0xC0) return 2;
    if ((b & 0xF0) == 0xE0) return 3;
    if ((b & 0xF8) == 0xF0) return 4;
    return 0;
}

// Plain ASCII, the usual case, is passed over eight bytes at a time.
std::size_t asciiPrefix(std::string_view block) {
    std::size_t i = 0;
    for (; i + 8 <= block.size(); i += 8) {
        std::uint64_t w;
        std::memcpy(&w, block.data() + i, 8);
        if (w & 0x8080808080808080ULL) break;
    }
    while (i < block.size() && static_cast<unsigned char>(block[i]) < 0x80) ++i;
    return i;
}

}  // namespace

void EncodingDetector::feedZeros(std::size_t n) {
    if (n == 0) return;
    if (fed_ < kUtf8Bom.size()) bom_ = false;
    fed_ += n;
    // Zero bytes end a sequence that was still waiting for its continuation bytes.
    if (!carry_.empty()) invalid_ = true;
    carry_.clear();
}

void EncodingDetector::feed(std::string_view block) {
    if (fed_ < kUtf8Bom.size()) {
        const std::size_t n = std::min(block.size(), kUtf8Bom.size() - fed_);
        // The BOM is checked against the first bytes of the file, which may come in pieces.
        if (fed_ == 0) bom_ = true;
        bom_ = bom_ && block.substr(0, n) == kUtf8Bom.substr(fed_, n);
    }
    fed_ += block.size();
    const std::size_t ascii = carry_.empty() ? asciiPrefix(block) : 0;
    block.remove_prefix(ascii);
    static const auto kind = [] {
        std::array<unsigned char, 256> t{};  // 1 other non-ASCII, 2 DOS umlaut, 4 ANSI umlaut
        for (int c = 0x80; c < 256; ++c) t[std::size_t(c)] = 1;
        for (char c : kDosBytes) t[static_cast<unsigned char>(c)] |= 2;
        for (char c : kAnsiUmlauts) t[static_cast<unsigned char>(c)] |= 4;
        return t;
    }();
    unsigned char seen = 0;
    for (char c : block) seen |= kind[static_cast<unsigned char>(c)];
    nonAscii_ = nonAscii_ || seen != 0;
    dosBytes_ = dosBytes_ || (seen & 2) != 0;
    ansiUmlauts_ = ansiUmlauts_ || (seen & 4) != 0;
    if (invalid_) return;
    std::string joined;
    std::string_view rest = block;
    if (!carry_.empty()) {
        joined = carry_ + std::string(block);
        rest = joined;
        carry_.clear();
    }
    std::size_t i = 0;
    while (i < rest.size()) {
        const auto b = static_cast<unsigned char>(rest[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        const std::size_t claimed = claimedLength(b);
        if (claimed != 0 && i + claimed > rest.size()) {
            carry_ = std::string(rest.substr(i));  // completed by the next block
            return;
        }
        char32_t cp = 0;
        const std::size_t len = utf8::decodeAt(rest, i, cp);
        if (len == 0) {
            invalid_ = true;
            return;
        }
        multibyte_ = true;
        i += len;
    }
}

Encoding EncodingDetector::result() const {
    // A stray byte makes even a file with a BOM Windows-1252: only that reading gives back
    // every byte when the file is written again.
    const bool valid = !invalid_ && carry_.empty();
    if (valid && bom_ && fed_ >= kUtf8Bom.size()) return Encoding::Utf8Bom;
    if (valid && multibyte_) return Encoding::Utf8;
    if (dosBytes_ && !ansiUmlauts_) return Encoding::Dos;
    return Encoding::Windows1252;
}

Encoding detectEncoding(std::string_view bytes) {
    EncodingDetector d;
    d.feed(bytes);
    return d.result();
}

bool isUtf8(Encoding e) {
    return e == Encoding::Utf8 || e == Encoding::Utf8Bom;
}

std::string decodeText(std::string_view bytes, Encoding e) {
    if (e == Encoding::Windows1252) return cp1252::decode(bytes);
    if (e == Encoding::Dos) return dosUmlautsToLetters(cp1252::decode(bytes));
    if (bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom) bytes.remove_prefix(kUtf8Bom.size());
    // A file that claimed UTF-8 but holds a stray byte keeps that byte as a character.
    return utf8::fromSystem(bytes);
}

std::optional<std::string> encodeText(std::string_view text, Encoding e, bool atStart) {
    if (!isUtf8(e)) return cp1252::encode(text);
    std::string out;
    if (e == Encoding::Utf8Bom && atStart) out = kUtf8Bom;
    out += text;
    return out;
}

std::string dosUmlautsToLetters(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = utf8::next(text, i);
        for (std::size_t k = 0; k < std::size(kDosAls1252); ++k)
            if (kDosAls1252[k] == cp) cp = kUmlaute[k];
        utf8::append(out, cp);
    }
    return out;
}

std::string encodeValue(std::string_view text) {
    if (auto bytes = cp1252::encode(text); bytes && !utf8::isUtf8Text(*bytes)) return *bytes;
    return std::string(text);
}

std::string decodeValue(std::string_view bytes) {
    return utf8::isUtf8Text(bytes) ? std::string(bytes) : cp1252::decode(bytes);
}

}  // namespace platform
