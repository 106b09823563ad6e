// The print server as one call of the library may use it: libcups talks to a relay of our
// own, which passes every byte on to the real server until the call's deadline and then
// closes every connection and its socket. libcups gives up on a connection only when no byte
// has come for a while, so a server that is frozen, that trickles its answer or that answers
// without end would otherwise hold the caller for as long as it likes; a closed connection
// ends every wait of libcups at once, whichever request it is in.
#pragma once

#include <atomic>
#include <chrono>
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

class CupsRelay {
  public:
    // Relays to the server libcups would use now (CUPS_SERVER, client.conf, the local socket)
    // until `deadline`. Nothing passes until run().
    explicit CupsRelay(std::chrono::steady_clock::time_point deadline);
    ~CupsRelay();
    CupsRelay(const CupsRelay&) = delete;
    CupsRelay& operator=(const CupsRelay&) = delete;

    bool ok() const { return listener_ >= 0; }
    // Makes the relay the server of libcups on the calling thread, the one that asks.
    void serveThisThread() const;
    // Passes every byte on, on the calling thread, until `done` is readable or the deadline
    // has passed; then closes every connection and the relay's socket.
    void run(int done);
    // True once a connection to the server was established.
    bool reachedServer() const { return reached_; }

  private:
    std::pair<std::string, int> upstream_;
    std::chrono::steady_clock::time_point deadline_;
    std::string folder_, address_;
    int listener_ = -1;
    std::atomic<bool> reached_{false};
};

}  // namespace platform
