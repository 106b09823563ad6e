#include "platform/encoding.h"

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

bool asciiLetter(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isIn(std::string_view set, unsigned char c) {
    return set.find(static_cast<char>(c)) != std::string_view::npos;
}

// A letter in either reading: ASCII, a DOS umlaut, or a Windows-1252 letter.
bool letterLike(unsigned char c) {
    if (c < 0x80) return asciiLetter(c);
    if (isIn(kDosBytes, c) || isIn("\x83\x8A\x8C\x9C\x9E\x9F", c)) return true;
    return c >= 0xC0 && c != 0xD7 && c != 0xF7;
}

// What stands around a word: a blank, a line end, the start or end of the text.
bool gap(unsigned char c) {
    return c <= 0x20 || c == 0xA0;
}

// Ä, Ö, Ü open a German word before its small letters, or stand among capitals.
int dosCapital(unsigned char before, unsigned char after) {
    const auto upper = [](unsigned char c) { return c >= 'A' && c <= 'Z'; };
    const bool opensWord = !letterLike(before) && after >= 'a' && after <= 'z';
    return opensWord || (upper(before) && upper(after)) ? 1 : 0;
}

}  // namespace

EncodingDetector::Signs EncodingDetector::judge(unsigned char before, unsigned char byte,
                                                unsigned char after) {
    const bool l = letterLike(before), r = letterLike(after);
    Signs s;
    switch (byte) {
        case 0x81:  // no character in Windows-1252
            s.dos = 2;
            break;
        case 0x84:  // ä, or „ opening a word
            if (l && r)
                s.dos = 2;
            else if (!l && r)
                s.ansi = 1;
            break;
        case 0x94:  // ö, or ” closing a word
            if (l && r)
                s.dos = 2;
            else if (l && !r)
                s.ansi = 1;
            break;
        case 0xE1:  // ß inside a word, but also the á of "más"
            if (l && r) s.dos = 1;
            break;
        case 0x8E:  // Ä or Ž
        case 0x9A:  // Ü or š
            s.dos = dosCapital(before, after);
            break;
        case 0x99:  // Ö, or ™ behind a name
            s.dos = dosCapital(before, after);
            if (l && !r) s.ansi = 1;
            break;
        case 0x93:  // “ opening a word, or closing it the German way
            if (l != r) s.ansi = 1;
            break;
        case 0x91:  // ‘ ‹ « ¿ ¡ opening a word
        case 0x8B:
        case 0xAB:
        case 0xBF:
        case 0xA1:
            if (!l && r) s.ansi = 1;
            break;
        case 0x92:  // ’ closing a word or inside one ("don’t")
            if (l) s.ansi = 1;
            break;
        case 0x9B:  // › » closing a word
        case 0xBB:
            if (l && !r) s.ansi = 1;
            break;
        case 0x96:  // – — between blanks
        case 0x97:
            if (gap(before) && gap(after)) s.ansi = 1;
            break;
        case 0x85:  // … behind a word or between blanks
            if (gap(after) && (l || gap(before))) s.ansi = 1;
            break;
        default:
            if (!letterLike(byte) || !(l || r)) break;
            if (isIn(kAnsiUmlauts, byte))
                s.ansiUmlaut = true;
            else
                s.ansi = 1;  // é, à, ñ... beside a letter
    }
    return s;
}

void EncodingDetector::Signs::add(const Signs& s) {
    dos += s.dos;
    ansi += s.ansi;
    ansiUmlaut = ansiUmlaut || s.ansiUmlaut;
}

void EncodingDetector::judgeLegacy(std::string_view block) {
    if (block.empty()) return;
    if (waiting_)
        signs_.add(judge(waitingBefore_, waitingByte_, static_cast<unsigned char>(block[0])));
    waiting_ = false;
    for (std::size_t i = asciiPrefix(block); i < block.size();
         i += 1 + asciiPrefix(block.substr(i + 1))) {
        nonAscii_ = true;
        const auto b = static_cast<unsigned char>(block[i]);
        const auto before = i > 0 ? static_cast<unsigned char>(block[i - 1]) : last_;
        if (i + 1 == block.size()) {
            waiting_ = true;
            waitingByte_ = b;
            waitingBefore_ = before;
            break;
        }
        signs_.add(judge(before, b, static_cast<unsigned char>(block[i + 1])));
    }
    last_ = static_cast<unsigned char>(block.back());
}

void EncodingDetector::feedZeros(std::size_t n) {
    if (n == 0) return;
    if (fed_ < kUtf8Bom.size()) bom_ = false;
    fed_ += n;
    if (waiting_) signs_.add(judge(waitingBefore_, waitingByte_, 0));
    waiting_ = false;
    last_ = 0;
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
    judgeLegacy(block);
    if (invalid_) return;
    const std::size_t ascii = carry_.empty() ? asciiPrefix(block) : 0;
    block.remove_prefix(ascii);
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
    Signs all = signs_;
    if (waiting_) all.add(judge(waitingBefore_, waitingByte_, 0));
    if (all.dos > all.ansi && !all.ansiUmlaut) return Encoding::Dos;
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
