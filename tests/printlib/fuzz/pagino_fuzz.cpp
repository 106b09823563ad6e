// Input: the bytes of WIN.INI, optionally followed by "\x01" and a printer description for
// DEFPRTR. Every export runs on it with buffers of exactly the sizes callers provide; the
// splitting rule is checked against its definition on the same bytes.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "printlib/fields.h"
#include "printlib/pagino.h"

namespace {

// Path of the one WIN.INI that is rewritten for each input; LLVMFuzzerInitialize sets it before
// the first input arrives.
std::string g_winIni;

// Checks the rule without a second splitter: fields are non-empty, hold no comma and, joined,
// equal the text with its commas removed. For "a,,b" the fields "a" and "b" join to "ab". A lost,
// repeated or reordered character breaks the equality.
void checkSplitting(std::string_view text) {
    pagino::Fields fields(text);
    std::string_view field;
    std::string joined;
    while (fields.next(field)) {
        if (field.empty() || field.find(',') != std::string_view::npos) std::abort();
        // A field must be a view into the text itself, not into other storage.
        if (field.data() < text.data() || field.data() + field.size() > text.data() + text.size())
            std::abort();
        joined += field;
    }
    std::string withoutCommas;
    for (char c : text)
        if (c != ',') withoutCommas += c;
    if (joined != withoutCommas) std::abort();
}

// The allocation has exactly the given size, so AddressSanitizer reports a write one byte past it.
// The non-zero filling keeps a forgotten terminator from going unnoticed.
std::unique_ptr<char[]> buffer(std::size_t size) {
    auto b = std::make_unique<char[]>(size);
    std::memset(b.get(), 0x7E, size);
    return b;
}

// strnlen returns size when there is no NUL within the buffer, so this demands a terminator inside
// it.
void checkText(const char* text, std::size_t size) {
    if (::strnlen(text, size) >= size) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string pattern = std::string(base) + "/pagino-fuzz-XXXXXX";
    // mkdtemp fills in the name in place and returns a pointer into pattern, which therefore has
    // to live as long as root is used.
    const char* root = mkdtemp(pattern.data());
    if (root == nullptr) std::abort();
    const std::filesystem::path windows = std::filesystem::path(root) / "windows";
    std::filesystem::create_directories(windows / "SYSTEM");
    std::filesystem::copy_file(PAGIREF_DRIVER, windows / "SYSTEM" / "PAGIREF.DRV");
    setenv("WINDIR", windows.c_str(), 1);
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    // WIN.INI alone: no print server.
    setenv("CUPS_SERVER", (std::string(root) + "/no-cups.sock").c_str(), 1);
    unsetenv("XDG_RUNTIME_DIR");
    g_winIni = (windows / "WIN.INI").string();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // Only the first 0x01 splits: "a\x01b\x01c" gives the file "a" and the description "b\x01c".
    // Without one, substr takes the whole input as WIN.INI.
    const std::size_t split = input.find('\x01');
    const std::string_view ini = input.substr(0, split);
    const std::string description =
        split == std::string_view::npos ? "P on LPT1:" : std::string(input.substr(split + 1));
    checkSplitting(ini);
    {
        // The inner block closes the stream, which flushes the bytes to the file before the first
        // export reads it.
        std::ofstream out(g_winIni, std::ios::binary | std::ios::trunc);
        out.write(ini.data(), static_cast<std::streamsize>(ini.size()));
    }

    auto printer = buffer(PAGINO_PRINTER_BUFFER);
    GETPRTR(printer.get());
    checkText(printer.get(), PAGINO_PRINTER_BUFFER);
    auto port = buffer(PAGINO_PORT_BUFFER);
    GETPORT(port.get());
    checkText(port.get(), PAGINO_PORT_BUFFER);
    auto list = buffer(PAGINO_LIST_BUFFER);
    const int16_t length = PRTRS(list.get());
    // The sign is tested first, as a negative length would turn into a huge value in the cast.
    if (length < 0 || static_cast<std::size_t>(length) != std::strlen(list.get())) std::abort();

    auto caps = std::make_unique<int16_t[]>(PAGINO_CAPS_COUNT);
    const int16_t capsResult = PRTRCAP(caps.get());
    if (capsResult != 0 && capsResult != 996) std::abort();

    // The last input byte also selects the mode call, so the fuzzer can steer it without a
    // separate format. A byte of 10 gives selector 1024, value 70 and last argument 1.
    const uint8_t choice = size > 0 ? data[size - 1] : 0;
    const int16_t selector = static_cast<int16_t>(1 << (choice % 16));
    PAGINO(0, selector, static_cast<int16_t>(choice * 7), static_cast<int16_t>(choice % 3));

    // DEFPRTR runs last because it can rewrite WIN.INI; the reading exports above have then seen
    // the input's own bytes. The buffer must hold terminated text whichever code comes back.
    auto previous = buffer(PAGINO_PRINTER_BUFFER);
    const int16_t result = DEFPRTR(description.c_str(), previous.get());
    if (result != 0 && result != 997 && result != 998 && result != 999) std::abort();
    checkText(previous.get(), PAGINO_PRINTER_BUFFER);
    return 0;
}
