// A printer driver for the tests: answers with fixed settings and records every call in the
// file named by PAGINO_PROBE_LOG, one line per call. PAGINO_PROBE_SIZE sets the size it
// reports (default: the public part and 4 private bytes), PAGINO_PROBE_FIELDS the fields it
// supports (default all twelve).
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/printer/pagino_driver.h"

namespace {

// An unset or empty variable yields the standard value. Base 0 lets strtol take decimal, hex and
// octal, so "0x10" gives 16 and "010" gives 8. Text that does not start with a number gives 0, not
// the standard value.
long setting(const char* name, long standard) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::strtol(text, nullptr, 0) : standard;
}

void record(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Opening in append mode and closing on every call means each line is handed over before the
// driver returns and earlier lines stay. If the variable is unset or the file cannot be opened,
// the call goes unrecorded and the driver still answers as usual.
void record(const char* format, ...) {
    const char* path = std::getenv("PAGINO_PROBE_LOG");
    if (path == nullptr) return;
    FILE* log = std::fopen(path, "a");
    if (log == nullptr) return;
    va_list args;
    va_start(args, format);
    std::vfprintf(log, format, args);
    va_end(args);
    std::fclose(log);
}

}  // namespace

extern "C" int32_t ExtDeviceMode(int16_t window, void* driver, DEVMODE* output,
                                 const char* deviceName, const char* port, const DEVMODE* input,
                                 const char* profile, int16_t mode) {
    // The variable is read on each call, so the size query and the later copy agree only while it
    // stays unchanged between them.
    const int32_t size = static_cast<int32_t>(setting("PAGINO_PROBE_SIZE", sizeof(DEVMODE) + 4));
    if (mode == 0) {
        record("size window=%d device=%s port=%s driver=%s profile=%s\n", window, deviceName, port,
               driver != nullptr ? "set" : "null", profile != nullptr ? profile : "null");
        return size;
    }
    if (mode == DM_OUT_BUFFER) {
        record("copy device=%s port=%s\n", deviceName, port);
        // The output must hold the full reported size. The memcpy below covers only the public
        // part, so with the default size the last 4 bytes keep 0xAB as recognisable private data.
        std::memset(output, 0xAB, static_cast<std::size_t>(size));
        DEVMODE current = {};
        std::snprintf(current.dmDeviceName, sizeof current.dmDeviceName, "%s", deviceName);
        current.dmSpecVersion = PAGINO_DEVMODE_SPEC_VERSION;
        current.dmSize = sizeof(DEVMODE);
        current.dmDriverExtra = static_cast<uint16_t>(size - sizeof(DEVMODE));
        current.dmFields = static_cast<uint32_t>(setting("PAGINO_PROBE_FIELDS", 0x7F1F));
        current.dmOrientation = 1;
        current.dmPaperSize = 9;
        current.dmPaperLength = 2970;
        current.dmPaperWidth = 2100;
        current.dmScale = 100;
        current.dmCopies = 3;
        current.dmDefaultSource = 7;
        current.dmPrintQuality = 300;
        current.dmColor = 2;
        current.dmDuplex = 1;
        current.dmYResolution = 600;
        current.dmTTOption = 2;
        std::memcpy(output, &current, sizeof current);
        return 1;
    }
    // Modes other than 0 and exactly DM_OUT_BUFFER end here. The input is dereferenced, so it must
    // not be null; same=1 means the caller passed one buffer as both input and output.
    record(
        "store mode=%d same=%d fields=0x%08X orientation=%d papersize=%d length=%d width=%d "
        "copies=%d\n",
        mode, input == output, input->dmFields, input->dmOrientation, input->dmPaperSize,
        input->dmPaperLength, input->dmPaperWidth, input->dmCopies);
    return 1;
}
