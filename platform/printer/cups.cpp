#include "platform/printer/cups.h"

#include <dlfcn.h>
#include <poll.h>

#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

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

// The connection a thread keeps between its sessions. Plain values only: a thread-local with a
// destructor would keep a library that holds it loaded until the thread ends.
thread_local bool tKeeping = false;
thread_local http_t* tKept = nullptr;
thread_local char tKeptServer[1024];

std::string serverKey(const std::string& server, int port) {
    return server + "\n" + std::to_string(port);
}

// A kept connection is taken up again only while it is idle and quiet: a server that closed
// it, or sent anything unasked, makes it unusable.
bool stillSound(http_t* http) {
    if (httpGetState(http) != HTTP_STATE_WAITING || httpGetReady(http) != 0) return false;
    pollfd fd{httpGetFd(http), POLLIN, 0};
    return poll(&fd, 1, 0) == 0;
}

http_t* takeKeptConnection(const std::string& key) {
    http_t* kept = std::exchange(tKept, nullptr);
    if (kept == nullptr) return nullptr;
    if (key == tKeptServer && stillSound(kept)) return kept;
    httpClose(kept);
    return nullptr;
}

}  // namespace

void CupsSession::keepConnectionsOnThisThread() {
    tKeeping = true;
}

void CupsSession::closeKeptConnection() {
    if (http_t* kept = std::exchange(tKept, nullptr)) httpClose(kept);
}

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
    server_ = serverKey(server, port);
    if (tKeeping) http_ = takeKeptConnection(server_);
    if (http_ == nullptr)
        http_ = httpConnect2(server.c_str(), port, nullptr, AF_UNSPEC, cupsEncryption(), 1,
                             kCupsDeadlineMs, nullptr);
    keepable_ = http_ != nullptr && servedByRelay(httpGetFd(http_));
    // libcups looks at a connection before each read while a timeout is set, a few bytes at a
    // time: three system calls where one would do. A relay of the call bounds the wait.
    if (http_ != nullptr && !keepable_)
        httpSetTimeout(http_, kWaitSliceSeconds, stillWaiting, this);
}

CupsSession::~CupsSession() {
    if (http_ == nullptr) return;
    if (tKeeping && tKept == nullptr && keepable_ && ok() &&
        std::chrono::steady_clock::now() < deadline_) {
        if (server_.size() < sizeof tKeptServer) {
            std::memcpy(tKeptServer, server_.c_str(), server_.size() + 1);
            tKept = http_;
            return;
        }
    }
    httpClose(http_);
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
    ipp_t* response = ask(IPP_OP_CUPS_GET_PRINTERS, "", "printer-name");
    if (response == nullptr) return std::nullopt;
    std::vector<std::string> names;
    for (ipp_attribute_t* a = ippFindAttribute(response, "printer-name", IPP_TAG_NAME); a;
         a = ippFindNextAttribute(response, "printer-name", IPP_TAG_NAME))
        if (const char* name = ippGetString(a, 0, nullptr)) names.emplace_back(name);
    ippDelete(response);
    return names;
}

namespace {

// The default the user chose: LPDEST, PRINTER (but "lp", the old name of any printer), the
// user's lpoptions, every user's lpoptions; without an instance.
std::string usersChoice() {
    std::string named;
    if (const char* lpdest = std::getenv("LPDEST"); lpdest != nullptr && *lpdest != '\0')
        named = lpdest;
    else if (const char* printer = std::getenv("PRINTER");
             printer != nullptr && *printer != '\0' && std::strcmp(printer, "lp") != 0)
        named = printer;
    else if (named = lpoptions::defaultQueue(lpoptions::readUserFile()); named.empty())
        named = lpoptions::defaultQueue(lpoptions::readSystemFile());
    return named.substr(0, named.find('/'));
}

std::string printerUri(const std::string& queue) {
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     "/printers/%s", queue.c_str());
    return uri;
}

}  // namespace

ipp_t* CupsSession::ask(int operation, const std::string& queue, const char* attribute) {
    if (!ok()) return nullptr;
    ipp_t* request = ippNewRequest(static_cast<ipp_op_t>(operation));
    if (!queue.empty())
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                     printerUri(queue).c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 attribute);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    ipp_t* response = cupsDoRequest(http_, request, "/");
    if (answered(response != nullptr)) return response;
    ippDelete(response);
    return nullptr;
}

std::optional<std::string> CupsSession::printerName(int operation, const std::string& queue) {
    ipp_t* response = ask(operation, queue, "printer-name");
    if (response == nullptr) return std::nullopt;
    std::string name;
    if (ippGetStatusCode(response) <= IPP_STATUS_OK_EVENTS_COMPLETE)
        if (ipp_attribute_t* a = ippFindAttribute(response, "printer-name", IPP_TAG_NAME))
            if (const char* text = ippGetString(a, 0, nullptr)) name = text;
    ippDelete(response);
    return name;
}

std::string CupsSession::attributeText(const std::string& queue, const char* name) {
    ipp_t* response = ask(IPP_OP_GET_PRINTER_ATTRIBUTES, queue, name);
    if (response == nullptr) return {};
    std::string text;
    if (ippGetStatusCode(response) <= IPP_STATUS_OK_EVENTS_COMPLETE)
        if (ipp_attribute_t* a = ippFindAttribute(response, name, IPP_TAG_ZERO)) {
            char value[256];
            ippAttributeString(a, value, sizeof value);
            text = value;
        }
    ippDelete(response);
    return text;
}

namespace {

// The path of the queue's PPD at the server, its name encoded as a URI's path.
std::string ppdResource(const std::string& queue) {
    char uri[HTTP_MAX_URI], scheme[32], user[256], host[256], resource[HTTP_MAX_URI];
    int port = 0;
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "http", nullptr, "localhost", ippPort(),
                     "/printers/%s.ppd", queue.c_str());
    if (httpSeparateURI(HTTP_URI_CODING_NONE, uri, scheme, sizeof scheme, user, sizeof user, host,
                        sizeof host, &port, resource, sizeof resource) < HTTP_URI_STATUS_OK)
        return {};
    return resource;
}

}  // namespace

std::optional<std::string> CupsSession::queuePpd(const std::string& queue, std::size_t limit) {
    const std::string resource = ppdResource(queue);
    if (!ok() || resource.empty()) return std::nullopt;
    httpClearFields(http_);
    // A connection the server has closed since its last answer is opened again once, within
    // what is left of the session's time.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline_ - std::chrono::steady_clock::now())
                          .count();
    if (httpGet(http_, resource.c_str()) != 0 &&
        (left <= 0 || httpReconnect2(http_, static_cast<int>(left), nullptr) != 0 ||
         httpGet(http_, resource.c_str()) != 0)) {
        answered(false);
        return std::nullopt;
    }
    http_status_t status;
    while ((status = httpUpdate(http_)) == HTTP_STATUS_CONTINUE) {
    }
    if (status != HTTP_STATUS_OK) {
        httpFlush(http_);
        // No PPD is an answer; an error of the connection is none.
        answered(status != HTTP_STATUS_ERROR);
        return std::nullopt;
    }
    std::string text;
    char block[16384];
    ssize_t n = 0;
    while (text.size() <= limit && (n = httpRead2(http_, block, sizeof block)) > 0)
        text.append(block, static_cast<std::size_t>(n));
    // The rest of a PPD beyond the bound is passed over, so that the connection can ask on.
    if (text.size() > limit) httpFlush(http_);
    if (!answered(n == 0 || text.size() > limit) || text.size() > limit) return std::nullopt;
    return text;
}

bool CupsSession::knows(const std::string& queue) {
    const auto name = printerName(IPP_OP_GET_PRINTER_ATTRIBUTES, queue);
    return name && !name->empty();
}

// What `lpstat -d` names, in two light requests at most: the user's choice while the
// server knows it, else the server's default.
std::string CupsSession::defaultQueue() {
    if (!ok()) return {};
    if (const std::string chosen = usersChoice(); !chosen.empty()) {
        const auto known = printerName(IPP_OP_GET_PRINTER_ATTRIBUTES, chosen);
        if (!known) return {};
        if (!known->empty()) return chosen;
    }
    return printerName(IPP_OP_CUPS_GET_DEFAULT, "").value_or("");
}

// The queue as libcups would give it, built here: the server is asked once, by
// cupsCopyDestInfo, and a name it does not know is never looked for on the network.
cups_dest_t* CupsSession::namedDest(const std::string& queue) {
    if (!ok() || queue.empty()) return nullptr;
    cups_dest_t* dests = nullptr;
    if (cupsAddDest(queue.c_str(), nullptr, 0, &dests) != 1 || dests == nullptr) return nullptr;
    cups_dest_t& dest = dests[0];
    for (const std::string& file : {lpoptions::readSystemFile(), lpoptions::readUserFile()})
        for (const auto& [name, value] : lpoptions::optionsOf(file, queue))
            dest.num_options =
                cupsAddOption(name.c_str(), value.c_str(), dest.num_options, &dest.options);
    const std::string uri = printerUri(queue);
    for (const char* name : {"printer-uri-supported", "device-uri"})
        dest.num_options = cupsAddOption(name, uri.c_str(), dest.num_options, &dest.options);
    return dests;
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
