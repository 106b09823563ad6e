// Print servers that misbehave, for tests and benchmarks of callers that must not hang:
//   FreezingProxy  passes everything on to a private cupsd and freezes it (SIGSTOP) at the
//                  moment its n-th request arrives, before the server has seen a byte of it;
//   BadServer      a socket that answers every request with a valid beginning and then
//                  either trickles one byte every 50 ms or sends attributes without end,
//                  or that gives a whole valid answer (printer "Laser"), but slowly: done after 2.8
//                  s.
// Both run on a thread of their own and stop (and thaw the server) when destroyed.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

inline int listenOn(const std::filesystem::path& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    std::filesystem::remove(path);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(fd, 64) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

inline int connectTo(const std::filesystem::path& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// A thread that serves a listening socket until the object goes.
class SocketThread {
  public:
    SocketThread() { (void)!pipe(stop_); }
    virtual ~SocketThread() { finish(); }

  protected:
    void begin(const std::filesystem::path& path) {
        listener_ = listenOn(path);
        thread_ = std::thread([this] { loop(); });
    }
    void finish() {
        if (thread_.joinable()) {
            (void)!write(stop_[1], "x", 1);
            thread_.join();
        }
        for (int fd : {stop_[0], stop_[1], listener_})
            if (fd >= 0) close(fd);
        stop_[0] = stop_[1] = listener_ = -1;
    }
    // Called for each accepted connection; `stopped` polls whether to give up.
    virtual void serve(int client) = 0;
    bool stopped() const {
        pollfd p{stop_[0], POLLIN, 0};
        return poll(&p, 1, 0) > 0;
    }
    int stopFd() const { return stop_[0]; }

  private:
    void loop() {
        std::vector<std::thread> workers;
        for (;;) {
            pollfd fds[] = {{stop_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
            if (poll(fds, 2, -1) < 0 || fds[0].revents != 0) break;
            const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0)
                workers.emplace_back([this, client] {
                    serve(client);
                    close(client);
                });
        }
        for (std::thread& w : workers) w.join();
    }

    int stop_[2] = {-1, -1};
    int listener_ = -1;
    std::thread thread_;
};

class FreezingProxy : public SocketThread {
  public:
    // Freezes `server` when request number `freezeAt` (counted from 1 over all connections)
    // arrives; 0 never freezes.
    FreezingProxy(const std::filesystem::path& path, std::filesystem::path upstream, pid_t server,
                  int freezeAt)
        : upstream_(std::move(upstream)), server_(server), freezeAt_(freezeAt) {
        begin(path);
    }
    ~FreezingProxy() override {
        finish();
        kill(server_, SIGCONT);
    }
    int requests() const { return requests_; }
    bool froze() const { return froze_; }

  private:
    void serve(int client) override {
        const int upstream = connectTo(upstream_);
        if (upstream < 0) return;
        char buffer[65536];
        for (;;) {
            pollfd fds[] = {{stopFd(), POLLIN, 0}, {client, POLLIN, 0}, {upstream, POLLIN, 0}};
            if (poll(fds, 3, -1) < 0 || fds[0].revents != 0) break;
            if (fds[1].revents != 0) {
                const ssize_t n = read(client, buffer, sizeof buffer);
                if (n <= 0) break;
                countRequests(std::string_view(buffer, static_cast<std::size_t>(n)));
                if (!sendAll(upstream, buffer, n)) break;
            }
            if (fds[2].revents != 0) {
                const ssize_t n = read(upstream, buffer, sizeof buffer);
                if (n <= 0 || !sendAll(client, buffer, n)) break;
            }
        }
        close(upstream);
    }
    void countRequests(std::string_view bytes) {
        for (const char* method : {"POST /", "GET /"})
            for (std::size_t at = bytes.find(method); at != std::string_view::npos;
                 at = bytes.find(method, at + 1))
                if (++requests_ == freezeAt_) {
                    froze_ = true;
                    kill(server_, SIGSTOP);
                }
    }
    static bool sendAll(int fd, const char* data, ssize_t n) {
        while (n > 0) {
            const ssize_t sent = send(fd, data, static_cast<std::size_t>(n), MSG_NOSIGNAL);
            if (sent <= 0) return false;
            data += sent;
            n -= sent;
        }
        return true;
    }

    std::filesystem::path upstream_;
    pid_t server_;
    int freezeAt_;
    std::atomic<int> requests_{0};
    std::atomic<bool> froze_{false};
};

class BadServer : public SocketThread {
  public:
    enum class Kind { Trickle, Endless, Late };
    BadServer(const std::filesystem::path& path, Kind kind) : kind_(kind) { begin(path); }
    ~BadServer() override { finish(); }

  private:
    void serve(int client) override {
        // The request is read as it comes; the answer starts at its first byte.
        char buffer[65536];
        pollfd in{client, POLLIN, 0};
        if (poll(&in, 1, 2000) <= 0 || read(client, buffer, sizeof buffer) <= 0) return;
        if (kind_ == Kind::Late) return answerLate(client);
        const std::string head =
            "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\n"
            "Transfer-Encoding: chunked\r\n\r\n";
        if (!sendChunk(client, head, false)) return;
        // IPP 2.0, successful-ok, request 1, operation attributes, then one printer-name
        // value after the other.
        std::string ipp("\x02\x00\x00\x00\x00\x00\x00\x01\x01", 9);
        if (!sendChunk(client, ipp, true)) return;
        std::string value("\x42\x00\x0cprinter-name\x00\x05Laser", 22);
        std::string more("\x42\x00\x00\x00\x05Laser", 10);
        std::string block = value;
        while (block.size() < 60000) block += more;
        while (!stopped()) {
            if (kind_ == Kind::Endless) {
                if (!sendChunk(client, block, true)) return;
                block = more + more;
                while (block.size() < 60000) block += more;
                continue;
            }
            for (char c : more) {
                if (stopped() || !sendChunk(client, std::string(1, c), true)) return;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        }
    }
    // One byte after the other, never idle long enough for a client's own idle timeout,
    // the last one 2.8 s after the first.
    void answerLate(int client) {
        const std::string ipp(
            "\x02\x00\x00\x00\x00\x00\x00\x01\x04"
            "\x42\x00\x0cprinter-name\x00\x05Laser\x03",
            32);
        const std::string answer =
            "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\n"
            "Content-Length: " +
            std::to_string(ipp.size()) + "\r\n\r\n" + ipp;
        const auto pause = std::chrono::milliseconds(2800) / answer.size();
        for (char c : answer) {
            if (stopped() || !sendChunk(client, std::string(1, c), false)) return;
            std::this_thread::sleep_for(pause);
        }
    }
    static bool sendChunk(int fd, const std::string& data, bool chunked) {
        std::string out = data;
        if (chunked) {
            char size[16];
            std::snprintf(size, sizeof size, "%zx\r\n", data.size());
            out = size + data + "\r\n";
        }
        std::size_t done = 0;
        while (done < out.size()) {
            pollfd p{fd, POLLOUT, 0};
            if (poll(&p, 1, 100) <= 0) return false;
            const ssize_t n = send(fd, out.data() + done, out.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

    Kind kind_;
};

}  // namespace testing_support
