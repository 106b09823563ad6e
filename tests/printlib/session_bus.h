// A private D-Bus session bus for one test, and a subscriber to the library's broadcasts.
#pragma once

#include <dbus/dbus.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

extern char** environ;

namespace pagino_test {

// dbus-daemon --session, started with an argument list; its address comes through a pipe.
class SessionBus {
  public:
    // Blocks until the daemon has written its address line or closed the pipe. If the pipe or the
    // start fails, the address stays empty and, with pid_ at -1, the destructor has nothing to
    // stop.
    SessionBus() {
        int fds[2];
        if (pipe(fds) != 0) return;
        const std::string addressFd = "--print-address=" + std::to_string(fds[1]);
        // With --nofork the spawned process is the daemon itself, so pid_ is the right process to
        // signal and wait for. The write end of the pipe is inherited under the same number that
        // the argument names.
        char* argv[] = {const_cast<char*>("dbus-daemon"), const_cast<char*>("--session"),
                        const_cast<char*>("--nofork"), const_cast<char*>(addressFd.c_str()),
                        nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        if (posix_spawnp(&pid_, "dbus-daemon", &actions, nullptr, argv, environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        // The parent must give up its own write end before reading. Otherwise a daemon that dies
        // without printing an address would never cause end of file, and the read loop would hang.
        close(fds[1]);
        char c;
        while (pid_ > 0 && read(fds[0], &c, 1) == 1 && c != '\n') address_ += c;
        close(fds[0]);
    }
    ~SessionBus() {
        if (pid_ > 0) {
            // The wait after SIGTERM reaps the child, so no zombie remains and the bus is gone
            // when the destructor returns.
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    SessionBus(const SessionBus&) = delete;
    SessionBus& operator=(const SessionBus&) = delete;

    const std::string& address() const { return address_; }

  private:
    pid_t pid_ = -1;
    std::string address_;
};

struct Broadcast {
    uint16_t message = 0;
    uint16_t wParam = 0;
    std::string text;   // as UTF-8
    std::string bytes;  // as Windows-1252
};

// Listens for the broadcasts; a marker signal of its own tells where the calls' end.
class Subscriber {
  public:
    explicit Subscriber(const std::string& address) {
        DBusError error;
        dbus_error_init(&error);
        // A private connection may be closed by its owner, whereas libdbus forbids closing a
        // shared one. It is not registered automatically, hence the explicit dbus_bus_register.
        bus_ = dbus_connection_open_private(address.c_str(), &error);
        if (bus_ != nullptr && !dbus_bus_register(bus_, &error)) {
            dbus_connection_close(bus_);
            dbus_connection_unref(bus_);
            bus_ = nullptr;
        }
        if (bus_ != nullptr) {
            // The bus delivers broadcast signals only to connections with a matching rule. Passing
            // an error makes this call wait for the reply, so the subscription stands before the
            // test makes its calls.
            dbus_bus_add_match(bus_, "type='signal',interface='org.ranova.Broadcast'", &error);
            dbus_bus_add_match(bus_, "type='signal',interface='org.ranova.TestMarker'", &error);
            dbus_connection_flush(bus_);
        }
        dbus_error_free(&error);
    }
    ~Subscriber() {
        if (bus_ != nullptr) {
            dbus_connection_close(bus_);
            dbus_connection_unref(bus_);
        }
    }
    Subscriber(const Subscriber&) = delete;
    Subscriber& operator=(const Subscriber&) = delete;

    bool connected() const { return bus_ != nullptr; }

    // The broadcasts received once our own marker, sent after the calls, has come back and
    // at least `expected` broadcasts have arrived (the bus need not keep the order of
    // messages from different connections), or after 20 seconds.
    std::vector<Broadcast> receive(std::size_t expected = 0) {
        // Call this only when connected() is true, since bus_ goes to libdbus unchecked.
        std::vector<Broadcast> received;
        DBusMessage* marker = dbus_message_new_signal("/test", "org.ranova.TestMarker", "End");
        dbus_connection_send(bus_, marker, nullptr);
        dbus_message_unref(marker);
        dbus_connection_flush(bus_);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        bool end = false;
        while (std::chrono::steady_clock::now() < deadline) {
            // Waits at most 100 ms for traffic, so the deadline is checked again even on a silent
            // bus.
            dbus_connection_read_write(bus_, 100);
            while (DBusMessage* m = dbus_connection_pop_message(bus_)) {
                end = end || dbus_message_is_signal(m, "org.ranova.TestMarker", "End");
                if (dbus_message_is_signal(m, "org.ranova.Broadcast", "Message"))
                    received.push_back(decode(m));
                dbus_message_unref(m);
            }
            // Checked only after the queue is drained, so surplus broadcasts that arrived in the
            // same batch are returned too and a test can notice them.
            if (end && received.size() >= expected) break;
        }
        return received;
    }

  private:
    // A message with other argument types still yields an entry, with text and bytes empty. The
    // pointers obtained here belong to the message, so their contents are copied before the caller
    // releases it.
    static Broadcast decode(DBusMessage* m) {
        Broadcast b;
        const char* text = nullptr;
        const unsigned char* bytes = nullptr;
        int count = 0;
        DBusError error;
        dbus_error_init(&error);
        if (dbus_message_get_args(m, &error, DBUS_TYPE_UINT16, &b.message, DBUS_TYPE_UINT16,
                                  &b.wParam, DBUS_TYPE_STRING, &text, DBUS_TYPE_ARRAY,
                                  DBUS_TYPE_BYTE, &bytes, &count, DBUS_TYPE_INVALID)) {
            b.text = text;
            b.bytes.assign(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(count));
        }
        dbus_error_free(&error);
        return b;
    }

    DBusConnection* bus_ = nullptr;
};

}  // namespace pagino_test
