#include "platform/printer/cups.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>

#include "platform/printer/cups_relay.h"
#include "platform/printer/lpoptions.h"

namespace platform {

namespace {

// How often a waiting request looks at the deadline.
constexpr double kWaitSliceSeconds = 0.1;

std::chrono::steady_clock::time_point deadlineFromNow() {
    return std::chrono::steady_clock::now() + std::chrono::milliseconds(kCupsDeadlineMs);
}

// libcups keeps data for each thread that used it, with a destructor inside libcups. Once
// loaded it therefore stays for the life of the process: unloaded along with the library or
// a driver, it would leave every such thread to end in code that is gone.
void keepLibcupsLoaded() {
    static const bool kept = [] {
        Dl_info info{};
        if (dladdr(reinterpret_cast<void*>(&httpConnect2), &info) == 0 || info.dli_fname == nullptr)
            return false;
        return dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE) != nullptr;
    }();
    (void)kept;
}

}  // namespace

bool listableQueueName(const std::string& name) {
    if (name.empty()) return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F || c == ',' || c == ';') return false;
    return name.find(" on ") == std::string::npos;
}

CupsSession::CupsSession() : deadline_(deadlineFromNow()) {
    keepLibcupsLoaded();
    // The server of this thread: within a call of the library its relay (see cups_relay.h).
    const auto [server, port] = splitServer(cupsServer(), ippPort());
    http_ = httpConnect2(server.c_str(), port, nullptr, AF_UNSPEC, cupsEncryption(), 1,
                         kCupsDeadlineMs, nullptr);
    if (http_ != nullptr) httpSetTimeout(http_, kWaitSliceSeconds, stillWaiting, this);
}

CupsSession::~CupsSession() {
    if (http_ != nullptr) httpClose(http_);
}

int CupsSession::stillWaiting(http_t*, void* session) {
    auto* self = static_cast<CupsSession*>(session);
    return std::chrono::steady_clock::now() < self->deadline_ ? 1 : 0;
}

bool CupsSession::answered(bool gotResponse) {
    if (!gotResponse || std::chrono::steady_clock::now() >= deadline_ ||
        cupsLastError() >= IPP_STATUS_ERROR_INTERNAL)
        failed_ = true;
    return ok();
}

std::optional<std::vector<std::string>> CupsSession::queues() {
    if (!ok()) return std::nullopt;
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "printer-name");
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    ipp_t* response = cupsDoRequest(http_, request, "/");
    if (!answered(response != nullptr)) {
        ippDelete(response);
        return std::nullopt;
    }
    std::vector<std::string> names;
    for (ipp_attribute_t* a = ippFindAttribute(response, "printer-name", IPP_TAG_NAME); a;
         a = ippFindNextAttribute(response, "printer-name", IPP_TAG_NAME))
        if (const char* name = ippGetString(a, 0, nullptr)) names.emplace_back(name);
    ippDelete(response);
    return names;
}

std::string CupsSession::defaultQueue() {
    if (!ok()) return {};
    cups_dest_t* dest = cupsGetNamedDest(http_, nullptr, nullptr);
    answered(true);
    std::string name = dest != nullptr && ok() ? dest->name : "";
    if (dest != nullptr) cupsFreeDests(1, dest);
    return name;
}

cups_dest_t* CupsSession::namedDest(const std::string& queue) {
    // cupsGetNamedDest goes looking on the network for a name the server does not know.
    const auto names = queues();
    if (!names || std::find(names->begin(), names->end(), queue) == names->end()) return nullptr;
    cups_dest_t* dest = cupsGetNamedDest(http_, queue.c_str(), nullptr);
    if (!answered(dest != nullptr)) {
        if (dest != nullptr) cupsFreeDests(1, dest);
        return nullptr;
    }
    return dest;
}

bool CupsSession::setDefaultQueue(const std::string& queue, std::string& previous) {
    if (!ok()) return false;
    return lpoptions::update(
        [&](std::string_view file) {
            previous = lpoptions::defaultQueue(file);
            return lpoptions::withDefault(file, queue);
        },
        deadline_);
}

bool CupsSession::restoreDefaultQueue(const std::string& queue, const std::string& previous) {
    return lpoptions::update(
        [&](std::string_view file) {
            return lpoptions::defaultQueue(file) == queue ? lpoptions::withDefault(file, previous)
                                                          : std::string(file);
        },
        deadline_);
}

bool CupsSession::storeUserOptions(const std::string& queue,
                                   const std::vector<std::pair<std::string, std::string>>& set,
                                   const std::vector<std::string>& remove) {
    if (!ok()) return false;
    return lpoptions::update(
        [&](std::string_view file) { return lpoptions::withOptions(file, queue, set, remove); },
        deadline_);
}

}  // namespace platform
