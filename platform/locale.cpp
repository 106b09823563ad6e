#include "platform/locale.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <ctime>
#include <string_view>

#include "platform/cp1252.h"
#include "platform/utf8.h"

namespace platform {
namespace {

// The locale the short forms are written in; it owns the AM/PM words and the like that a
// strftime form may name. Kept for the life of the program.
locale_t timeLocale = static_cast<locale_t>(0);

// A locale of another code set (Latin-1 and its kin) is read as Windows-1252.
std::string toProgramText(std::string_view text, bool utf8) {
    return utf8 ? utf8::fromSystem(text) : cp1252::decode(text);
}

bool isUtf8Locale(locale_t loc) {
    const std::string_view codeset = nl_langinfo_l(CODESET, loc);
    return codeset == "UTF-8" || codeset == "utf8";
}

// A separator is one character, kept as the locale writes it (a narrow no-break space too).
std::string separatorText(std::string_view raw, bool utf8) {
    const std::string text = toProgramText(raw, utf8);
    return utf8::length(text) == 1 ? text : std::string();
}

// The name a category takes from the environment, in the C library's order of precedence.
std::string environmentLocale(const char* category) {
    for (const char* name : {"LC_ALL", category, "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return value;
    }
    return "C";
}

locale_t openLocale(int mask, const std::string& name) {
    locale_t loc = newlocale(mask, name.c_str(), static_cast<locale_t>(0));
    if (!loc) loc = newlocale(mask, "C", static_cast<locale_t>(0));
    return loc;
}

void readNumeric(RegionalSettings& s, locale_t loc) {
    const bool utf8 = isUtf8Locale(loc);
    // Number texts are parsed with a one-byte decimal separator; every locale has one.
    const std::string decimal = separatorText(nl_langinfo_l(RADIXCHAR, loc), utf8);
    s.decimalSeparator = decimal.size() == 1 ? decimal[0] : '.';
    s.thousandsSeparator = separatorText(nl_langinfo_l(THOUSEP, loc), utf8);
}

void readTime(RegionalSettings& s, locale_t loc) {
    s.dateFormat = nl_langinfo_l(D_FMT, loc);
    s.timeFormat = nl_langinfo_l(T_FMT, loc);
    if (s.dateFormat.empty()) s.dateFormat = "%m/%d/%y";
    if (s.timeFormat.empty()) s.timeFormat = "%H:%M:%S";
}

void useTimeLocale(locale_t loc) {
    if (timeLocale) freelocale(timeLocale);
    timeLocale = loc;
}

RegionalSettings fromEnvironment() {
    RegionalSettings s;
    if (locale_t numeric = openLocale(LC_NUMERIC_MASK, environmentLocale("LC_NUMERIC"))) {
        readNumeric(s, numeric);
        freelocale(numeric);
    }
    if (locale_t time = openLocale(LC_TIME_MASK | LC_CTYPE_MASK, environmentLocale("LC_TIME"))) {
        readTime(s, time);
        useTimeLocale(time);
    }
    return s;
}

RegionalSettings& current() {
    static RegionalSettings settings = fromEnvironment();
    return settings;
}

std::string formatTime(const std::string& form, const LocalTime& t) {
    if (form.empty()) return {};
    const std::tm tm = toTm(t);
    char buffer[256];
    std::size_t n = 0;
    bool utf8 = false;
    if (timeLocale) {
        n = strftime_l(buffer, sizeof buffer, form.c_str(), &tm, timeLocale);
        utf8 = isUtf8Locale(timeLocale);
    } else {
        n = std::strftime(buffer, sizeof buffer, form.c_str(), &tm);
    }
    return toProgramText(std::string_view(buffer, n), utf8);
}

}  // namespace

std::string RegionalSettings::shortDate(const LocalTime& t) const {
    current();  // the locale that owns the form's words is read with the settings
    return formatTime(dateFormat, t);
}

std::string RegionalSettings::shortTime(const LocalTime& t) const {
    current();
    return formatTime(timeFormat, t);
}

const RegionalSettings& regionalSettings() {
    return current();
}

bool setRegionalSettings(const std::string& localeName) {
    RegionalSettings& s = current();
    locale_t numeric = newlocale(LC_NUMERIC_MASK, localeName.c_str(), static_cast<locale_t>(0));
    if (!numeric) return false;
    locale_t time =
        newlocale(LC_TIME_MASK | LC_CTYPE_MASK, localeName.c_str(), static_cast<locale_t>(0));
    if (!time) {
        freelocale(numeric);
        return false;
    }
    readNumeric(s, numeric);
    freelocale(numeric);
    readTime(s, time);
    useTimeLocale(time);
    return true;
}

}  // namespace platform
