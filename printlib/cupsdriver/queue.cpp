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
#include <string_view>
#include <utility>

#include "platform/utf8.h"

namespace pagicups {

namespace {

// The quality a queue may take in place of a resolution.
constexpr const char* kQuality = "print-quality";
// Beyond this a queue's PPD is not read for its defaults: the largest PPDs of printers with
// many options are about 1 MB.
constexpr std::size_t kLargestPpd = std::size_t{4} << 20;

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

std::string Queue::ppdDefaultTray(const std::vector<std::string>& sources,
                                  const char* ppdOption) const {
    const auto ppd = session_.queuePpd(name_, kLargestPpd);
    const std::string choice = ppd ? ppdDefault(*ppd, ppdOption) : std::string();
    return choice.empty() ? choice : trayOfPpdChoice(sources, choice);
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

// One group of device-mode fields as CUPS keeps it: the fields it gives, how the queue's
// value is read (it returns the fields the queue has) and how a change is stored. The first
// field names the CUPS option (an IPP attribute) and the option of the same meaning it
// replaces (a PPD option or an older CUPS one) in the shared table of device-mode fields.
struct Queue::Field {
    uint32_t flags;
    uint32_t (Queue::*read)(const Field&, DEVMODE&, bool complete) const;
    void (Queue::*write)(const Field&, const DEVMODE& current, const DEVMODE& wanted,
                         Changes&) const;

    constexpr const platform::DevModeField& names() const {
        return *platform::devModeField(flags & (~flags + 1));
    }
    constexpr const char* ipp() const { return names().cupsOption; }
    constexpr const char* ppd() const { return names().replaces; }
};

// The options a change sets and the ones it makes stale.
class Queue::Changes {
  public:
    // `value` as the row's option, which replaces the row's other option and `stale`;
    // nothing for an empty value (one the queue cannot take).
    void set(const Field& row, std::string value, std::initializer_list<const char*> stale = {}) {
        setOption(row.ipp(), std::move(value), stale, row.ppd());
    }
    void setOption(const char* name, std::string value, std::initializer_list<const char*> stale,
                   const char* replaced = nullptr) {
        if (value.empty()) return;
        set_.emplace_back(name, std::move(value));
        if (replaced != nullptr) remove_.emplace_back(replaced);
        for (const char* r : stale) remove_.emplace_back(r);
    }
    bool empty() const { return set_.empty(); }
    const auto& set() const { return set_; }
    const auto& remove() const { return remove_; }

  private:
    std::vector<std::pair<std::string, std::string>> set_;
    std::vector<std::string> remove_;
};

namespace {

constexpr bool sameText(const char* a, const char* b) {
    return a == nullptr || b == nullptr ? a == b : std::string_view(a) == b;
}

// Every field CUPS keeps is given by exactly one row, and the fields of a row share its
// options, so that what is read from an option is what a change stores into it.
template <typename Rows>
constexpr bool coversEveryCupsField(const Rows& rows) {
    for (const platform::DevModeField& f : platform::kDevModeFields) {
        int covering = 0;
        for (const auto& row : rows)
            if ((row.flags & f.flag) != 0) {
                ++covering;
                if (!sameText(row.ipp(), f.cupsOption) || !sameText(row.ppd(), f.replaces))
                    return false;
            }
        if (covering != (f.cupsOption != nullptr ? 1 : 0)) return false;
    }
    return true;
}

}  // namespace

std::span<const Queue::Field> Queue::fields() {
    static constexpr Field kRows[] = {
        {DM_ORIENTATION, &Queue::readOrientation, &Queue::writeOrientation},
        {DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH, &Queue::readPaper, &Queue::writePaper},
        {DM_SCALE, &Queue::readScale, &Queue::writeScale},
        {DM_COPIES, &Queue::readCopies, &Queue::writeCopies},
        {DM_DEFAULTSOURCE, &Queue::readSource, &Queue::writeSource},
        {DM_PRINTQUALITY | DM_YRESOLUTION, &Queue::readResolution, &Queue::writeResolution},
        {DM_COLOR, &Queue::readColour, &Queue::writeColour},
        {DM_DUPLEX, &Queue::readDuplex, &Queue::writeDuplex},
    };
    static_assert(coversEveryCupsField(kRows));
    return kRows;
}

DEVMODE Queue::settings(bool complete) const {
    DEVMODE mode{};
    if (!open()) return mode;
    // Cut to the field before a character, never inside one.
    std::snprintf(
        mode.dmDeviceName, sizeof mode.dmDeviceName, "%s",
        std::string(platform::utf8::truncateBytes(name_, sizeof mode.dmDeviceName - 1)).c_str());
    mode.dmSpecVersion = PAGINO_DEVMODE_SPEC_VERSION;
    mode.dmDriverVersion = 0x0100;
    mode.dmSize = sizeof(DEVMODE);
    for (const Field& row : fields()) mode.dmFields |= (this->*row.read)(row, mode, complete);
    return mode;
}

uint32_t Queue::readOrientation(const Field& row, DEVMODE& mode, bool) const {
    if (supported(row.ipp()) == nullptr) return 0;
    const bool turned = landscape(current(row.ipp(), nullptr)) ||
                        cupsGetOption(row.ppd(), dest_->num_options, dest_->options);
    mode.dmOrientation = turned ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    return row.flags;
}

void Queue::writeOrientation(const Field& row, const DEVMODE& current, const DEVMODE& wanted,
                             Changes& changes) const {
    if (wanted.dmOrientation != current.dmOrientation)
        changes.set(row, wanted.dmOrientation == DMORIENT_LANDSCAPE ? "4" : "3");
}

uint32_t Queue::readPaper(const Field& row, DEVMODE& mode, bool) const {
    if (supported(row.ipp()) == nullptr) return 0;
    std::string media = current(row.ipp(), row.ppd());
    media = media.substr(0, media.find(','));
    const auto size = mediaSize(media).value_or(std::pair{21000, 29700});
    mode.dmPaperWidth = clampWord(std::lround(size.first / 10.0));
    mode.dmPaperLength = clampWord(std::lround(size.second / 10.0));
    mode.dmPaperSize =
        customSize(media) ? DMPAPER_USER : paperCode(mode.dmPaperWidth, mode.dmPaperLength);
    return row.flags;
}

void Queue::writePaper(const Field& row, const DEVMODE& current, const DEVMODE& wanted,
                       Changes& changes) const {
    const bool codeChanged = wanted.dmPaperSize != current.dmPaperSize;
    const bool sizeChanged = wanted.dmPaperWidth != current.dmPaperWidth ||
                             wanted.dmPaperLength != current.dmPaperLength;
    if (!codeChanged && !sizeChanged) return;
    // A width or length changed under a paper code left as it was makes a size of the
    // user's own; a changed code is the caller's choice whatever the dimensions say.
    DEVMODE paper = wanted;
    if (!codeChanged) paper.dmPaperSize = DMPAPER_USER;
    changes.set(row, mediaFor(paper), {"PageRegion"});
}

uint32_t Queue::readScale(const Field& row, DEVMODE& mode, bool complete) const {
    std::string scale = option(row.ipp());
    if (scale.empty() && complete)
        scale = session_.attributeText(name_, (std::string(row.ipp()) + "-default").c_str());
    if (scale.empty()) return 0;
    mode.dmScale = clampWord(std::atol(scale.c_str()));
    return row.flags;
}

void Queue::writeScale(const Field& row, const DEVMODE& current, const DEVMODE& wanted,
                       Changes& changes) const {
    if (wanted.dmScale != current.dmScale && wanted.dmScale > 0)
        changes.set(row, std::to_string(wanted.dmScale));
}

uint32_t Queue::readCopies(const Field& row, DEVMODE& mode, bool) const {
    if (supported(row.ipp()) == nullptr) return 0;
    mode.dmCopies = clampWord(std::max(1L, std::atol(current(row.ipp(), nullptr).c_str())));
    return row.flags;
}

void Queue::writeCopies(const Field& row, const DEVMODE& current, const DEVMODE& wanted,
                        Changes& changes) const {
    if (wanted.dmCopies != current.dmCopies && wanted.dmCopies > 0)
        changes.set(row, std::to_string(wanted.dmCopies));
}

uint32_t Queue::readSource(const Field& row, DEVMODE& mode, bool complete) const {
    const auto sources = keywords(row.ipp());
    if (sources.empty()) return 0;
    std::string source = lower(option(row.ipp()));
    if (const std::string choice = option(row.ppd()); source.empty() && !choice.empty())
        source = trayOfPpdChoice(sources, choice);
    // The queue's default media names its tray, where it says which.
    if (source.empty()) source = defaultMediaSource();
    if (source.empty()) source = lower(defaultValue(row.ipp()));
    // The printer's own default, which a server may state in the queue's PPD alone.
    if (source.empty() && complete) source = ppdDefaultTray(sources, row.ppd());
    if (source.empty()) source = sources.front();
    mode.dmDefaultSource = sourceBin(sources, source);
    return row.flags;
}

void Queue::writeSource(const Field& row, const DEVMODE& current, const DEVMODE& wanted,
                        Changes& changes) const {
    if (wanted.dmDefaultSource != current.dmDefaultSource)
        changes.set(row, sourceKeyword(keywords(row.ipp()), wanted.dmDefaultSource));
}

uint32_t Queue::readResolution(const Field& row, DEVMODE& mode, bool) const {
    if (ipp_attribute_t* r = supported(row.ipp()); r != nullptr && ippGetCount(r) > 0) {
        auto dpi = parseResolution(current(row.ipp(), row.ppd()));
        if (!dpi) {
            ipp_res_t units;
            int y = 0;
            const int x = ippGetResolution(r, 0, &y, &units);
            dpi = std::pair{x, y};
        }
        mode.dmPrintQuality = clampWord(dpi->first);
        mode.dmYResolution = clampWord(dpi->second);
        // A quality the user stored in place of a resolution is what the queue prints with.
        if (supported(kQuality) != nullptr && !option(kQuality).empty() &&
            option(row.ipp()).empty() && option(row.ppd()).empty())
            mode.dmPrintQuality = qualityCode(option(kQuality));
        return row.flags;
    }
    if (supported(kQuality) == nullptr) return 0;
    mode.dmPrintQuality = qualityCode(current(kQuality, nullptr));
    return DM_PRINTQUALITY;
}

void Queue::writeResolution(const Field& row, const DEVMODE& current, const DEVMODE& wanted,
                            Changes& changes) const {
    const uint32_t fields = current.dmFields;
    if (wanted.dmPrintQuality == current.dmPrintQuality &&
        (!(fields & DM_YRESOLUTION) || wanted.dmYResolution == current.dmYResolution))
        return;
    const bool xChanged = wanted.dmPrintQuality != current.dmPrintQuality;
    if ((fields & DM_YRESOLUTION) && (wanted.dmPrintQuality > 0 || !xChanged)) {
        // A y asked for while a quality stands in for the resolution: the x nearest to it.
        const int x = wanted.dmPrintQuality > 0 ? wanted.dmPrintQuality : wanted.dmYResolution;
        changes.set(row, resolutionFor(x, wanted.dmYResolution, xChanged), {kQuality});
    } else if (wanted.dmPrintQuality < 0 && supported(kQuality) != nullptr)
        changes.setOption(kQuality, qualityKeyword(wanted.dmPrintQuality), {row.ipp(), row.ppd()});
}

uint32_t Queue::readColour(const Field& row, DEVMODE& mode, bool) const {
    if (!hasKeyword(row.ipp(), "color")) return 0;
    mode.dmColor = monochrome(current(row.ipp(), row.ppd())) ? 1 : 2;
    return row.flags;
}

void Queue::writeColour(const Field& row, const DEVMODE& current, const DEVMODE& wanted,
                        Changes& changes) const {
    if (wanted.dmColor != current.dmColor)
        changes.set(row, wanted.dmColor == 1 ? "monochrome" : "color");
}

uint32_t Queue::readDuplex(const Field& row, DEVMODE& mode, bool) const {
    if (!hasKeyword(row.ipp(), "two-sided-long-edge") &&
        !hasKeyword(row.ipp(), "two-sided-short-edge"))
        return 0;
    std::string sides = current(row.ipp(), nullptr);
    if (const std::string duplex = option(row.ppd()); option(row.ipp()).empty() && !duplex.empty())
        sides = sidesOfPpdDuplex(duplex);
    mode.dmDuplex = duplexCode(sides);
    return row.flags;
}

void Queue::writeDuplex(const Field& row, const DEVMODE& current, const DEVMODE& wanted,
                        Changes& changes) const {
    if (wanted.dmDuplex != current.dmDuplex) changes.set(row, sidesKeyword(wanted.dmDuplex));
}

std::string Queue::mediaFor(const DEVMODE& mode) const {
    return mediaName(keywords("media"), mode.dmPaperSize, mode.dmPaperWidth, mode.dmPaperLength);
}

std::string Queue::resolutionFor(int x, int y, bool keepX) const {
    ipp_attribute_t* r = supported("printer-resolution");
    std::vector<std::pair<int, int>> offered;
    for (int i = 0, n = r != nullptr ? ippGetCount(r) : 0; i < n; ++i) {
        ipp_res_t units;
        int ry = 0;
        int rx = ippGetResolution(r, i, &ry, &units);
        if (units == IPP_RES_PER_CM) {
            rx = static_cast<int>(std::lround(rx * 2.54));
            ry = static_cast<int>(std::lround(ry * 2.54));
        }
        offered.emplace_back(rx, ry);
    }
    return resolutionName(offered, x, y, keepX);
}

bool Queue::store(const DEVMODE& current, const DEVMODE& wanted) {
    if (!open()) return false;
    Changes changes;
    for (const Field& row : fields())
        if ((current.dmFields & row.names().flag) != 0)
            (this->*row.write)(row, current, wanted, changes);
    if (changes.empty()) return true;
    return session_.storeUserOptions(name_, changes.set(), changes.remove());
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
