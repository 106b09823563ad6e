// The print server as one call of the library may use it: libcups talks to a relay of our
// own, which passes every byte on to the real server until the call's deadline and then
// closes every connection and its socket. libcups gives up on a connection only when no byte
// has come for a while, so a server that is frozen, that trickles its answer or that answers
// without end would otherwise hold the caller for as long as it likes; a closed connection
// ends every wait of libcups at once, whichever request it is in.
#pragma once

#include <atomic>
#include <chrono>
#include <list>
#include <optional>
#include <string>
#include <utility>

namespace platform {

// A server name as CUPS_SERVER gives it: a socket path, "host", "host:port",
// "[v6 address]:port" or a bare IPv6 address; `defaultPort` where it names none.
std::pair<std::string, int> splitServer(const std::string& named, int defaultPort);

// True when the connected socket `fd` leads to a relay of this very process, which ends every
// connection at its call's deadline: a reader on it needs no deadline of its own.
bool servedByRelay(int fd);

// The server libcups would use now on the calling thread: CUPS_SERVER as it is now, else
// the thread's own (client.conf, cupsSetServer, the local socket).
std::pair<std::string, int> serverNow();

struct RelayLink;

class CupsRelay {
  public:
    // Relays to the server serverNow() names, call after call. Nothing passes until run().
    CupsRelay();
    ~CupsRelay();
    CupsRelay(const CupsRelay&) = delete;
    CupsRelay& operator=(const CupsRelay&) = delete;

    bool ok() const { return listener_ >= 0; }
    const std::pair<std::string, int>& upstream() const { return upstream_; }
    // Makes the relay the server of libcups on the calling thread, the one that asks.
    void serveThisThread() const;
    // Before a call: drops every kept connection that is no longer sound (the server closed
    // it or sent what nobody asked for, or libcups closed its end).
    void beginCall();
    // One call, on the calling thread: passes every byte on until `done` is readable. Once
    // `deadline` has passed, or the call's answers have passed their bound, every connection
    // is closed and each new one is closed at once, until `done`. Connections still sound
    // at the end are kept for the next call.
    void run(int done, std::chrono::steady_clock::time_point deadline);
    // Closes every connection.
    void dropConnections();
    // True once this call has a connection to the server (a kept one counts).
    bool reachedServer() const { return reached_; }

  private:
    std::pair<std::string, int> upstream_;
    std::string folder_, address_;
    int listener_ = -1;
    std::list<RelayLink> links_;
    std::atomic<bool> reached_{false};
};

}  // namespace platform
