// The exports of libpagino.so. Every buffer is of fixed size and every call stands alone:
// nothing a caller can tell survives it but WIN.INI, the user's CUPS options, the driver's
// stored settings and the messages sent (the thread and connection kept for the next call
// never show; see cups_calls.h).
#include "printlib/pagino.h"

#include <strings.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/printer/broadcast.h"
#include "platform/printer/cups.h"
#include "platform/printer/cups_calls.h"
#include "platform/printer/cups_relay.h"
#include "platform/printer/devmode_fields.h"
#include "platform/printer/driver.h"
#include "platform/printer/pagino_driver.h"
#include "platform/profile.h"
#include "printlib/fields.h"

static_assert(sizeof(DEVMODE) == 68, "the Windows 3.1 layout of the device-mode record");
static_assert(offsetof(DEVMODE, dmFields) == 40 && offsetof(DEVMODE, dmTTOption) == 66);
static_assert(std::string_view(PAGINO_BROADCAST_PATH) == platform::kBroadcastPath);
static_assert(std::string_view(PAGINO_BROADCAST_INTERFACE) == platform::kBroadcastInterface);
static_assert(std::string_view(PAGINO_BROADCAST_MEMBER) == platform::kBroadcastMember);

namespace pagino {
namespace {

constexpr std::size_t kLongEntry = 255;    // GETPRTR, DEFPRTR
constexpr std::size_t kShortEntry = 64;    // GETPORT, PRTRCAP, PAGINO
constexpr int kListNames = 1024;           // PRTRS: key names of "devices"
constexpr int kListValue = 1024;           // PRTRS: one value
constexpr std::size_t kListLimit = 32767;  // the longest list whose length fits the result
constexpr std::size_t kDescription = 256;  // DEFPRTR's working buffer
constexpr std::size_t kDevicePart = 128;
constexpr std::size_t kPortPart = 64;
constexpr int kDevicesValue = 255;
constexpr std::size_t kNewEntry = 256;
constexpr std::size_t kSystemDirectory = 128;
constexpr std::size_t kDriverPath = 256;
constexpr int32_t kLargestDevMode = 68 + 65535;  // public part and a 16-bit private size

constexpr std::string_view kOn = " on ";

constexpr int16_t kOk = 0;
constexpr int16_t kNotSupported = 996;
constexpr int16_t kBadSelector = 997;
constexpr int16_t kBadMode = 998;
constexpr int16_t kNoDriver = 999;

constexpr int16_t kWriteFailed = 997;   // DEFPRTR
constexpr int16_t kNotInstalled = 998;  // DEFPRTR
constexpr int16_t kBadDescription = 999;

// The relay of the call running on this thread (see onOwnThread).
thread_local const platform::CupsRelay* tCallRelay = nullptr;

// The CUPS server of one call, connected when first asked.
class Cups {
  public:
    platform::CupsSession& session() {
        if (!session_) session_.emplace();
        return *session_;
    }
    // The server was asked during this call and did not answer: its driver need not try.
    bool unreachable() const { return session_ && !session_->ok(); }
    // A server took a connection during this call (it may not have answered).
    bool serverReached() const { return tCallRelay != nullptr && tCallRelay->reachedServer(); }

  private:
    std::optional<platform::CupsSession> session_;
};

bool namesCupsDriver(const char* driver) {
    return strcasecmp(driver, platform::kCupsDriver) == 0;
}

// The default printer: WIN.INI's entry while it names a printer of WIN.INI's own; when it
// names none, or a CUPS queue, the user's CUPS default as "<queue>,PAGICUPS,CUPS:" (WIN.INI's
// entry stays when the server does not answer).
template <std::size_t Size>
struct CurrentPrinter : DefaultPrinter<Size> {
    explicit CurrentPrinter(Cups& cups) {
        if (this->complete && !namesCupsDriver(this->driver)) return;
        const std::string queue = cups.session().defaultQueue();
        if (queue.empty()) return;
        // A default that no description can name is no printer of ours, and WIN.INI's older
        // entry is not the default either.
        this->complete = platform::listableQueueName(queue) && queue.size() < this->kField;
        if (!this->complete) return;
        copyText(this->device, this->kField, queue);
        copyText(this->driver, this->kField, platform::kCupsDriver);
        copyText(this->port, this->kField, platform::kCupsPort);
    }
};

template <std::size_t Size>
void writeDescription(char* buffer, const DefaultPrinter<Size>& printer) {
    if (buffer == nullptr) return;
    buffer[0] = '\0';
    if (!printer.complete) return;
    std::strcat(buffer, printer.device);
    std::strcat(buffer, kOn.data());
    std::strcat(buffer, printer.port);
}

// Receivers learn from WM_WININICHANGE what changed: the section "windows" after a new
// default printer, the device itself after a change of its settings.
void sendChangeMessages(const char* device, const char* changed) {
    const platform::PostedMessage messages[] = {
        {platform::WM_DEVMODECHANGE, 0, device},
        {platform::WM_WININICHANGE, 0, changed},
    };
    platform::PostMessages(platform::HWND_BROADCAST, messages, 2);
}

void flushProfile() {
    platform::WriteProfileString(nullptr, nullptr, nullptr);
}

bool hasControlCharacter(std::string_view text) {
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F) return true;
    return false;
}

// The printer list text as it grows; a description that would pass kListLimit ends it.
class ListText {
  public:
    explicit ListText(char* list) : list_(list) { list_[0] = '\0'; }

    bool add(std::string_view name, std::string_view port) {
        const std::size_t separator = length_ == 0 ? 0 : 1;
        if (full_ || length_ + separator + name.size() + kOn.size() + port.size() > kListLimit) {
            full_ = true;
            return false;
        }
        if (separator != 0) list_[length_++] = ';';
        for (std::string_view part : {name, kOn, port}) {
            std::memcpy(list_ + length_, part.data(), part.size());
            length_ += part.size();
        }
        list_[length_] = '\0';
        return true;
    }
    int16_t length() const { return static_cast<int16_t>(length_); }

  private:
    char* list_;
    std::size_t length_ = 0;
    bool full_ = false;
};

void addWinIniPrinters(ListText& text) {
    // The names' room is counted in WIN.INI's own bytes, so that umlauts in Windows-1252 take
    // one byte each as they did there, and an existing WIN.INI lists the same printers.
    // Names and values come from one reading of WIN.INI, however many printers it lists.
    for (const platform::ProfileKey& key :
         platform::GetProfileKeysUncached("devices", kListNames, kListValue)) {
        // The value as a text: whatever follows a NUL in it is no part of it.
        const std::string_view value(key.value.c_str());
        if (value.find("None") != std::string_view::npos) continue;
        Fields fields{value};
        std::string_view port;
        if (!fields.next(port)) continue;  // the driver
        while (fields.next(port))
            if (!text.add(key.name, port)) return;
    }
}

int16_t printerList(char* list) {
    if (list == nullptr) return 0;
    ListText text(list);
    addWinIniPrinters(text);
    Cups cups;
    if (const auto queues = cups.session().queues())
        for (const std::string& queue : *queues)
            if (platform::listableQueueName(queue) && !text.add(queue, platform::kCupsPort)) break;
    return text.length();
}

// DEFPRTR for a queue of the CUPS server: the user's CUPS default, and WIN.INI's entry
// handed over to it. Success exactly when both changed; std::nullopt when the server does
// not know the queue, or there is no server at all, so that WIN.INI's [devices] decides.
std::optional<int16_t> makeCupsDefault(Cups& cups, std::string_view queue, const char* previous) {
    const std::string name(queue);
    const auto queues = cups.session().queues();
    if (!queues) return cups.serverReached() ? std::optional(kWriteFailed) : std::nullopt;
    if (std::find(queues->begin(), queues->end(), name) == queues->end()) return std::nullopt;
    std::string before;
    if (!cups.session().setDefaultQueue(name, before)) return kWriteFailed;
    const std::string entry = name + "," + platform::kCupsDriver + "," + platform::kCupsPort;
    if (!platform::WriteProfileString("windows", "device", entry.c_str())) {
        cups.session().restoreDefaultQueue(name, before);
        return kWriteFailed;
    }
    sendChangeMessages(previous, "windows");
    flushProfile();
    return kOk;
}

int16_t makeDefault(const char* description, char* previous) {
    Cups cups;
    const CurrentPrinter<kLongEntry> current(cups);
    writeDescription(previous, current);
    if (description == nullptr) return kBadDescription;

    const std::size_t length = ::strnlen(description, kDescription);
    if (length >= kDescription) return kBadDescription;
    char work[kDescription];
    std::memcpy(work, description, length + 1);
    const std::string_view text(work, length);
    const std::size_t on = text.find(kOn);
    if (on == std::string_view::npos) return kBadDescription;
    const std::string_view devicePart = text.substr(0, on);
    const std::string_view portPart = text.substr(on + kOn.size());
    if (devicePart.size() >= kDevicePart || portPart.size() >= kPortPart || portPart.empty() ||
        devicePart.find(',') != std::string_view::npos || hasControlCharacter(devicePart) ||
        hasControlCharacter(portPart))
        return kBadDescription;
    if (devicePart.empty()) return kNotInstalled;
    if (portPart == platform::kCupsPort)
        if (const auto result = makeCupsDefault(cups, devicePart, current.device)) return *result;

    char device[kDevicePart];
    copyText(device, sizeof device, devicePart);
    char value[kDevicesValue] = {};
    if (platform::GetProfileStringUncached("devices", device, "", value, kDevicesValue) <= 0)
        return kNotInstalled;
    value[kDevicesValue - 1] = '\0';
    Fields fields{std::string_view(value)};
    std::string_view driver;
    if (!fields.next(driver)) return kNotInstalled;

    if (devicePart.size() + 1 + driver.size() + 1 + portPart.size() >= kNewEntry)
        return kNotInstalled;
    char entry[kNewEntry];
    std::size_t at = 0;
    for (std::string_view part :
         {devicePart, std::string_view(","), driver, std::string_view(","), portPart}) {
        std::memcpy(entry + at, part.data(), part.size());
        at += part.size();
    }
    entry[at] = '\0';
    if (!platform::WriteProfileString("windows", "device", entry)) return kWriteFailed;

    sendChangeMessages(current.device, "windows");
    flushProfile();
    return kOk;
}

int16_t capabilities(int16_t* caps) {
    Cups cups;
    const CurrentPrinter<kShortEntry> printer(cups);
    if (caps == nullptr || !printer.complete) return kNotSupported;
    if (namesCupsDriver(printer.driver) && cups.unreachable()) return kNotSupported;
    platform::InformationContext* context =
        platform::CreateIC(printer.driver, printer.device, printer.port, nullptr);
    if (context == nullptr) return kNotSupported;
    int element = 0;
    for (auto [first, last] : {std::pair{0, 44}, std::pair{88, 90}, std::pair{104, 108}})
        for (int index = first; index <= last; index += 2)
            caps[element++] = platform::GetDeviceCaps(context, index);
    platform::DeleteDC(context);
    return kOk;
}

struct Library {
    void* handle = nullptr;
    ~Library() { platform::FreeLibrary(handle); }
};

struct Memory {
    void* block = nullptr;
    ~Memory() { std::free(block); }
};

const platform::DevModeField* findSelector(int16_t selector) {
    return platform::devModeField(static_cast<uint16_t>(selector));
}

// Everything but the flush, which follows once the driver and the memory are released.
int16_t changeThroughDriver(int16_t window, int16_t selectorValue, int16_t value, int16_t mode,
                            bool& stored) {
    Cups cups;
    const CurrentPrinter<kShortEntry> printer(cups);
    if (!printer.complete) return kNoDriver;
    if (namesCupsDriver(printer.driver) && cups.unreachable()) return kNoDriver;

    const std::optional<std::string> path =
        platform::findDriver(printer.driver, kSystemDirectory, kDriverPath);
    if (!path) return kNoDriver;
    Library driver{platform::LoadLibrary(path->c_str())};
    auto extDeviceMode = reinterpret_cast<PaginoExtDeviceMode>(
        platform::GetProcAddress(driver.handle, "ExtDeviceMode"));
    if (extDeviceMode == nullptr) return kNoDriver;

    const int32_t size = extDeviceMode(window, driver.handle, nullptr, printer.device, printer.port,
                                       nullptr, nullptr, 0);
    if (size < static_cast<int32_t>(sizeof(DEVMODE)) || size > kLargestDevMode) return kNoDriver;
    Memory memory{std::calloc(1, static_cast<std::size_t>(size))};
    if (memory.block == nullptr) return kNoDriver;
    auto* devMode = static_cast<DEVMODE*>(memory.block);
    // A driver that cannot tell the current settings (a server that stopped answering) gives
    // no record to work on: without it every field would read as unsupported.
    if (extDeviceMode(window, driver.handle, devMode, printer.device, printer.port, nullptr,
                      nullptr, DM_OUT_BUFFER) < 0)
        return kNoDriver;

    const platform::DevModeField* selector = findSelector(selectorValue);
    if (selector == nullptr) return kBadSelector;

    int16_t result = kNotSupported;
    const bool paperDimension = selector->flag == DM_PAPERLENGTH || selector->flag == DM_PAPERWIDTH;
    const uint32_t test =
        paperDimension ? DM_PAPERSIZE : static_cast<uint32_t>(static_cast<int32_t>(selectorValue));
    if ((test & devMode->dmFields) != 0) {
        result = devMode->*selector->member;
        if (paperDimension) {
            devMode->dmFields = DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH;
            devMode->dmPaperSize = DMPAPER_USER;
        }
        devMode->*selector->member = value;
    }

    if (mode == 0) return result;
    if (mode != 1) return kBadMode;
    extDeviceMode(window, driver.handle, devMode, printer.device, printer.port, devMode, nullptr,
                  DM_IN_BUFFER | DM_OUT_DEFAULT);
    sendChangeMessages(printer.device, printer.device);
    stored = true;
    return result;
}

int16_t deviceMode(int16_t window, int16_t selector, int16_t value, int16_t mode) {
    bool stored = false;
    const int16_t result = changeThroughDriver(window, selector, value, mode, stored);
    if (stored) flushProfile();
    return result;
}

}  // namespace
}  // namespace pagino

namespace pagino {
namespace {

// Every call runs on a thread whose libcups sees the environment as it is now and talks to
// the server through a relay that keeps the whole call to one deadline (see cups_calls.h).
// No exception may cross the C boundary; whatever escapes is the failure result of the call.
template <typename Call>
int16_t onOwnThread(int16_t failure, Call call) {
    int16_t result = failure;
    const bool ran = platform::runCupsCall([&](const platform::CupsRelay* relay) {
        tCallRelay = relay;
        try {
            result = call();
        } catch (...) {
            result = failure;
        }
        tCallRelay = nullptr;
    });
    return ran ? result : failure;
}

}  // namespace
}  // namespace pagino

extern "C" {

int16_t WEP(int16_t) {
    return 1;
}

int16_t PRTRCAP(int16_t* caps) {
    return pagino::onOwnThread(996, [&] { return pagino::capabilities(caps); });
}

int16_t GETPORT(char* port) {
    const int16_t failed = pagino::onOwnThread(1, [&] {
        pagino::Cups cups;
        const pagino::CurrentPrinter<pagino::kShortEntry> printer(cups);
        if (port != nullptr) std::strcpy(port, printer.complete ? printer.port : "");
        return int16_t{0};
    });
    if (failed != 0 && port != nullptr) port[0] = '\0';
    return 0;
}

int16_t DEFPRTR(const char* description, char* previous) {
    return pagino::onOwnThread(999, [&] { return pagino::makeDefault(description, previous); });
}

int16_t GETPRTR(char* description) {
    const int16_t failed = pagino::onOwnThread(1, [&] {
        pagino::Cups cups;
        const pagino::CurrentPrinter<pagino::kLongEntry> printer(cups);
        pagino::writeDescription(description, printer);
        return int16_t{0};
    });
    if (failed != 0 && description != nullptr) description[0] = '\0';
    return 0;
}

int16_t PRTRS(char* list) {
    const int16_t length = pagino::onOwnThread(-1, [&] { return pagino::printerList(list); });
    if (length >= 0) return length;
    if (list != nullptr) list[0] = '\0';
    return 0;
}

int16_t PAGINO(int16_t window, int16_t selector, int16_t value, int16_t mode) {
    return pagino::onOwnThread(999,
                               [&] { return pagino::deviceMode(window, selector, value, mode); });
}
}
