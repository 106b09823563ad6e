// The CUPS print system as the printer layer sees it: a connection per call (or one kept
// from the call before) with a bounded time, the queues, the user's default queue and the user's
// own option defaults (the ones `lpoptions` shows). A server that cannot be reached, or that stops
// answering, makes every question fail within kCupsDeadlineMs instead of holding the caller.
#pragma once

#include <cups/cups.h>

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/printer/driver.h"

namespace platform {

// The port every CUPS queue is listed with: "<queue> on CUPS:", served by the driver
// kCupsDriver ("<queue>,PAGICUPS,CUPS:").
inline constexpr const char* kCupsPort = "CUPS:";

// Time one call may spend with the server, connection included; the messages of a change
// may take 0.5 s more, so that no call takes longer than 3 s.
inline constexpr int kCupsDeadlineMs = 2500;

class CupsSession {
  public:
    // Connects to the server CUPS names (CUPS_SERVER, client.conf, the local socket).
    CupsSession();
    ~CupsSession();
    CupsSession(const CupsSession&) = delete;
    CupsSession& operator=(const CupsSession&) = delete;

    // False once the server could not be reached or failed to answer in time; every later
    // question of this session then fails at once.
    bool ok() const { return http_ != nullptr && !failed_; }
    http_t* http() const { return http_; }

    // The queues in the server's order; std::nullopt when the server did not answer.
    std::optional<std::vector<std::string>> queues();
    // The user's default queue (LPDEST/PRINTER, lpoptions, then the server's default); empty
    // when there is none or the server did not answer.
    std::string defaultQueue();
    // Makes `queue` the user's default queue in the user's lpoptions; `previous` receives
    // the default the file named before (empty for none).
    bool setDefaultQueue(const std::string& queue, std::string& previous);
    // Undoes setDefaultQueue, unless another caller has changed the default since.
    bool restoreDefaultQueue(const std::string& queue, const std::string& previous);

    // True when the server knows the queue (a printer or a class).
    bool knows(const std::string& queue);
    // The queue with the user's options of lpoptions (cupsFreeDests(1, ...) frees it); the
    // server is not asked.
    cups_dest_t* namedDest(const std::string& queue);
    // Sets and removes options of the user's own defaults for `queue` and stores them.
    bool storeUserOptions(const std::string& queue,
                          const std::vector<std::pair<std::string, std::string>>& set,
                          const std::vector<std::string>& remove);

    // One attribute of the queue as text; empty when it has none or the server did not answer.
    // For the defaults the server keeps beside the job template (lpadmin -o name-default=value),
    // which cupsCopyDestInfo does not ask for.
    std::string attributeText(const std::string& queue, const char* name);

    // The queue's PPD as the server generated or keeps it, for the defaults it states that the
    // server's attributes do not; std::nullopt for a queue without one, one larger than
    // `limit` bytes, or a server that did not answer.
    std::optional<std::string> queuePpd(const std::string& queue, std::size_t limit);

    // Records the outcome of a request made directly on http(); false marks the session failed.
    bool answered(bool gotResponse);

    // Sessions on the calling thread keep their connection to a relay of this process for the
    // next session, while it stays sound (see cups_relay.h); a failed session drops it.
    static void keepConnectionsOnThisThread();
    // Closes the connection kept on the calling thread, before the thread ends.
    static void closeKeptConnection();

  private:
    static int stillWaiting(http_t*, void* session);
    // The printer-name of the answer to `operation` (on `queue` when given); empty when the
    // server names none, std::nullopt when it did not answer.
    std::optional<std::string> printerName(int operation, const std::string& queue);
    // The answer to `operation` (on `queue` when given) asking for `attribute`; nullptr when
    // the server did not answer (ippDelete frees it).
    ipp_t* ask(int operation, const std::string& queue, const char* attribute);

    http_t* http_ = nullptr;
    std::string server_;     // the server as the kept connection is filed under
    bool keepable_ = false;  // a relay of this process bounds every wait on the connection
    bool failed_ = false;
    std::chrono::steady_clock::time_point deadline_;
};

// True for a queue name that a printer description and a WIN.INI entry can carry.
bool listableQueueName(const std::string& name);

}  // namespace platform
