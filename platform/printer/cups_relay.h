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
#include <thread>
#include <utility>

namespace platform {

// A server name as CUPS_SERVER gives it: a socket path, "host", "host:port",
// "[v6 address]:port" or a bare IPv6 address; `defaultPort` where it names none.
std::pair<std::string, int> splitServer(const std::string& named, int defaultPort);

class CupsRelay {
  public:
    // Relays to the server libcups would use now (CUPS_SERVER, client.conf, the local socket)
    // until `deadline`, and makes the relay the server of libcups on this thread.
    explicit CupsRelay(std::chrono::steady_clock::time_point deadline);
    ~CupsRelay();
    CupsRelay(const CupsRelay&) = delete;
    CupsRelay& operator=(const CupsRelay&) = delete;

    bool ok() const { return started_; }
    // True once a connection to the server was established.
    bool reachedServer() const { return reached_; }

  private:
    void run();

    std::pair<std::string, int> upstream_;
    std::chrono::steady_clock::time_point deadline_;
    std::string folder_, address_;
    bool started_ = false;
    std::atomic<bool> reached_{false};
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    std::thread thread_;
};

}  // namespace platform
