// The CUPS driver's rules that need no server: DEVMODE paper codes and sizes, custom
// sizes, media names, resolutions, paper sources, colour modes and print qualities.
#pragma once

#include <cups/cups.h>
#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/printer/pagino_driver.h"

namespace pagicups {

struct Paper {
    int16_t code;
    int width, length;  // tenths of a millimetre
};

// The paper codes of the device-mode record for the sizes print queues offer.
inline constexpr Paper kPapers[] = {
    {1, 2159, 2794},  {3, 2794, 4318},  {4, 4318, 2794},  {5, 2159, 3556},  {6, 1397, 2159},
    {7, 1842, 2667},  {8, 2970, 4200},  {9, 2100, 2970},  {11, 1480, 2100}, {12, 2570, 3640},
    {13, 1820, 2570}, {14, 2159, 3302}, {20, 1048, 2413}, {27, 1100, 2200}, {28, 1620, 2290},
    {34, 1760, 2500}, {70, 1050, 1480},
};

struct Source {
    int16_t bin;
    const char* keyword;  // media-source
};

inline constexpr Source kSources[] = {
    {1, "top"},      {1, "main"}, {2, "bottom"},          {3, "middle"}, {4, "manual"},
    {5, "envelope"}, {7, "auto"}, {11, "large-capacity"}, {14, "side"},
};
inline constexpr int16_t kFirstUserBin = 256;

// Print quality codes below zero: draft, low, medium, high.
inline constexpr int16_t kDraft = -1, kMedium = -3, kHigh = -4;

inline bool near(int a, int b) {
    return std::abs(a - b) <= 10;  // within a millimetre
}

inline int16_t paperCode(int width, int length) {
    for (const Paper& p : kPapers)
        if (near(p.width, width) && near(p.length, length)) return p.code;
    return DMPAPER_USER;
}

inline const Paper* paperOf(int16_t code) {
    for (const Paper& p : kPapers)
        if (p.code == code) return &p;
    return nullptr;
}

// "Custom.<w>x<l><unit>", the custom sizes of the CUPS options; unit points by default.
inline std::optional<std::pair<int, int>> customSize(const std::string& name) {
    if (strncasecmp(name.c_str(), "Custom.", 7) != 0) return std::nullopt;
    char* end = nullptr;
    const double w = std::strtod(name.c_str() + 7, &end);
    if (end == nullptr || (*end != 'x' && *end != 'X')) return std::nullopt;
    const double l = std::strtod(end + 1, &end);
    const std::string unit = end;
    const double perUnit = unit == "mm"   ? 100.0
                           : unit == "cm" ? 1000.0
                           : unit == "in" ? 2540.0
                           : unit == "m"  ? 100000.0
                           : unit == "ft" ? 30480.0
                                          : 2540.0 / 72.0;
    if (w <= 0 || l <= 0) return std::nullopt;
    return std::pair{static_cast<int>(std::lround(w * perUnit)),
                     static_cast<int>(std::lround(l * perUnit))};
}

// Width and length of a media name in hundredths of a millimetre.
inline std::optional<std::pair<int, int>> mediaSize(const std::string& name) {
    // A custom name is ours to read: libcups would take "Custom.0x150mm" as a sheet 0 wide.
    if (strncasecmp(name.c_str(), "Custom.", 7) == 0) return customSize(name);
    pwg_media_t* pwg = pwgMediaForPWG(name.c_str());
    if (pwg == nullptr) pwg = pwgMediaForPPD(name.c_str());
    if (pwg == nullptr) pwg = pwgMediaForLegacy(name.c_str());
    if (pwg == nullptr || pwg->width <= 0 || pwg->length <= 0) return std::nullopt;
    return std::pair{pwg->width, pwg->length};
}

inline std::optional<std::pair<int, int>> parseResolution(const std::string& text) {
    int x = 0, y = 0;
    char unit[8] = {};
    if (std::sscanf(text.c_str(), "%dx%d%7s", &x, &y, unit) != 3) {
        if (std::sscanf(text.c_str(), "%d%7s", &x, unit) != 2) return std::nullopt;
        y = x;
    }
    if (std::strcmp(unit, "dpcm") == 0) {
        x = static_cast<int>(std::lround(x * 2.54));
        y = static_cast<int>(std::lround(y * 2.54));
    } else if (std::strcmp(unit, "dpi") != 0) {
        return std::nullopt;
    }
    if (x <= 0 || y <= 0) return std::nullopt;
    return std::pair{x, y};
}

inline std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

inline bool monochrome(const std::string& mode) {
    const std::string m = lower(mode);
    return m == "monochrome" || m == "process-monochrome" || m == "bi-level" ||
           m == "process-bi-level" || m == "gray" || m == "grey" || m == "grayscale" ||
           m == "mono" || m == "kgray" || m == "black";
}

inline int16_t qualityCode(const std::string& q) {
    return q == "3" || q == "draft" ? kDraft : q == "5" || q == "high" ? kHigh : kMedium;
}

// The print-quality enum a quality code is stored as: draft, high, else normal.
inline const char* qualityKeyword(int16_t code) {
    return code == kDraft ? "3" : code <= kHigh ? "5" : "4";
}

inline bool landscape(const std::string& orientation) {
    return orientation == "4" || orientation == "5" || orientation == "landscape" ||
           orientation == "reverse-landscape";
}

// The duplex code of a sides keyword (1 one-sided, 2 long edge, 3 short edge), and back.
inline int16_t duplexCode(const std::string& sides) {
    return sides == "two-sided-long-edge" ? 2 : sides == "two-sided-short-edge" ? 3 : 1;
}

inline const char* sidesKeyword(int16_t code) {
    return code == 2 ? "two-sided-long-edge" : code == 3 ? "two-sided-short-edge" : "one-sided";
}

// The sides keyword of a PPD's Duplex choice.
inline const char* sidesOfPpdDuplex(const std::string& duplex) {
    return duplex == "DuplexNoTumble" ? "two-sided-long-edge"
           : duplex == "DuplexTumble" ? "two-sided-short-edge"
                                      : "one-sided";
}

// The choice a PPD marks as the default of `option` ("*DefaultInputSlot: Main"); empty when
// it names none.
inline std::string ppdDefault(std::string_view ppd, std::string_view option) {
    const std::string key = "*Default" + std::string(option) + ":";
    for (std::size_t at = 0; at < ppd.size();) {
        const std::size_t end = std::min(ppd.find_first_of("\r\n", at), ppd.size());
        std::string_view line = ppd.substr(at, end - at);
        at = end + 1;
        if (line.substr(0, key.size()) != key) continue;
        line.remove_prefix(key.size());
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos) return {};
        line.remove_prefix(first);
        return std::string(line.substr(0, line.find_first_of(" \t")));
    }
    return {};
}

// The tray keyword a PPD's InputSlot choice stands for among the trays the queue offers: the
// server names "Tray1" "tray-1" and "Main" "main". Else the choice in lower case.
inline std::string trayOfPpdChoice(const std::vector<std::string>& offered,
                                   const std::string& choice) {
    auto folded = [](const std::string& text) {
        std::string f;
        for (char c : text)
            if (c != '-' && c != '_') f += c;
        return lower(f);
    };
    for (const std::string& keyword : offered)
        if (folded(keyword) == folded(choice)) return keyword;
    return lower(choice);
}

// The bin of a tray keyword among the trays a queue offers: a bin of its own for the common
// trays, else one past kFirstUserBin by its place in the list, else 7 (automatic).
inline int16_t sourceBin(const std::vector<std::string>& offered, const std::string& keyword) {
    for (const Source& s : kSources)
        if (keyword == s.keyword) return s.bin;
    for (std::size_t i = 0; i < offered.size(); ++i)
        if (offered[i] == keyword)
            return static_cast<int16_t>(std::min<long>(kFirstUserBin + long(i), INT16_MAX));
    return 7;
}

// The tray keyword of a bin, among the trays the queue offers; empty for none.
inline std::string sourceKeyword(const std::vector<std::string>& offered, int16_t bin) {
    for (const Source& s : kSources)
        if (s.bin == bin && std::find(offered.begin(), offered.end(), s.keyword) != offered.end())
            return s.keyword;
    const long user = long(bin) - kFirstUserBin;
    return user >= 0 && user < long(offered.size()) ? offered[std::size_t(user)] : std::string();
}

inline int16_t clampWord(long value) {
    return static_cast<int16_t>(std::clamp<long>(value, INT16_MIN, INT16_MAX));
}

inline std::string millimetres(int tenths) {
    char text[32];
    if (tenths % 10 == 0)
        std::snprintf(text, sizeof text, "%d", tenths / 10);
    else
        std::snprintf(text, sizeof text, "%d.%d", tenths / 10, tenths % 10);
    return text;
}

// The media name a paper code, or for DMPAPER_USER a width and length in tenths of a
// millimetre, is stored as among the names a queue offers: an offered size within a
// millimetre, else a custom size within the queue's range; empty for none.
inline std::string mediaName(const std::vector<std::string>& offered, int16_t code, int width,
                             int length) {
    if (code != DMPAPER_USER) {
        const Paper* paper = paperOf(code);
        if (paper == nullptr) return {};
        width = paper->width;
        length = paper->length;
    }
    for (const std::string& name : offered) {
        if (name.rfind("custom_", 0) == 0) continue;
        if (const auto size = mediaSize(name);
            size && near(size->first / 10, width) && near(size->second / 10, length))
            return name;
    }
    if (code != DMPAPER_USER || width <= 0 || length <= 0) return {};
    // A size of the user's own, where the queue takes sizes within a range.
    int minWidth = 0, minLength = 0, maxWidth = 0, maxLength = 0;
    for (const std::string& name : offered) {
        const auto size = mediaSize(name);
        if (!size) continue;
        if (name.rfind("custom_min_", 0) == 0) std::tie(minWidth, minLength) = *size;
        if (name.rfind("custom_max_", 0) == 0) std::tie(maxWidth, maxLength) = *size;
    }
    if (maxWidth == 0 || width * 10 < minWidth || width * 10 > maxWidth ||
        length * 10 < minLength || length * 10 > maxLength)
        return {};
    return "Custom." + millimetres(width) + "x" + millimetres(length) + "mm";
}

// The offered resolution (x, y in dpi) x by y as a printer-resolution value; when the queue
// has no such pair, the one that keeps the component the caller changed (x when `keepX`)
// with the other as near as offered; empty when none keeps it.
inline std::string resolutionName(const std::vector<std::pair<int, int>>& offered, int x, int y,
                                  bool keepX) {
    std::optional<std::pair<int, int>> best;
    for (const auto& [rx, ry] : offered) {
        if ((keepX ? rx != x : ry != y)) continue;
        const int off = keepX ? std::abs(ry - y) : std::abs(rx - x);
        if (!best || off < (keepX ? std::abs(best->second - y) : std::abs(best->first - x)))
            best = std::pair{rx, ry};
    }
    if (!best) return {};
    const auto [bx, by] = *best;
    return bx == by ? std::to_string(bx) + "dpi"
                    : std::to_string(bx) + "x" + std::to_string(by) + "dpi";
}

}  // namespace pagicups
