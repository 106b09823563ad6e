// Random bytes as a file: whatever encoding the detector decides, decoding gives valid UTF-8,
// encoding it back gives the same bytes, and the case and composition rules keep it valid.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/cp1252.h"
#include "platform/encoding.h"
#include "platform/unicode/unicode.h"
#include "platform/utf8.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

void checkText(const std::string& text) {
    check(platform::utf8::isValid(text));
    // A settings value comes back exactly as it was written.
    check(platform::decodeValue(platform::encodeValue(text)) == text);
    const std::string nfc = platform::unicode::nfc(text);
    check(platform::utf8::isValid(nfc));
    check(platform::unicode::nfc(nfc) == nfc);
    for (const std::string& mapped :
         {platform::unicode::lower(text), platform::unicode::upper(text),
          platform::unicode::fold(text)}) {
        check(platform::utf8::isValid(mapped));
        check(platform::utf8::length(mapped) == platform::utf8::length(text));
    }
    if (auto ansi = platform::cp1252::encode(text)) check(platform::cp1252::decode(*ansi) == text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const platform::Encoding e = platform::detectEncoding(bytes);

    // The same decision when the file arrives in two blocks, wherever it is cut.
    platform::EncodingDetector blocks;
    const std::size_t cut = size == 0 ? 0 : data[0] % (size + 1);
    blocks.feed(bytes.substr(0, cut));
    blocks.feed(bytes.substr(cut));
    check(blocks.result() == e);

    const std::string text = platform::decodeText(bytes, e);
    checkText(text);
    if (e == platform::Encoding::Windows1252) {
        check(platform::encodeText(text, e) == std::string(bytes));
    } else if (platform::isUtf8(e)) {
        check(platform::encodeText(text, e) == std::string(bytes));
    }
    // Every byte is a character of Windows-1252: the lossless reading of any bytes.
    const std::string ansi = platform::cp1252::decode(bytes);
    check(platform::cp1252::encode(ansi) == std::string(bytes));
    checkText(ansi);
    checkText(platform::utf8::fromSystem(bytes));
    if (platform::utf8::isValid(bytes)) check(platform::utf8::fromSystem(bytes) == bytes);
    return 0;
}
