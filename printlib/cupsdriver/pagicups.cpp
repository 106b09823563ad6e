// The printer driver of the CUPS queues. A device is a queue of the CUPS server (the port is
// "CUPS:"); its device mode is read from the user's options of the queue and the queue's own
// defaults, and "store as the default settings" writes the user's own options, the ones
// `lpoptions -p <queue>` shows and every CUPS application prints with. Capability values
// come from the queue's attributes: the printable area of its paper, its resolution and its
// colour.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/printer/cups.h"
#include "platform/printer/devmode_fields.h"
#include "platform/printer/pagino_driver.h"
#include "printlib/cupsdriver/queue.h"

namespace {

constexpr char kSignature[] = "PAGICUPS";

// The driver's private bytes: its signature and the settings as it handed them out. A caller
// changes one field of a record it got from us; only the fields that now differ from what we
// handed out are the caller's changes. The others are stale by the time the record comes
// back, and storing them would undo what another caller stored in between.
struct Private {
    char signature[sizeof kSignature];
    DEVMODE given;
};
constexpr int32_t kSize = sizeof(DEVMODE) + sizeof(Private);

// The settings the record was handed out with; false for a record of the caller's own.
bool handedOut(const DEVMODE& record, DEVMODE& given) {
    if (record.dmDriverExtra != sizeof(Private)) return false;
    Private extra;
    std::memcpy(&extra, reinterpret_cast<const char*>(&record) + sizeof(DEVMODE), sizeof extra);
    if (std::memcmp(extra.signature, kSignature, sizeof kSignature) != 0) return false;
    given = extra.given;
    return true;
}

// The fields of `input` that the caller set: marked, supported, and changed since handed out.
DEVMODE merged(const DEVMODE& current, const DEVMODE& input) {
    DEVMODE result = current;
    DEVMODE given{};
    const bool known = handedOut(input, given);
    const uint32_t fields = input.dmFields & current.dmFields;
    for (const platform::DevModeField& m : platform::kDevModeFields)
        if ((fields & m.flag) != 0 && (!known || input.*m.member != given.*m.member))
            result.*m.member = input.*m.member;
    return result;
}

void handOut(const DEVMODE& result, DEVMODE* output) {
    Private extra{};
    std::memcpy(extra.signature, kSignature, sizeof kSignature);
    extra.given = result;
    extra.given.dmDriverExtra = sizeof(Private);
    std::memcpy(output, &extra.given, sizeof(DEVMODE));
    std::memcpy(reinterpret_cast<char*>(output) + sizeof(DEVMODE), &extra, sizeof extra);
}

bool usable(const char* device, const char* port) {
    return device != nullptr && port != nullptr && *device != '\0' &&
           std::strcmp(port, platform::kCupsPort) == 0;
}

// A queue the server knows; asked before the size is reported, so that a queue that is gone
// or a server that does not answer fails the call at its first step.
bool known(const char* device) {
    platform::CupsSession session;
    return session.knows(device);
}

int16_t word(long value) {
    return static_cast<int16_t>(std::clamp<long>(value, INT16_MIN, INT16_MAX));
}

void capabilities(const pagicups::Page& page, bool landscape, int16_t* table) {
    const int wide = page.width - page.left - page.right;  // hundredths of a millimetre
    const int high = page.length - page.top - page.bottom;
    table[DRIVERVERSION / 2] = 0x0100;
    table[TECHNOLOGY / 2] = 2;  // raster printer
    table[HORZSIZE / 2] = word(wide / 100);
    table[VERTSIZE / 2] = word(high / 100);
    table[HORZRES / 2] = word(std::lround(wide * page.xDpi / 2540.0));
    table[VERTRES / 2] = word(std::lround(high * page.yDpi / 2540.0));
    table[BITSPIXEL / 2] = page.colour ? 24 : 1;
    table[PLANES / 2] = 1;
    table[NUMBRUSHES / 2] = page.colour ? -1 : 2;
    table[NUMPENS / 2] = page.colour ? -1 : 2;
    table[NUMCOLORS / 2] = page.colour ? -1 : 2;
    table[PDEVICESIZE / 2] = kSize;
    table[TEXTCAPS / 2] = 1;
    table[CLIPCAPS / 2] = 1;
    table[RASTERCAPS / 2] = 3;
    table[ASPECTX / 2] = word(page.xDpi);
    table[ASPECTY / 2] = word(page.yDpi);
    table[ASPECTXY / 2] = word(std::lround(std::hypot(page.xDpi, page.yDpi)));
    table[LOGPIXELSX / 2] = word(page.xDpi);
    table[LOGPIXELSY / 2] = word(page.yDpi);
    if (!landscape) return;
    for (auto [h, v] : {std::pair{HORZSIZE, VERTSIZE}, std::pair{HORZRES, VERTRES},
                        std::pair{ASPECTX, ASPECTY}, std::pair{LOGPIXELSX, LOGPIXELSY}})
        std::swap(table[h / 2], table[v / 2]);
}

}  // namespace

extern "C" int32_t ExtDeviceMode(int16_t, void*, DEVMODE* output, const char* deviceName,
                                 const char* port, const DEVMODE* input, const char*,
                                 int16_t mode) {
    try {
        if (!usable(deviceName, port)) return -1;
        if (mode == 0) return known(deviceName) ? kSize : -1;
        if ((mode & DM_IN_PROMPT) != 0) return -1;
        if ((mode & DM_OUT_BUFFER) != 0 && output == nullptr) return -1;
        if ((mode & DM_IN_BUFFER) != 0 && input == nullptr) return -1;

        pagicups::Queue queue(deviceName);
        if (!queue.open()) return -1;
        const DEVMODE current = queue.settings();
        const DEVMODE result = (mode & DM_IN_BUFFER) != 0 ? merged(current, *input) : current;
        if ((mode & DM_OUT_DEFAULT) != 0 && !queue.store(current, result)) return -1;
        if ((mode & DM_OUT_BUFFER) != 0) handOut(result, output);
        return 1;
    } catch (...) {
        return -1;
    }
}

extern "C" int32_t DeviceInfo(const char* deviceName, const char* port, const DEVMODE* init,
                              int16_t* info, int32_t count) {
    try {
        if (!usable(deviceName, port) || info == nullptr || count < 0) return -1;
        pagicups::Queue queue(deviceName);
        if (!queue.open()) return -1;
        DEVMODE mode = queue.settings(false);
        if (init != nullptr)
            for (const platform::DevModeField& m : platform::kDevModeFields)
                if ((init->dmFields & mode.dmFields & m.flag) != 0)
                    mode.*m.member = init->*m.member;
        int16_t table[COLORRES / 2 + 1] = {};
        const pagicups::Page page = queue.page(mode);
        // A queue without paper (a class, whose members have it) has no values to give; a
        // printable area of 0 would make callers divide by zero.
        if (page.width - page.left - page.right <= 0 || page.length - page.top - page.bottom <= 0)
            return -1;
        capabilities(
            page, (mode.dmFields & DM_ORIENTATION) != 0 && mode.dmOrientation == DMORIENT_LANDSCAPE,
            table);
        for (int32_t i = 0; i < count; ++i)
            info[i] = i < static_cast<int32_t>(sizeof table / sizeof table[0]) ? table[i] : 0;
        return 0;
    } catch (...) {
        return -1;
    }
}
