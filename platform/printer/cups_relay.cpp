/*
 * Passes bytes between libcups in this process and the CUPS server, so that one deadline and one
 * bound on answer size hold for a whole call, however many requests it makes. The constructor
 * opens a local listening socket, serveThisThread points the calling thread's libcups at it, and
 * run then accepts connections and pumps them with poll until the call reports its end. Each
 * accepted connection becomes a RelayLink with a buffer for each direction. Links still sound at
 * the end of run stay in links_ for the next call, which has to start with beginCall.
 */
#include "platform/printer/cups_relay.h"

#include <arpa/inet.h>
#include <cups/cups.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <list>
#include <optional>
#include <string_view>
#include <vector>

namespace platform {

// One connection of libcups and its counterpart at the server.
struct RelayLink {
    // The link owns both descriptors and its destructor closes them. A server of -1 means that no
    // attempt is under way and the current address is to be tried again.
    int client = -1, server = -1;
    bool connecting = true;  // the server's connection is not established yet
    bool serverDone = false;
    // Bytes read from one end and not yet written to the other; readInto keeps each buffer within
    // kBlock.
    std::string toServer, toClient;
    // Index of the server address being tried. It moves on only after an address has failed, so a
    // retry meets the same one.
    std::size_t nextAddress = 0;

    RelayLink() = default;
    RelayLink(const RelayLink&) = delete;
    RelayLink& operator=(const RelayLink&) = delete;
    ~RelayLink() {
        for (int fd : {client, server})
            if (fd >= 0) close(fd);
    }
    // Sound between calls: established, nothing left over, and quiet at both ends.
    bool idleAndSound() const {
        if (connecting || serverDone || server < 0 || !toServer.empty() || !toClient.empty())
            return false;
        // With a timeout of 0, a result of 0 means neither end has data, a hangup or an error.
        // Anything pending here would be taken for part of the next answer, or shows that the peer
        // is gone.
        pollfd fds[] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
        return poll(fds, 2, 0) == 0;
    }
};

namespace {

using Link = RelayLink;

using Clock = std::chrono::steady_clock;

// Both the most one read takes and the most a buffer holds for each direction of a link.
constexpr std::size_t kBlock = 64 * 1024;
// What one call may take from the server: the answers about 1,500 queues are a few megabytes;
// an answer without end stops here even before the deadline.
constexpr std::size_t kLargestAnswers = std::size_t{64} << 20;
// How soon a server whose queue of connections is full is tried again.
constexpr int kRetryMs = 10;
// The relay's socket: kSocketName in a folder whose name begins with kFolderPrefix.
constexpr std::string_view kFolderPrefix = "pagino-";
constexpr std::string_view kSocketName = "cups";

bool isSocketPath(const std::string& server) {
    return !server.empty() && server.front() == '/';
}

// False at the end of the stream or on an error.
bool readInto(int fd, std::string& buffer) {
    char block[kBlock];
    // A buffer holding 60,000 bytes leaves room for 5,536. A full one returns before the read,
    // since a read of 0 bytes would return 0 and look like the end of the stream.
    const std::size_t room = kBlock - std::min(kBlock, buffer.size());
    if (room == 0) return true;
    const ssize_t n = read(fd, block, room);
    if (n > 0) buffer.append(block, static_cast<std::size_t>(n));
    return n > 0 || (n < 0 && (errno == EAGAIN || errno == EINTR));
}

bool writeFrom(int fd, std::string& buffer) {
    // MSG_NOSIGNAL turns a peer that has closed into an error here instead of a SIGPIPE for the
    // whole process. A partial send removes only what was taken; the rest waits for the next pass.
    const ssize_t n = send(fd, buffer.data(), buffer.size(), MSG_NOSIGNAL);
    if (n < 0) return errno == EAGAIN || errno == EINTR;
    buffer.erase(0, static_cast<std::size_t>(n));
    return true;
}

// Whole milliseconds, rounded down and never negative: with 0.9 ms left the result is 0, which run
// takes as the deadline reached.
int remainingMs(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

struct Address {
    int family = AF_UNIX;
    sockaddr_storage storage{};
    socklen_t length = 0;
};

// Lists the addresses to try, in order. An empty list makes connectServer fail, and the new link
// is then dropped.
std::vector<Address> resolve(const std::pair<std::string, int>& server) {
    std::vector<Address> addresses;
    if (isSocketPath(server.first)) {
        Address a;
        auto* un = reinterpret_cast<sockaddr_un*>(&a.storage);
        un->sun_family = AF_UNIX;
        // The path must fit with its closing NUL.
        if (server.first.size() >= sizeof un->sun_path) return addresses;
        std::memcpy(un->sun_path, server.first.c_str(), server.first.size() + 1);
        a.length = sizeof(sockaddr_un);
        addresses.push_back(a);
        return addresses;
    }
    // splitServer leaves the brackets on, but getaddrinfo wants the bare address: "[::1]" becomes
    // "::1".
    std::string host = server.first;
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    addrinfo hints{};
    // Without a socket type, getaddrinfo would list the same address once for each type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(server.second).c_str(), &hints, &found) != 0)
        return addresses;
    for (addrinfo* ai = found; ai != nullptr; ai = ai->ai_next) {
        Address a;
        a.family = ai->ai_family;
        a.length = ai->ai_addrlen;
        std::memcpy(&a.storage, ai->ai_addr, ai->ai_addrlen);
        addresses.push_back(a);
    }
    freeaddrinfo(found);
    return addresses;
}

// Starts the connection to the server; false when no address is left to try.
bool connectServer(Link& link, const std::vector<Address>& addresses) {
    while (link.nextAddress < addresses.size()) {
        const Address& a = addresses[link.nextAddress];
        if (link.server >= 0) close(link.server);
        link.server = socket(a.family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (link.server < 0) return false;
        // Even a connect that succeeds at once leaves `connecting` set: the socket is then
        // writable, and serve settles the outcome on the next pass. Other errors move on to the
        // next address within this loop.
        if (connect(link.server, reinterpret_cast<const sockaddr*>(&a.storage), a.length) == 0 ||
            errno == EINPROGRESS)
            return true;
        // A local server whose queue of connections is full: the same address again, later.
        if (errno == EAGAIN) {
            // The -1 makes poll skip the entry, makes run wait only kRetryMs, and makes serve call
            // connectServer again.
            close(link.server);
            link.server = -1;
            return true;
        }
        ++link.nextAddress;
    }
    return false;
}

// Serves one link after poll; false once it is over.
bool serve(Link& link, short clientEvents, short serverEvents, std::size_t& answered,
           const std::vector<Address>& addresses, std::atomic<bool>& reached) {
    if (link.connecting) {
        if (link.server < 0) return connectServer(link, addresses);
        if ((serverEvents & (POLLOUT | POLLERR | POLLHUP)) == 0) return true;
        // Writability only says that the attempt has ended; SO_ERROR says how. A refused address
        // leads on to the next one, and the link ends when none is left.
        int error = 0;
        socklen_t size = sizeof error;
        getsockopt(link.server, SOL_SOCKET, SO_ERROR, &error, &size);
        if (error != 0) {
            ++link.nextAddress;
            return connectServer(link, addresses);
        }
        link.connecting = false;
        reached = true;
        // These events told of the connect; the next poll reports data.
        serverEvents = 0;
    }
    // Once libcups has closed its end nobody is left to take an answer, so the link ends at once,
    // unsent bytes included.
    if ((clientEvents & (POLLIN | POLLHUP | POLLERR)) != 0 && !readInto(link.client, link.toServer))
        return false;
    if ((serverEvents & (POLLIN | POLLHUP | POLLERR)) != 0) {
        const std::size_t before = link.toClient.size();
        // The end of the server's stream does not end the link yet: what is still in toClient has
        // to reach libcups first, which the last line of this function checks.
        if (!readInto(link.server, link.toClient)) link.serverDone = true;
        answered += link.toClient.size() - before;
    }
    // Tried without waiting for POLLOUT: the sockets do not block, and EAGAIN merely leaves the
    // bytes in the buffer.
    if (!link.toServer.empty() && !link.connecting && !writeFrom(link.server, link.toServer))
        return false;
    if (!link.toClient.empty() && !writeFrom(link.client, link.toClient)) return false;
    return !(link.serverDone && link.toClient.empty());
}

// Creates a new folder only this user can enter. XDG_RUNTIME_DIR is used only if it is an absolute
// path to a directory the user owns, otherwise /tmp. Empty when the folder cannot be made.
std::string privateFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat st {};
    std::string base = runtime != nullptr && *runtime == '/' && stat(runtime, &st) == 0 &&
                               S_ISDIR(st.st_mode) && st.st_uid == getuid()
                           ? runtime
                           : "/tmp";
    std::string pattern = base + "/" + std::string(kFolderPrefix) + "XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}

}  // namespace

// "print:8631" gives "print" and 8631, "[::1]:631" gives "[::1]" and 631, and "::1" stays whole
// with the default port. So does a name whose port is missing, not all digits or outside 1 to
// 65535.
std::pair<std::string, int> splitServer(const std::string& named, int defaultPort) {
    if (named.empty() || isSocketPath(named)) return {named, defaultPort};
    // "host:port" or "[v6 address]:port"; a bare IPv6 address has more than one colon.
    const std::size_t colon = named.rfind(':');
    if (colon == std::string::npos || colon + 1 >= named.size()) return {named, defaultPort};
    const bool single = named.find(':') == colon;
    const bool bracketed = colon > 0 && named[colon - 1] == ']';
    if (!(single || bracketed) ||
        named.find_first_not_of("0123456789", colon + 1) != std::string::npos)
        return {named, defaultPort};
    const long port = std::strtol(named.c_str() + colon + 1, nullptr, 10);
    if (port <= 0 || port > 65535) return {named, defaultPort};
    return {named.substr(0, colon), static_cast<int>(port)};
}

// True only for a Unix socket whose listener belongs to this very process and whose path has the
// relay's form. A child after fork has another process id, so a connection inherited from its
// parent does not count; nor does a relay reached over loopback TCP.
bool servedByRelay(int fd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.pid != getpid())
        return false;
    sockaddr_un address{};
    socklen_t length = sizeof address;
    // A length that ends before sun_path belongs to a socket without a name.
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        address.sun_family != AF_UNIX || length <= offsetof(sockaddr_un, sun_path))
        return false;
    const std::string_view path(
        address.sun_path, ::strnlen(address.sun_path, length - offsetof(sockaddr_un, sun_path)));
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos || path.substr(slash + 1) != kSocketName) return false;
    const std::string_view folder = path.substr(0, slash);
    // For "/tmp/pagino-Ab12Cd/cups" the folder's last part is "pagino-Ab12Cd". Without a further
    // slash, rfind's npos plus 1 is 0, and the whole text is compared.
    return folder.substr(folder.rfind('/') + 1).starts_with(kFolderPrefix);
}

std::pair<std::string, int> serverNow() {
    // libcups reads CUPS_SERVER once per thread; the variable as it is now counts.
    const char* named = std::getenv("CUPS_SERVER");
    return named != nullptr && *named != '\0' ? splitServer(named, ippPort())
                                              : std::pair{std::string(cupsServer()), ippPort()};
}

// The server is read on the constructing thread, which must not itself have been pointed at a
// relay by serveThisThread, or the relay could end up connecting to a relay. Without a listener,
// run only waits for the call.
CupsRelay::CupsRelay() : upstream_(serverNow()) {
    if (isSocketPath(upstream_.first)) {
        // A socket in a folder of our own: the server trusts a local socket's peer, and
        // nobody else may reach it through us.
        folder_ = privateFolder();
        if (folder_.empty()) return;
        address_ = folder_ + "/" + std::string(kSocketName);
        sockaddr_un un{};
        un.sun_family = AF_UNIX;
        if (address_.size() >= sizeof un.sun_path) return;
        std::memcpy(un.sun_path, address_.c_str(), address_.size() + 1);
        listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (listener_ >= 0 && (bind(listener_, reinterpret_cast<sockaddr*>(&un), sizeof un) != 0 ||
                               listen(listener_, 16) != 0)) {
            close(listener_);
            listener_ = -1;
        }
    } else {
        // A server on the network checks the host name a request names, and takes an address.
        sockaddr_in in{};
        // The port stays 0, so bind picks a free one, and getsockname reads it back for address_.
        in.sin_family = AF_INET;
        in.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof in;
        listener_ = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (listener_ >= 0 &&
            (bind(listener_, reinterpret_cast<sockaddr*>(&in), sizeof in) != 0 ||
             listen(listener_, 16) != 0 ||
             getsockname(listener_, reinterpret_cast<sockaddr*>(&in), &length) != 0)) {
            close(listener_);
            listener_ = -1;
        }
        address_ = "127.0.0.1:" + std::to_string(ntohs(in.sin_port));
    }
}

CupsRelay::~CupsRelay() {
    links_.clear();
    if (listener_ >= 0) close(listener_);
    if (!folder_.empty()) {
        // The socket file goes first, because rmdir removes only an empty folder.
        unlink(address_.c_str());
        rmdir(folder_.c_str());
    }
}

// cupsSetServer acts on the calling thread alone, so this must run on the thread that makes the
// call, not on the one that serves the relay.
void CupsRelay::serveThisThread() const {
    cupsSetServer(address_.c_str());
}

void CupsRelay::beginCall() {
    // Must come before the call's thread starts work: dropping a stale link closes libcups's end
    // too, so that the session finds its kept connection unusable and opens a new one.
    links_.remove_if([](const Link& link) { return !link.idleAndSound(); });
    // A surviving link is already connected and will not pass through the connect step in serve
    // that sets this.
    reached_ = !links_.empty();
}

// links_ has no lock, so this must not overlap with run; the kept thread holds gKept while calling
// it.
void CupsRelay::dropConnections() {
    links_.clear();
}

namespace {

// Waits for `done` alone: without a relay the call keeps its own time.
void waitFor(int done) {
    pollfd fd{done, POLLIN, 0};
    while (poll(&fd, 1, -1) < 0 && errno == EINTR) {
    }
}

}  // namespace

// Returns only when `done` is readable, even past the deadline, and leaves the byte in the pipe
// for the caller to consume.
void CupsRelay::run(int done, Clock::time_point deadline) {
    if (listener_ < 0) return waitFor(done);
    // Resolved when a new connection needs it; a kept one is established already.
    std::optional<std::vector<Address>> addresses;
    const std::vector<Address> none;
    std::size_t answered = 0;
    bool passing = true;
    std::vector<pollfd> fds;
    for (;;) {
        if (passing && (remainingMs(deadline) == 0 || answered >= kLargestAnswers)) {
            // Every connection closed: each wait of libcups ends now, and a reconnection is
            // closed as soon as it arrives.
            passing = false;
            links_.clear();
        }
        // Entry 0 is `done`, entry 1 the listener, then two entries for each link, client before
        // server, in the order of links_.
        fds.assign({{done, POLLIN, 0}, {listener_, POLLIN, 0}});
        bool retrying = false;
        for (const Link& link : links_) {
            // A full buffer stops the reading, so the sender is held back until the other end has
            // taken some of it.
            short client = link.toServer.size() < kBlock ? POLLIN : 0;
            if (!link.toClient.empty()) client |= POLLOUT;
            short server = 0;
            if (link.connecting)
                server = POLLOUT;
            else if (link.toClient.size() < kBlock && !link.serverDone)
                server = POLLIN;
            if (!link.connecting && !link.toServer.empty()) server |= POLLOUT;
            retrying = retrying || link.server < 0;
            fds.push_back({link.client, client, 0});
            fds.push_back({link.server, server, 0});
        }
        // With 2,000 ms left this waits 100 ms, or 10 ms while a link is to be retried; with 5 ms
        // left, 5 ms. After the cut only `done` or a new connection matters, so the wait has no
        // limit.
        const int wait = passing ? std::min(remainingMs(deadline), retrying ? kRetryMs : 100) : -1;
        // After EINTR the entries still carry no events, so the pass below is harmless.
        if (poll(fds.data(), fds.size(), wait) < 0 && errno != EINTR) {
            links_.clear();
            return waitFor(done);
        }
        if (fds[0].revents != 0) break;
        std::size_t at = 2;
        for (auto it = links_.begin(); it != links_.end(); at += 2) {
            const bool alive = serve(*it, fds[at].revents, fds[at + 1].revents, answered,
                                     addresses ? *addresses : none, reached_);
            // `at` advances by two even when a link is erased, which keeps it in step with the
            // entries. New links are appended only after this loop, since they have no entries
            // yet.
            it = alive ? std::next(it) : links_.erase(it);
        }
        if ((fds[1].revents & POLLIN) != 0) {
            const int client = accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (client >= 0 && !passing) {
                close(client);
            } else if (client >= 0) {
                if (!addresses) addresses = resolve(upstream_);
                // The link is in the list before it connects, so it already owns the client
                // socket, and pop_back closes that when no address can be tried.
                Link& link = links_.emplace_back();
                link.client = client;
                if (!connectServer(link, *addresses)) links_.pop_back();
            }
        }
    }
    links_.remove_if([](const Link& link) { return !link.idleAndSound(); });
}

}  // namespace platform
