// The reference printer driver. Each device keeps its settings in the profile under the
// section "<device>,<port>", as the printer drivers of the original platform did:
//
//   Fields         the DM_* flags of the fields the device supports (decimal or 0x hex);
//                  default 0x7F1F, all twelve
//   Orientation=1  PaperSize=9  PaperLength=2970  PaperWidth=2100  Scale=100  Copies=1
//   DefaultSource=7  PrintQuality=300  Color=1  Duplex=1  YResolution=300  TTOption=1
//                  the settings, with these defaults
//   Cap<index>     overrides the capability value of that index (Cap88=600)
//
// Capability values: a 300 dpi monochrome page printer on A4; in landscape orientation the
// horizontal and vertical values trade places.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/printer/devmode_fields.h"
#include "platform/printer/pagino_driver.h"
#include "platform/profile.h"
#include "platform/utf8.h"

namespace {

using platform::kAllDevModeFields;
static_assert(kAllDevModeFields == 0x7F1F, "the default of Fields, as documented");
// Eight bytes with the closing NUL. That size is reported in dmDriverExtra and added to
// sizeof(DEVMODE) in the size ExtDeviceMode returns, so a longer text enlarges the record.
constexpr char kSignature[] = "PAGIREF";  // the driver's private bytes
constexpr uint16_t kDriverVersion = 0x0100;

// The index is an even number, halved to find the slot in DeviceInfo's table: 88 goes to slot 44.
// The value holds for portrait orientation.
struct Capability {
    int index;
    int16_t portrait;
};

constexpr Capability kCapabilities[] = {
    {DRIVERVERSION, 0x0300}, {TECHNOLOGY, 2},    {HORZSIZE, 203},  {VERTSIZE, 289},
    {HORZRES, 2400},         {VERTRES, 3412},    {BITSPIXEL, 1},   {PLANES, 1},
    {NUMBRUSHES, 2},         {NUMPENS, 2},       {NUMMARKERS, 0},  {NUMFONTS, 4},
    {NUMCOLORS, 2},          {PDEVICESIZE, 128}, {CURVECAPS, 0},   {LINECAPS, 0},
    {POLYGONALCAPS, 0},      {TEXTCAPS, 1},      {CLIPCAPS, 1},    {RASTERCAPS, 3},
    {ASPECTX, 300},          {ASPECTY, 300},     {ASPECTXY, 424},  {LOGPIXELSX, 300},
    {LOGPIXELSY, 300},       {SIZEPALETTE, 0},   {NUMRESERVED, 0}, {COLORRES, 0},
};

// Pairs of indices whose values trade places in landscape orientation.
constexpr int kLandscapePairs[][2] = {
    {HORZSIZE, VERTSIZE}, {HORZRES, VERTRES}, {ASPECTX, ASPECTY}, {LOGPIXELSX, LOGPIXELSY}};

// The profile section of one device and port, in the profile the caller named.
class DeviceSection {
  public:
    // Neither device nor port may be null, so callers check usable() first. The name is built as a
    // copy, but the profile pointer is only kept and must outlive the object; null selects the
    // default profile.
    DeviceSection(const char* device, const char* port, const char* profile)
        : name_(std::string(device) + "," + port), profile_(profile) {}

    // A missing, empty, malformed or overflowing entry yields the standard value. The whole text
    // must be a number: "600dpi" stops at "d" and is refused. Base 0 admits hex, and also makes a
    // leading zero octal, so "010" reads as 8.
    long number(const char* key, long standard) const {
        char text[64] = {};
        if (profile_ != nullptr)
            platform::GetPrivateProfileStringUncached(name_.c_str(), key, "", text, sizeof text,
                                                      profile_);
        else
            platform::GetProfileStringUncached(name_.c_str(), key, "", text, sizeof text);
        char* end = nullptr;
        // strtol sets errno on overflow but never clears it, so a leftover ERANGE would reject a
        // good number.
        errno = 0;
        const long value = std::strtol(text, &end, 0);
        if (end == text || *end != '\0' || errno == ERANGE) return standard;
        return value;
    }

    // A value outside 16 bits falls back to the standard instead of wrapping: 40000 would
    // otherwise become -25536.
    int16_t word(const char* key, int16_t standard) const {
        const long value = number(key, standard);
        return value < SHRT_MIN || value > SHRT_MAX ? standard : static_cast<int16_t>(value);
    }

    bool write(const char* key, long value) const {
        const std::string text = std::to_string(value);
        return profile_ != nullptr
                   ? platform::WritePrivateProfileString(name_.c_str(), key, text.c_str(), profile_)
                   : platform::WriteProfileString(name_.c_str(), key, text.c_str());
    }

  private:
    std::string name_;
    const char* profile_;
};

// The mask drops bits without a known setting. Fields=0x0003 leaves orientation and paper size;
// Fields=0 leaves none.
uint32_t supportedFields(const DeviceSection& section) {
    return static_cast<uint32_t>(section.number("Fields", kAllDevModeFields)) & kAllDevModeFields;
}

void currentSettings(const DeviceSection& section, const char* device, DEVMODE& mode) {
    const uint32_t fields = supportedFields(section);
    // Settings the device does not support stay 0, and no stray stack bytes reach the caller when
    // the record is copied out.
    std::memset(&mode, 0, sizeof mode);
    // Cut to the field before a character, never inside one.
    std::snprintf(
        mode.dmDeviceName, sizeof mode.dmDeviceName, "%s",
        std::string(platform::utf8::truncateBytes(device, sizeof mode.dmDeviceName - 1)).c_str());
    mode.dmSpecVersion = PAGINO_DEVMODE_SPEC_VERSION;
    mode.dmDriverVersion = kDriverVersion;
    mode.dmSize = sizeof(DEVMODE);
    mode.dmDriverExtra = sizeof kSignature;
    mode.dmFields = fields;
    for (const platform::DevModeField& f : platform::kDevModeFields)
        if ((fields & f.flag) != 0) mode.*f.member = section.word(f.name, f.standard);
}

bool usable(const char* device, const char* port) {
    return device != nullptr && port != nullptr && *device != '\0' && *port != '\0';
}

}  // namespace

// Builds the record from the stored settings, merges the caller's, stores the result, then hands
// it out, each step chosen by a bit of mode. Returns the record size for mode 0, otherwise 1 on
// success and -1 on failure.
extern "C" int32_t ExtDeviceMode(int16_t, void*, DEVMODE* output, const char* deviceName,
                                 const char* port, const DEVMODE* input, const char* profile,
                                 int16_t mode) {
    try {
        constexpr int32_t size = sizeof(DEVMODE) + sizeof kSignature;
        // The size query comes before the checks, so it needs no device, port or buffers.
        if (mode == 0) return size;
        if (!usable(deviceName, port) || (mode & DM_IN_PROMPT) != 0) return -1;
        if ((mode & DM_OUT_BUFFER) != 0 && output == nullptr) return -1;
        if ((mode & DM_IN_BUFFER) != 0 && input == nullptr) return -1;

        const DeviceSection section(deviceName, port, profile);
        DEVMODE result;
        currentSettings(section, deviceName, result);
        if ((mode & DM_IN_BUFFER) != 0) {
            // A field is taken over only if the caller flags it and the device supports it. With
            // input flags 0x0003 and supported fields 0x7F1D, merged is 0x0001: orientation
            // changes, paper size is ignored.
            const uint32_t merged = input->dmFields & result.dmFields;
            for (const platform::DevModeField& f : platform::kDevModeFields)
                if ((merged & f.flag) != 0) result.*f.member = input->*f.member;
        }
        // Every supported field is written, not just the merged ones, so defaults become explicit
        // entries. A failed write returns before the output buffer is touched.
        if ((mode & DM_OUT_DEFAULT) != 0) {
            for (const platform::DevModeField& f : platform::kDevModeFields)
                if ((result.dmFields & f.flag) != 0 && !section.write(f.name, result.*f.member))
                    return -1;
        }
        if ((mode & DM_OUT_BUFFER) != 0) {
            // The output needs room for the size reported by mode 0, as the signature follows
            // directly after the DEVMODE. Working in a local record lets input and output be the
            // same buffer.
            std::memcpy(output, &result, sizeof result);
            std::memcpy(reinterpret_cast<char*>(output) + sizeof(DEVMODE), kSignature,
                        sizeof kSignature);
        }
        return 1;
    } catch (...) {
        // An exception, such as a failed string allocation, must not cross the C interface.
        return -1;
    }
}

extern "C" int32_t DeviceInfo(const char* deviceName, const char* port, const DEVMODE* init,
                              int16_t* info, int32_t count) {
    try {
        if (!usable(deviceName, port) || info == nullptr || count < 0) return -1;
        const DeviceSection section(deviceName, port, nullptr);
        DEVMODE current;
        // Without a record from the caller the stored settings decide the orientation. The local
        // record is declared outside this block because init points to it until the end.
        if (init == nullptr) {
            currentSettings(section, deviceName, current);
            init = &current;
        }
        // One slot per even index from 0 to 108, 55 in all; indices without a capability entry
        // stay 0.
        int16_t table[COLORRES / 2 + 1] = {};
        for (const Capability& c : kCapabilities) {
            const std::string key = "Cap" + std::to_string(c.index);
            table[c.index / 2] = section.word(key.c_str(), c.portrait);
        }
        // Swapping after the overrides means a Cap entry always describes portrait: with
        // Cap88=600, landscape reports 600 at index 90. The orientation counts only if its flag is
        // set.
        if ((init->dmFields & DM_ORIENTATION) != 0 && init->dmOrientation == DMORIENT_LANDSCAPE) {
            for (const auto& pair : kLandscapePairs) {
                const int16_t h = table[pair[0] / 2];
                table[pair[0] / 2] = table[pair[1] / 2];
                table[pair[1] / 2] = h;
            }
        }
        // Element i receives the value of index 2 * i, and elements past the table become 0. The
        // caller provides room for count elements; a count of 0 writes nothing and still succeeds.
        for (int32_t i = 0; i < count; ++i)
            info[i] = i < static_cast<int32_t>(sizeof table / sizeof table[0]) ? table[i] : 0;
        return 0;
    } catch (...) {
        return -1;
    }
}
