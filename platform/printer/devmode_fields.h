// The device-mode fields that a flag selects, one table for the library and its drivers:
// the library reads the one a caller names, a driver merges the ones a caller sets.
#pragma once

#include <cstdint>

#include "platform/printer/pagino_driver.h"

namespace platform {

struct DevModeField {
    uint32_t flag;
    int16_t DEVMODE::*member;
};

inline constexpr DevModeField kDevModeFields[] = {
    {DM_ORIENTATION, &DEVMODE::dmOrientation},
    {DM_PAPERSIZE, &DEVMODE::dmPaperSize},
    {DM_PAPERLENGTH, &DEVMODE::dmPaperLength},
    {DM_PAPERWIDTH, &DEVMODE::dmPaperWidth},
    {DM_SCALE, &DEVMODE::dmScale},
    {DM_COPIES, &DEVMODE::dmCopies},
    {DM_DEFAULTSOURCE, &DEVMODE::dmDefaultSource},
    {DM_PRINTQUALITY, &DEVMODE::dmPrintQuality},
    {DM_COLOR, &DEVMODE::dmColor},
    {DM_DUPLEX, &DEVMODE::dmDuplex},
    {DM_YRESOLUTION, &DEVMODE::dmYResolution},
    {DM_TTOPTION, &DEVMODE::dmTTOption},
};

}  // namespace platform
