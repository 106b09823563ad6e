// The device-mode fields that a flag selects, one table for the library and its drivers:
// the library reads the one a caller names, a driver merges the ones a caller sets.
#pragma once

#include <cstdint>

#include "platform/printer/pagino_driver.h"

namespace platform {

struct DevModeField {
    uint32_t flag;
    int16_t DEVMODE::*member;
    const char* name;  // without "dm": the key the reference driver keeps it under
    int16_t standard;  // the reference driver's value where its profile has none
    // The CUPS option the CUPS driver stores it as (nullptr: CUPS queues have no such
    // setting), and the option of the same meaning that a stored value replaces (a PPD
    // option, or an older CUPS one).
    const char* cupsOption;
    const char* replaces;
};

inline constexpr DevModeField kDevModeFields[] = {
    {DM_ORIENTATION, &DEVMODE::dmOrientation, "Orientation", DMORIENT_PORTRAIT,
     "orientation-requested", "landscape"},
    {DM_PAPERSIZE, &DEVMODE::dmPaperSize, "PaperSize", 9, "media", "PageSize"},
    {DM_PAPERLENGTH, &DEVMODE::dmPaperLength, "PaperLength", 2970, "media", "PageSize"},
    {DM_PAPERWIDTH, &DEVMODE::dmPaperWidth, "PaperWidth", 2100, "media", "PageSize"},
    {DM_SCALE, &DEVMODE::dmScale, "Scale", 100, "scaling", nullptr},
    {DM_COPIES, &DEVMODE::dmCopies, "Copies", 1, "copies", nullptr},
    {DM_DEFAULTSOURCE, &DEVMODE::dmDefaultSource, "DefaultSource", 7, "media-source", "InputSlot"},
    {DM_PRINTQUALITY, &DEVMODE::dmPrintQuality, "PrintQuality", 300, "printer-resolution",
     "Resolution"},
    {DM_COLOR, &DEVMODE::dmColor, "Color", 1, "print-color-mode", "ColorModel"},
    {DM_DUPLEX, &DEVMODE::dmDuplex, "Duplex", 1, "sides", "Duplex"},
    {DM_YRESOLUTION, &DEVMODE::dmYResolution, "YResolution", 300, "printer-resolution",
     "Resolution"},
    {DM_TTOPTION, &DEVMODE::dmTTOption, "TTOption", 1, nullptr, nullptr},
};

// Every field of the table.
inline constexpr uint32_t kAllDevModeFields = [] {
    uint32_t all = 0;
    for (const DevModeField& f : kDevModeFields) all |= f.flag;
    return all;
}();

// The row of a flag; nullptr for a value that is not one flag of the table.
inline constexpr const DevModeField* devModeField(uint32_t flag) {
    for (const DevModeField& f : kDevModeFields)
        if (f.flag == flag) return &f;
    return nullptr;
}

}  // namespace platform
