#include "printlib/cupsdriver/queue.h"

#include <strings.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <tuple>
#include <utility>

#include "platform/utf8.h"

namespace pagicups {

namespace {

struct Paper {
    int16_t code;
    int width, length;  // tenths of a millimetre
};

// The paper codes of the device-mode record for the sizes print queues offer.
constexpr Paper kPapers[] = {
    {1, 2159, 2794},  {3, 2794, 4318},  {4, 4318, 2794},  {5, 2159, 3556},  {6, 1397, 2159},
    {7, 1842, 2667},  {8, 2970, 4200},  {9, 2100, 2970},  {11, 1480, 2100}, {12, 2570, 3640},
    {13, 1820, 2570}, {14, 2159, 3302}, {20, 1048, 2413}, {27, 1100, 2200}, {28, 1620, 2290},
    {34, 1760, 2500}, {70, 1050, 1480},
};

struct Source {
    int16_t bin;
    const char* keyword;  // media-source
};

constexpr Source kSources[] = {
    {1, "top"},      {1, "main"}, {2, "bottom"},          {3, "middle"}, {4, "manual"},
    {5, "envelope"}, {7, "auto"}, {11, "large-capacity"}, {14, "side"},
};
constexpr int16_t kFirstUserBin = 256;

// Print quality codes below zero: draft, low, medium, high.
constexpr int16_t kDraft = -1, kMedium = -3, kHigh = -4;

bool near(int a, int b) {
    return std::abs(a - b) <= 10;  // within a millimetre
}

int16_t paperCode(int width, int length) {
    for (const Paper& p : kPapers)
        if (near(p.width, width) && near(p.length, length)) return p.code;
    return DMPAPER_USER;
}

const Paper* paperOf(int16_t code) {
    for (const Paper& p : kPapers)
        if (p.code == code) return &p;
    return nullptr;
}

// "Custom.<w>x<l><unit>", the custom sizes of the CUPS options; unit points by default.
std::optional<std::pair<int, int>> customSize(const std::string& name) {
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
std::optional<std::pair<int, int>> mediaSize(const std::string& name) {
    if (auto custom = customSize(name)) return custom;
    pwg_media_t* pwg = pwgMediaForPWG(name.c_str());
    if (pwg == nullptr) pwg = pwgMediaForPPD(name.c_str());
    if (pwg == nullptr) pwg = pwgMediaForLegacy(name.c_str());
    if (pwg == nullptr) return std::nullopt;
    return std::pair{pwg->width, pwg->length};
}

std::optional<std::pair<int, int>> parseResolution(const std::string& text) {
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

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool monochrome(const std::string& mode) {
    const std::string m = lower(mode);
    return m == "monochrome" || m == "process-monochrome" || m == "bi-level" ||
           m == "process-bi-level" || m == "gray" || m == "grey" || m == "grayscale" ||
           m == "mono" || m == "kgray" || m == "black";
}

int16_t qualityCode(const std::string& q) {
    return q == "3" || q == "draft" ? kDraft : q == "5" || q == "high" ? kHigh : kMedium;
}

int16_t clampWord(long value) {
    return static_cast<int16_t>(std::clamp<long>(value, INT16_MIN, INT16_MAX));
}

std::string millimetres(int tenths) {
    char text[32];
    if (tenths % 10 == 0)
        std::snprintf(text, sizeof text, "%d", tenths / 10);
    else
        std::snprintf(text, sizeof text, "%d.%d", tenths / 10, tenths % 10);
    return text;
}

}  // namespace

Queue::Queue(const char* name) : name_(name != nullptr ? name : "") {
    if (name_.empty()) return;
    dest_ = session_.namedDest(name_);
    if (dest_ == nullptr) return;
    info_ = cupsCopyDestInfo(session_.http(), dest_);
    if (!session_.answered(info_ != nullptr) && info_ != nullptr) {
        cupsFreeDestInfo(info_);
        info_ = nullptr;
    }
}

Queue::~Queue() {
    if (info_ != nullptr) cupsFreeDestInfo(info_);
    if (dest_ != nullptr) cupsFreeDests(1, dest_);
}

std::string Queue::option(const char* name) const {
    const char* value = cupsGetOption(name, dest_->num_options, dest_->options);
    return value != nullptr ? value : "";
}

std::string Queue::defaultValue(const char* name) const {
    ipp_attribute_t* a = cupsFindDestDefault(session_.http(), dest_, info_, name);
    if (a == nullptr || ippGetValueTag(a) == IPP_TAG_NOVALUE) return {};
    char text[256];
    ippAttributeString(a, text, sizeof text);
    return text;
}

// The user's value of an option, the PPD's option of the same meaning, else the queue's
// default.
std::string Queue::current(const char* ippName, const char* ppdName) const {
    std::string value = option(ippName);
    if (value.empty() && ppdName != nullptr) value = option(ppdName);
    if (value.empty()) value = defaultValue(ippName);
    return value;
}

ipp_attribute_t* Queue::supported(const char* name) const {
    return cupsFindDestSupported(session_.http(), dest_, info_, name);
}

std::string Queue::defaultMediaSource() const {
    ipp_attribute_t* col = cupsFindDestDefault(session_.http(), dest_, info_, "media-col");
    ipp_t* media = col != nullptr ? ippGetCollection(col, 0) : nullptr;
    ipp_attribute_t* source =
        media != nullptr ? ippFindAttribute(media, "media-source", IPP_TAG_ZERO) : nullptr;
    const char* name = source != nullptr ? ippGetString(source, 0, nullptr) : nullptr;
    return name != nullptr ? lower(name) : std::string();
}

// The narrowest margin the queue prints with that is not borderless; 0 when it has none.
int Queue::smallestMargin(const char* name) const {
    ipp_attribute_t* a = supported(name);
    int smallest = 0;
    for (int i = 0, n = a != nullptr ? ippGetCount(a) : 0; i < n; ++i)
        if (const int m = ippGetInteger(a, i); m > 0 && (smallest == 0 || m < smallest))
            smallest = m;
    return smallest;
}

std::vector<std::string> Queue::keywords(const char* name) const {
    std::vector<std::string> values;
    ipp_attribute_t* a = supported(name);
    for (int i = 0, n = a != nullptr ? ippGetCount(a) : 0; i < n; ++i)
        if (const char* v = ippGetString(a, i, nullptr)) values.emplace_back(v);
    return values;
}

bool Queue::hasKeyword(const char* name, const std::string& keyword) const {
    const auto values = keywords(name);
    return std::find(values.begin(), values.end(), keyword) != values.end();
}

DEVMODE Queue::settings() const {
    DEVMODE mode{};
    if (!open()) return mode;
    // Cut to the field before a character, never inside one.
    std::snprintf(
        mode.dmDeviceName, sizeof mode.dmDeviceName, "%s",
        std::string(platform::utf8::truncateBytes(name_, sizeof mode.dmDeviceName - 1)).c_str());
    mode.dmSpecVersion = PAGINO_DEVMODE_SPEC_VERSION;
    mode.dmDriverVersion = 0x0100;
    mode.dmSize = sizeof(DEVMODE);

    if (supported("orientation-requested") != nullptr) {
        mode.dmFields |= DM_ORIENTATION;
        const std::string o = current("orientation-requested", nullptr);
        const bool landscape = o == "4" || o == "5" || o == "landscape" ||
                               o == "reverse-landscape" ||
                               cupsGetOption("landscape", dest_->num_options, dest_->options);
        mode.dmOrientation = landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    }
    if (supported("media") != nullptr) {
        mode.dmFields |= DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH;
        std::string media = current("media", "PageSize");
        media = media.substr(0, media.find(','));
        const auto size = mediaSize(media).value_or(std::pair{21000, 29700});
        mode.dmPaperWidth = clampWord(std::lround(size.first / 10.0));
        mode.dmPaperLength = clampWord(std::lround(size.second / 10.0));
        mode.dmPaperSize =
            customSize(media) ? DMPAPER_USER : paperCode(mode.dmPaperWidth, mode.dmPaperLength);
    }
    if (const std::string scale = current("scaling", nullptr); !scale.empty()) {
        mode.dmFields |= DM_SCALE;
        mode.dmScale = clampWord(std::atol(scale.c_str()));
    }
    if (supported("copies") != nullptr) {
        mode.dmFields |= DM_COPIES;
        mode.dmCopies = clampWord(std::max(1L, std::atol(current("copies", nullptr).c_str())));
    }
    if (const auto sources = keywords("media-source"); !sources.empty()) {
        mode.dmFields |= DM_DEFAULTSOURCE;
        std::string source = lower(option("media-source"));
        if (source.empty()) source = lower(option("InputSlot"));
        // The queue's default media names its tray, where it says which.
        if (source.empty()) source = defaultMediaSource();
        if (source.empty()) source = lower(defaultValue("media-source"));
        if (source.empty()) source = sources.front();
        mode.dmDefaultSource = 7;
        for (std::size_t i = 0; i < sources.size(); ++i)
            if (sources[i] == source) mode.dmDefaultSource = clampWord(kFirstUserBin + long(i));
        for (const Source& s : kSources)
            if (source == s.keyword) mode.dmDefaultSource = s.bin;
    }
    if (ipp_attribute_t* r = supported("printer-resolution"); r != nullptr && ippGetCount(r) > 0) {
        mode.dmFields |= DM_PRINTQUALITY | DM_YRESOLUTION;
        auto dpi = parseResolution(current("printer-resolution", "Resolution"));
        if (!dpi) {
            ipp_res_t units;
            int y = 0;
            const int x = ippGetResolution(r, 0, &y, &units);
            dpi = std::pair{x, y};
        }
        mode.dmPrintQuality = clampWord(dpi->first);
        mode.dmYResolution = clampWord(dpi->second);
        // A quality the user stored in place of a resolution is what the queue prints with.
        if (supported("print-quality") != nullptr && !option("print-quality").empty() &&
            option("printer-resolution").empty() && option("Resolution").empty())
            mode.dmPrintQuality = qualityCode(option("print-quality"));
    } else if (supported("print-quality") != nullptr) {
        mode.dmFields |= DM_PRINTQUALITY;
        mode.dmPrintQuality = qualityCode(current("print-quality", nullptr));
    }
    if (hasKeyword("print-color-mode", "color")) {
        mode.dmFields |= DM_COLOR;
        mode.dmColor = monochrome(current("print-color-mode", "ColorModel")) ? 1 : 2;
    }
    if (hasKeyword("sides", "two-sided-long-edge") || hasKeyword("sides", "two-sided-short-edge")) {
        mode.dmFields |= DM_DUPLEX;
        std::string sides = current("sides", nullptr);
        const std::string duplex = option("Duplex");
        if (option("sides").empty() && !duplex.empty())
            sides = duplex == "DuplexNoTumble" ? "two-sided-long-edge"
                    : duplex == "DuplexTumble" ? "two-sided-short-edge"
                                               : "one-sided";
        mode.dmDuplex = sides == "two-sided-long-edge"    ? 2
                        : sides == "two-sided-short-edge" ? 3
                                                          : 1;
    }
    return mode;
}

std::string Queue::mediaFor(const DEVMODE& mode) const {
    const auto offered = keywords("media");
    int width = mode.dmPaperWidth, length = mode.dmPaperLength;
    if (mode.dmPaperSize != DMPAPER_USER) {
        const Paper* paper = paperOf(mode.dmPaperSize);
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
    if (mode.dmPaperSize != DMPAPER_USER || width <= 0 || length <= 0) return {};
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

// The offered resolution x by y; when the queue has no such pair, the one that keeps the
// component the caller changed (x when `keepX`) with the other as near as offered.
std::string Queue::resolutionFor(int x, int y, bool keepX) const {
    ipp_attribute_t* r = supported("printer-resolution");
    std::optional<std::pair<int, int>> best;
    for (int i = 0, n = r != nullptr ? ippGetCount(r) : 0; i < n; ++i) {
        ipp_res_t units;
        int ry = 0;
        int rx = ippGetResolution(r, i, &ry, &units);
        if (units == IPP_RES_PER_CM) {
            rx = static_cast<int>(std::lround(rx * 2.54));
            ry = static_cast<int>(std::lround(ry * 2.54));
        }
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

bool Queue::store(const DEVMODE& current, const DEVMODE& wanted) {
    if (!open()) return false;
    std::vector<std::pair<std::string, std::string>> set;
    std::vector<std::string> remove;
    auto change = [&](const char* name, std::string value, std::initializer_list<const char*> ppd) {
        if (value.empty()) return;
        set.emplace_back(name, std::move(value));
        for (const char* p : ppd) remove.emplace_back(p);
    };
    const uint32_t fields = current.dmFields;
    if ((fields & DM_ORIENTATION) && wanted.dmOrientation != current.dmOrientation)
        change("orientation-requested", wanted.dmOrientation == DMORIENT_LANDSCAPE ? "4" : "3",
               {"landscape"});
    if ((fields & DM_PAPERSIZE) &&
        (wanted.dmPaperSize != current.dmPaperSize ||
         (wanted.dmPaperSize == DMPAPER_USER && (wanted.dmPaperWidth != current.dmPaperWidth ||
                                                 wanted.dmPaperLength != current.dmPaperLength))))
        change("media", mediaFor(wanted), {"PageSize", "PageRegion"});
    if ((fields & DM_SCALE) && wanted.dmScale != current.dmScale && wanted.dmScale > 0)
        change("scaling", std::to_string(wanted.dmScale), {});
    if ((fields & DM_COPIES) && wanted.dmCopies != current.dmCopies && wanted.dmCopies > 0)
        change("copies", std::to_string(wanted.dmCopies), {});
    if ((fields & DM_DEFAULTSOURCE) && wanted.dmDefaultSource != current.dmDefaultSource) {
        const auto sources = keywords("media-source");
        std::string source;
        for (const Source& s : kSources)
            if (s.bin == wanted.dmDefaultSource &&
                std::find(sources.begin(), sources.end(), s.keyword) != sources.end()) {
                source = s.keyword;
                break;
            }
        const long user = long(wanted.dmDefaultSource) - kFirstUserBin;
        if (source.empty() && user >= 0 && user < long(sources.size())) source = sources[user];
        change("media-source", source, {"InputSlot"});
    }
    if ((fields & DM_PRINTQUALITY) &&
        (wanted.dmPrintQuality != current.dmPrintQuality ||
         ((fields & DM_YRESOLUTION) && wanted.dmYResolution != current.dmYResolution))) {
        if (wanted.dmPrintQuality > 0 && (fields & DM_YRESOLUTION))
            change("printer-resolution",
                   resolutionFor(wanted.dmPrintQuality, wanted.dmYResolution,
                                 wanted.dmPrintQuality != current.dmPrintQuality),
                   {"Resolution", "print-quality"});
        else if (wanted.dmPrintQuality < 0 && supported("print-quality") != nullptr)
            change("print-quality",
                   wanted.dmPrintQuality == kDraft  ? "3"
                   : wanted.dmPrintQuality <= kHigh ? "5"
                                                    : "4",
                   {"printer-resolution", "Resolution"});
    }
    if ((fields & DM_COLOR) && wanted.dmColor != current.dmColor)
        change("print-color-mode", wanted.dmColor == 1 ? "monochrome" : "color", {"ColorModel"});
    if ((fields & DM_DUPLEX) && wanted.dmDuplex != current.dmDuplex)
        change("sides",
               wanted.dmDuplex == 2   ? "two-sided-long-edge"
               : wanted.dmDuplex == 3 ? "two-sided-short-edge"
                                      : "one-sided",
               {"Duplex"});
    if (set.empty()) return true;
    return session_.storeUserOptions(name_, set, remove);
}

Page Queue::page(const DEVMODE& mode) {
    Page page;
    page.width = mode.dmPaperWidth * 10;
    page.length = mode.dmPaperLength * 10;
    if (mode.dmPaperSize != DMPAPER_USER)
        if (const Paper* paper = paperOf(mode.dmPaperSize)) {
            page.width = paper->width * 10;
            page.length = paper->length * 10;
        }
    cups_size_t size{};
    if (page.width > 0 && page.length > 0 &&
        cupsGetDestMediaBySize(session_.http(), dest_, info_, page.width, page.length,
                               CUPS_MEDIA_FLAGS_DEFAULT, &size)) {
        page.width = size.width;
        page.length = size.length;
        page.left = size.left;
        page.right = size.right;
        page.top = size.top;
        page.bottom = size.bottom;
    } else if (page.width > 0 && page.length > 0) {
        // A size of the user's own: the queue's own margins, as it prints every sheet.
        page.left = smallestMargin("media-left-margin");
        page.right = smallestMargin("media-right-margin");
        page.top = smallestMargin("media-top-margin");
        page.bottom = smallestMargin("media-bottom-margin");
    }
    page.xDpi =
        (mode.dmFields & DM_PRINTQUALITY) && mode.dmPrintQuality > 0 ? mode.dmPrintQuality : 300;
    page.yDpi =
        (mode.dmFields & DM_YRESOLUTION) && mode.dmYResolution > 0 ? mode.dmYResolution : page.xDpi;
    page.colour = (mode.dmFields & DM_COLOR) && mode.dmColor == 2;
    return page;
}

}  // namespace pagicups
