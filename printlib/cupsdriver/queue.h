// One CUPS queue as the driver sees it for the length of one call: its settings as a
// device-mode record, read from the user's options and the queue's defaults, and a changed
// record stored back into the user's own options (~/.cups/lpoptions).
#pragma once

#include <cups/cups.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/printer/cups.h"
#include "platform/printer/pagino_driver.h"

namespace pagicups {

// The page the settings give, in hundredths of a millimetre, and the resolution in dpi.
struct Page {
    int width = 0, length = 0;
    int left = 0, right = 0, top = 0, bottom = 0;
    int xDpi = 0, yDpi = 0;
    bool colour = false;
};

class Queue {
  public:
    explicit Queue(const char* name);
    ~Queue();
    Queue(const Queue&) = delete;
    Queue& operator=(const Queue&) = delete;

    bool open() const { return dest_ != nullptr && info_ != nullptr; }

    // The current settings; dmFields tells which fields the queue has. The scale and the
    // printer's own default tray, which the capability values do not need, cost a request
    // each: `complete` asks for them.
    DEVMODE settings(bool complete = true) const;
    // Stores what `wanted` changes against `current` as the user's options of the queue.
    bool store(const DEVMODE& current, const DEVMODE& wanted);
    // The page and resolution of `mode`.
    Page page(const DEVMODE& mode);

  private:
    struct Field;
    class Changes;
    // The row of each group of device-mode fields, walked by both settings() and store().
    static std::span<const Field> fields();

    uint32_t readOrientation(const Field&, DEVMODE&, bool) const;
    uint32_t readPaper(const Field&, DEVMODE&, bool) const;
    uint32_t readScale(const Field&, DEVMODE&, bool) const;
    uint32_t readCopies(const Field&, DEVMODE&, bool) const;
    uint32_t readSource(const Field&, DEVMODE&, bool) const;
    uint32_t readResolution(const Field&, DEVMODE&, bool) const;
    uint32_t readColour(const Field&, DEVMODE&, bool) const;
    uint32_t readDuplex(const Field&, DEVMODE&, bool) const;
    void writeOrientation(const Field&, const DEVMODE&, const DEVMODE&, Changes&) const;
    void writePaper(const Field&, const DEVMODE&, const DEVMODE&, Changes&) const;
    void writeScale(const Field&, const DEVMODE&, const DEVMODE&, Changes&) const;
    void writeCopies(const Field&, const DEVMODE&, const DEVMODE&, Changes&) const;
    void writeSource(const Field&, const DEVMODE&, const DEVMODE&, Changes&) const;
    void writeResolution(const Field&, const DEVMODE&, const DEVMODE&, Changes&) const;
    void writeColour(const Field&, const DEVMODE&, const DEVMODE&, Changes&) const;
    void writeDuplex(const Field&, const DEVMODE&, const DEVMODE&, Changes&) const;

    std::string option(const char* name) const;
    std::string defaultValue(const char* name) const;
    std::string current(const char* ippName, const char* ppdName) const;
    ipp_attribute_t* supported(const char* name) const;
    std::vector<std::string> keywords(const char* name) const;
    int smallestMargin(const char* name) const;
    std::string defaultMediaSource() const;
    std::string ppdDefaultTray(const std::vector<std::string>& sources,
                               const char* ppdOption) const;
    bool hasKeyword(const char* name, const std::string& keyword) const;
    std::string mediaFor(const DEVMODE& mode) const;
    std::string resolutionFor(int x, int y, bool keepX) const;

    std::string name_;
    mutable platform::CupsSession session_;
    cups_dest_t* dest_ = nullptr;
    cups_dinfo_t* info_ = nullptr;
};

}  // namespace pagicups
