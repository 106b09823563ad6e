#include "printlib/cupsdriver/queue.h"

#include "platform/printer/devmode_fields.h"
#include "printlib/cupsdriver/rules.h"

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

DEVMODE Queue::settings(bool withScale) const {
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
    std::string scale = option("scaling");
    if (scale.empty() && withScale) scale = session_.attributeText(name_, "scaling-default");
    if (!scale.empty()) {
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
    auto changeOption = [&](const char* name, std::string value,
                            std::initializer_list<const char*> replaced) {
        if (value.empty()) return;
        set.emplace_back(name, std::move(value));
        for (const char* r : replaced)
            if (r != nullptr) remove.emplace_back(r);
    };
    // The field's option and the one it replaces, as the table of device-mode fields names
    // them, and any more that the value makes stale.
    auto change = [&](uint32_t flag, std::string value,
                      std::initializer_list<const char*> alsoReplaced = {}) {
        const platform::DevModeField& row = *platform::devModeField(flag);
        changeOption(row.cupsOption, std::move(value), {row.replaces});
        for (const char* r : alsoReplaced)
            if (!set.empty() && set.back().first == row.cupsOption) remove.emplace_back(r);
    };
    const uint32_t fields = current.dmFields;
    if ((fields & DM_ORIENTATION) && wanted.dmOrientation != current.dmOrientation)
        change(DM_ORIENTATION, wanted.dmOrientation == DMORIENT_LANDSCAPE ? "4" : "3");
    if ((fields & DM_PAPERSIZE) &&
        (wanted.dmPaperSize != current.dmPaperSize ||
         (wanted.dmPaperSize == DMPAPER_USER && (wanted.dmPaperWidth != current.dmPaperWidth ||
                                                 wanted.dmPaperLength != current.dmPaperLength))))
        change(DM_PAPERSIZE, mediaFor(wanted), {"PageRegion"});
    if ((fields & DM_SCALE) && wanted.dmScale != current.dmScale && wanted.dmScale > 0)
        change(DM_SCALE, std::to_string(wanted.dmScale));
    if ((fields & DM_COPIES) && wanted.dmCopies != current.dmCopies && wanted.dmCopies > 0)
        change(DM_COPIES, std::to_string(wanted.dmCopies));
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
        change(DM_DEFAULTSOURCE, source);
    }
    if ((fields & DM_PRINTQUALITY) &&
        (wanted.dmPrintQuality != current.dmPrintQuality ||
         ((fields & DM_YRESOLUTION) && wanted.dmYResolution != current.dmYResolution))) {
        if (wanted.dmPrintQuality > 0 && (fields & DM_YRESOLUTION))
            change(DM_PRINTQUALITY,
                   resolutionFor(wanted.dmPrintQuality, wanted.dmYResolution,
                                 wanted.dmPrintQuality != current.dmPrintQuality),
                   {"print-quality"});
        else if (wanted.dmPrintQuality < 0 && supported("print-quality") != nullptr)
            changeOption("print-quality",
                         wanted.dmPrintQuality == kDraft  ? "3"
                         : wanted.dmPrintQuality <= kHigh ? "5"
                                                          : "4",
                         {"printer-resolution", "Resolution"});
    }
    if ((fields & DM_COLOR) && wanted.dmColor != current.dmColor)
        change(DM_COLOR, wanted.dmColor == 1 ? "monochrome" : "color");
    if ((fields & DM_DUPLEX) && wanted.dmDuplex != current.dmDuplex)
        change(DM_DUPLEX, wanted.dmDuplex == 2   ? "two-sided-long-edge"
                          : wanted.dmDuplex == 3 ? "two-sided-short-edge"
                                                 : "one-sided");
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
