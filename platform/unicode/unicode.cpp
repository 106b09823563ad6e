/*
 * Case mapping, normalisation, character classes, German ordering and cluster boundaries for UTF-8
 * text, answered by ICU behind shortcuts for ASCII or for code points below U+0300. The string
 * case functions decode one code point, map it and encode it again, so a malformed byte comes out
 * as U+FFFD. Normalising takes a detour through UTF-16, while collation and cluster search hand
 * the UTF-8 bytes to ICU directly. Where ICU fails, the string functions give a plainer answer
 * instead of an error. The collator is the only object kept here between calls.
 */
#include "platform/unicode/unicode.h"

#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/ucol.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>
#include <unicode/utext.h>
#include <unicode/utf16.h>

#include <memory>
#include <vector>

#include "platform/utf8.h"

namespace platform::unicode {
namespace {

// Below U+0300 (where the combining marks begin) every character is its own composed form,
// so such a text is NFC already: German texts never need ICU's normaliser.
bool belowCombiningMarks(std::string_view text) {
    // A malformed sequence also gives false, which sends the text to the full path of nfc.
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        char32_t cp = 0;
        const std::size_t len = utf8::decodeAt(text, i, cp);
        if (len == 0 || cp >= 0x300) return false;
        i += len;
    }
    return true;
}

template <char32_t (*map)(char32_t)>
std::string mapped(std::string_view text) {
    std::string out;
    // Only a first guess: U+0250 takes two bytes, its capital U+2C6F three.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) utf8::append(out, map(utf8::next(text, i)));
    return out;
}

std::u16string toUtf16(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    // This call only measures. It leaves a buffer overflow error in status, which must be reset,
    // because ICU functions do nothing when they are entered with a failure.
    u_strFromUTF8WithSub(nullptr, 0, &length, text.data(), int32_t(text.size()), 0xFFFD, nullptr,
                         &status);
    std::u16string out(std::size_t(length), u'\0');
    status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(out.data(), length, nullptr, text.data(), int32_t(text.size()), 0xFFFD,
                         nullptr, &status);
    return out;
}

std::string fromUtf16(std::u16string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    // Measured first, then written, as in toUtf16. An unpaired surrogate would make the conversion
    // fail; text from toUtf16 holds none.
    u_strToUTF8(nullptr, 0, &length, text.data(), int32_t(text.size()), &status);
    std::string out(std::size_t(length), '\0');
    status = U_ZERO_ERROR;
    u_strToUTF8(out.data(), length, nullptr, text.data(), int32_t(text.size()), &status);
    return out;
}

struct CollatorClose {
    void operator()(UCollator* c) const { ucol_close(c); }
};

UCollator* germanCollator() {
    // Opened once, on first use. A failed open is remembered as null and not tried again, so
    // callers must test the result.
    static const std::unique_ptr<UCollator, CollatorClose> collator = [] {
        UErrorCode status = U_ZERO_ERROR;
        UCollator* c = ucol_open("de", &status);
        if (U_FAILURE(status)) return std::unique_ptr<UCollator, CollatorClose>();
        // Secondary strength: "ä" after "a", but "A" and "a" equal.
        ucol_setStrength(c, UCOL_SECONDARY);
        return std::unique_ptr<UCollator, CollatorClose>(c);
    }();
    return collator.get();
}

}  // namespace

char32_t toLower(char32_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    return static_cast<char32_t>(u_tolower(static_cast<UChar32>(c)));
}

char32_t toUpper(char32_t c) {
    if (c < 0x80) return (c >= 'a' && c <= 'z') ? c - 32 : c;
    return static_cast<char32_t>(u_toupper(static_cast<UChar32>(c)));
}

char32_t fold(char32_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    // Folding differs from toLower for "ς" (U+03C2): it becomes U+03C3 here but is already lower
    // case there.
    return static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT));
}

std::string fold(std::string_view text) {
    // The parameter type of mapped selects the char32_t overload, so this does not call itself.
    return mapped<fold>(text);
}

std::string lower(std::string_view text) {
    return mapped<toLower>(text);
}

std::string upper(std::string_view text) {
    return mapped<toUpper>(text);
}

std::string capitalized(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        // Must be read before next moves i. Only the very first character counts, not each word:
        // "mÜNCHEN OST" gives "München ost".
        const bool first = i == 0;
        const char32_t c = utf8::next(text, i);
        utf8::append(out, first ? toUpper(c) : toLower(c));
    }
    return out;
}

std::string nfc(std::string_view text) {
    if (belowCombiningMarks(text)) return std::string(text);
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* n = unorm2_getNFCInstance(&status);
    if (U_FAILURE(status)) return std::string(text);
    const std::u16string source = toUtf16(text);
    // Malformed bytes are already U+FFFD in source, so ICU may call it normalised although text is
    // not valid. The isValid test sends such text on, and it is returned with the replacements.
    if (unorm2_isNormalized(n, source.data(), int32_t(source.size()), &status) &&
        U_SUCCESS(status) && utf8::isValid(text))
        return std::string(text);
    status = U_ZERO_ERROR;
    // Composing mostly shortens: "a" and U+0308 are 2 units, get a buffer of 18 and leave length
    // 1. Some characters grow instead, which the overflow branch handles.
    std::u16string out(source.size() + 16, u'\0');
    int32_t length = unorm2_normalize(n, source.data(), int32_t(source.size()), out.data(),
                                      int32_t(out.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        status = U_ZERO_ERROR;
        // On overflow ICU still reports the full length needed, so the second attempt fits
        // exactly.
        out.assign(std::size_t(length), u'\0');
        length =
            unorm2_normalize(n, source.data(), int32_t(source.size()), out.data(), length, &status);
    }
    if (U_FAILURE(status)) return std::string(text);
    out.resize(std::size_t(length));
    return fromUtf16(out);
}

bool isControl(char32_t c) {
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F);
}

bool isDefaultIgnorable(char32_t c) {
    if (c < 0x80) return false;
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

bool isWhiteSpace(char32_t c) {
    if (c < 0x80) return c == 0x20 || (c >= 0x09 && c <= 0x0D);
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_WHITE_SPACE);
}

bool isMark(char32_t c) {
    if (c < 0x80) return false;
    // The mask joins the nonspacing, spacing and enclosing marks.
    return (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_M_MASK) != 0;
}

int compareGerman(std::string_view a, std::string_view b) {
    UCollator* c = germanCollator();
    UErrorCode status = U_ZERO_ERROR;
    if (c) {
        const UCollationResult r =
            ucol_strcollUTF8(c, a.data(), int32_t(a.size()), b.data(), int32_t(b.size()), &status);
        // 0 does not mean identical bytes: "Haus" and "HAUS" compare equal.
        if (U_SUCCESS(status)) return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
    }
    // Without a collator the lower-cased bytes decide, which puts "ä" after "z".
    const std::string x = lower(a), y = lower(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

}  // namespace platform::unicode

// Grapheme clusters and canonical equivalence.
namespace platform::unicode {
namespace {

// The instance belongs to ICU and must not be closed, hence the plain pointer.
const UNormalizer2* nfcInstance() {
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* n = unorm2_getNFCInstance(&status);
    return U_SUCCESS(status) ? n : nullptr;
}

struct BreakClose {
    void operator()(UBreakIterator* b) const { ubrk_close(b); }
};
struct TextClose {
    void operator()(UText* t) const { utext_close(t); }
};

}  // namespace

std::vector<std::size_t> graphemeStarts(std::string_view text) {
    std::vector<std::size_t> starts;
    UErrorCode status = U_ZERO_ERROR;
    // Declared before the iterator, so that it is closed after it. Both share one status: once a
    // step fails, the later ICU calls do nothing.
    std::unique_ptr<UText, TextClose> ut(
        utext_openUTF8(nullptr, text.data(), int64_t(text.size()), &status));
    std::unique_ptr<UBreakIterator, BreakClose> it(
        ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status));
    if (U_SUCCESS(status)) ubrk_setUText(it.get(), ut.get(), &status);
    if (U_FAILURE(status)) {
        // Without ICU's rules each character counts on its own.
        for (std::size_t i = 0; i < text.size(); utf8::next(text, i)) starts.push_back(i);
        starts.push_back(text.size());
        return starts;
    }
    // With a UTF-8 UText the iterator's positions are byte offsets.
    for (int32_t p = ubrk_first(it.get()); p != UBRK_DONE; p = ubrk_next(it.get()))
        starts.push_back(std::size_t(p));
    // The iterator normally ends at text.size() itself, so this avoids a duplicate. "e", U+0301,
    // "x" gives 0, 3, 4; an empty text gives a single 0.
    if (starts.empty() || starts.back() != text.size()) starts.push_back(text.size());
    return starts;
}

bool nfcBoundaryBefore(char32_t c) {
    if (c < 0x300) return true;
    const UNormalizer2* n = nfcInstance();
    // Without a normaliser true is consistent: nfc then returns its text unchanged, whole or in
    // pieces.
    return !n || unorm2_hasBoundaryBefore(n, UChar32(c));
}

// Not the same question as nfcBoundaryBefore: U+0301 alone is in NFC but may join the character
// before it, while U+212B is not in NFC, since it becomes U+00C5.
bool nfcAlone(char32_t c) {
    if (c < 0x300) return true;
    const UNormalizer2* n = nfcInstance();
    if (!n) return true;
    UChar units[2];
    int32_t length = 0;
    UBool fehler = false;
    U16_APPEND(units, length, 2, UChar32(c), fehler);
    UErrorCode status = U_ZERO_ERROR;
    // fehler is set for a value above U+10FFFF, which has no UTF-16 form; it is tested first and
    // counts as needing no normaliser. A failed check gives false.
    return fehler || (unorm2_isNormalized(n, units, length, &status) && U_SUCCESS(status));
}

}  // namespace platform::unicode
