// The user's regional settings, from the C library's locale data (LC_ALL / LC_NUMERIC /
// LC_TIME / LANG): decimal and thousands separators, short date and time forms.
#pragma once

#include <string>

#include "platform/clock.h"

namespace platform {

struct RegionalSettings {
    char decimalSeparator = '.';
    std::string thousandsSeparator = ",";             // UTF-8; empty when the locale has none
    std::string shortDate(const LocalTime& t) const;  // German: 19.12.2026
    std::string shortTime(const LocalTime& t) const;  // German: 10:15:33
    std::string dateFormat = "%m/%d/%Y";              // strftime forms
    std::string timeFormat = "%H:%M:%S";
};

// Read once from the environment on first use.
const RegionalSettings& regionalSettings();
// Tests pin a locale by name ("de_DE.UTF-8"); returns false when it is not installed.
bool setRegionalSettings(const std::string& localeName);

}  // namespace platform
