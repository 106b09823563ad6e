#include "platform/printer/broadcast.h"

#include <dbus/dbus.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/cp1252.h"
#include "platform/utf8.h"

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// The whole broadcast, connection and registration included, ends within this time: a bus
// that accepts but never answers must not hold up the caller.
constexpr auto kBroadcastBudget = std::chrono::milliseconds(500);

int remainingMs(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Sends a method call and serves the connection (authentication included) until its reply
// has come or the deadline has passed. True for a reply that is no error.
bool callWithin(DBusConnection* bus, DBusMessage* call, Clock::time_point deadline) {
    DBusPendingCall* pending = nullptr;
    if (!dbus_connection_send_with_reply(bus, call, &pending, std::max(1, remainingMs(deadline))) ||
        pending == nullptr)
        return false;
    bool answered = false;
    while (!(answered = dbus_pending_call_get_completed(pending))) {
        const int left = remainingMs(deadline);
        if (left == 0 || !dbus_connection_read_write_dispatch(bus, std::min(left, 50))) break;
    }
    if (answered) {
        DBusMessage* reply = dbus_pending_call_steal_reply(pending);
        answered =
            reply != nullptr && dbus_message_get_type(reply) == DBUS_MESSAGE_TYPE_METHOD_RETURN;
        if (reply != nullptr) dbus_message_unref(reply);
    } else {
        dbus_pending_call_cancel(pending);
    }
    dbus_pending_call_unref(pending);
    return answered;
}

bool callBus(DBusConnection* bus, const char* interface, const char* member,
             Clock::time_point deadline) {
    DBusMessage* call = dbus_message_new_method_call("org.freedesktop.DBus",
                                                     "/org/freedesktop/DBus", interface, member);
    if (call == nullptr) return false;
    const bool ok = callWithin(bus, call, deadline);
    dbus_message_unref(call);
    return ok;
}

bool localSocketTakes(const std::string& name, bool abstract) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t offset = abstract ? 1 : 0;
    if (name.size() + offset >= sizeof address.sun_path) return true;
    std::memcpy(address.sun_path + offset, name.data(), name.size());
    const socklen_t length =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + name.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return true;
    const bool full = connect(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 &&
                      (errno == EAGAIN || errno == EINPROGRESS);
    close(fd);
    return !full;
}

bool tcpSocketTakes(const char* host, const char* port, Clock::time_point deadline) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host, port, &hints, &found) != 0) return true;
    bool takes = false;
    for (addrinfo* ai = found; ai != nullptr && !takes; ai = ai->ai_next) {
        const int fd = socket(ai->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) continue;
        if (connect(fd, ai->ai_addr, ai->ai_addrlen) == 0) {
            takes = true;
        } else if (errno == EINPROGRESS) {
            pollfd p{fd, POLLOUT, 0};
            int error = 0;
            socklen_t size = sizeof error;
            takes = poll(&p, 1, remainingMs(deadline)) == 1 &&
                    getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
        }
        close(fd);
    }
    freeaddrinfo(found);
    return takes;
}

// The session bus's address, looked up anew on every call (libdbus's own lookup keeps the
// first address it found for the life of the process), and only a bus that is already
// there: never a daemon started on our behalf.
std::string sessionBusAddress() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address != nullptr && *address != '\0') return address;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime == '\0') return {};
    struct stat st {};
    const std::string socket = std::string(runtime) + "/bus";
    if (stat(socket.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) return {};
    // The path goes into an address, where some bytes must be escaped.
    char* escaped = dbus_address_escape_value(socket.c_str());
    if (escaped == nullptr) return {};
    std::string result = std::string("unix:path=") + escaped;
    dbus_free(escaped);
    return result;
}

// False for a bus socket that would hold the connect: a local socket whose queue of
// connections is full (a blocking connect waits there without end), or a TCP bus that does
// not take the connection before the deadline. libdbus connects blocking, so the socket is
// tried first without blocking; a bus that fills up in the moment between stays a risk.
bool takesConnections(const std::string& address, Clock::time_point deadline) {
    DBusAddressEntry** entries = nullptr;
    int count = 0;
    DBusError error;
    dbus_error_init(&error);
    if (!dbus_parse_address(address.c_str(), &entries, &count, &error)) {
        dbus_error_free(&error);
        return true;  // libdbus refuses it itself, at once
    }
    bool takes = true;
    if (count > 0) {
        const char* method = dbus_address_entry_get_method(entries[0]);
        const char* path = dbus_address_entry_get_value(entries[0], "path");
        const char* abstract = dbus_address_entry_get_value(entries[0], "abstract");
        const char* host = dbus_address_entry_get_value(entries[0], "host");
        const char* port = dbus_address_entry_get_value(entries[0], "port");
        if (std::strcmp(method, "unix") == 0 && (path != nullptr || abstract != nullptr))
            takes = localSocketTakes(path != nullptr ? path : abstract, abstract != nullptr);
        else if (std::strcmp(method, "tcp") == 0 && host != nullptr && port != nullptr)
            takes = tcpSocketTakes(host, port, deadline);
    }
    dbus_address_entries_free(entries);
    return takes;
}

// A private connection of our own, registered with the bus by its Hello call within the
// deadline; nullptr when there is none.
DBusConnection* openSessionBus(Clock::time_point deadline) {
    const std::string address = sessionBusAddress();
    if (address.empty() || !takesConnections(address, deadline)) return nullptr;
    DBusError error;
    dbus_error_init(&error);
    DBusConnection* bus = dbus_connection_open_private(address.c_str(), &error);
    dbus_error_free(&error);
    if (bus == nullptr) return nullptr;
    // A bus that goes away must never end the application that called us.
    dbus_connection_set_exit_on_disconnect(bus, FALSE);
    if (!callBus(bus, "org.freedesktop.DBus", "Hello", deadline)) {
        dbus_connection_close(bus);
        dbus_connection_unref(bus);
        return nullptr;
    }
    return bus;
}

bool appendMessage(DBusConnection* bus, const PostedMessage& posted) {
    DBusMessage* signal =
        dbus_message_new_signal(kBroadcastPath, kBroadcastInterface, kBroadcastMember);
    if (signal == nullptr) return false;
    // The lParam is a program text (UTF-8). The byte array beside it carries the Windows-1252
    // form a Windows receiver expects, or UTF-8 where Windows-1252 cannot hold the text.
    const std::string utf8 =
        utf8::fromSystem(posted.lParamText != nullptr ? posted.lParamText : "");
    const std::string raw = cp1252::encode(utf8).value_or(utf8);
    const char* text = utf8.c_str();
    const auto* bytes = reinterpret_cast<const unsigned char*>(raw.data());
    const int byteCount = static_cast<int>(raw.size());
    dbus_uint16_t message = posted.message;
    dbus_uint16_t wParam = posted.wParam;
    bool sent = false;
    if (dbus_validate_utf8(text, nullptr) &&
        dbus_message_append_args(signal, DBUS_TYPE_UINT16, &message, DBUS_TYPE_UINT16, &wParam,
                                 DBUS_TYPE_STRING, &text, DBUS_TYPE_ARRAY, DBUS_TYPE_BYTE, &bytes,
                                 byteCount, DBUS_TYPE_INVALID))
        sent = dbus_connection_send(bus, signal, nullptr);
    dbus_message_unref(signal);
    return sent;
}

// The bus routes a connection's messages in order, so once it has answered a call sent after
// the signals, they have gone out to every subscriber. Closing straight after a flush could
// make the bus drop them together with the connection.
void awaitDelivery(DBusConnection* bus, Clock::time_point deadline) {
    callBus(bus, "org.freedesktop.DBus.Peer", "Ping", deadline);
}

}  // namespace

bool PostMessages(uint16_t window, const PostedMessage* messages, int count) {
    if (window != HWND_BROADCAST) return false;
    if (count <= 0) return true;
    const Clock::time_point deadline = Clock::now() + kBroadcastBudget;
    DBusConnection* bus = openSessionBus(deadline);
    if (bus == nullptr) return true;
    for (int i = 0; i < count; ++i) appendMessage(bus, messages[i]);
    awaitDelivery(bus, deadline);
    dbus_connection_close(bus);
    dbus_connection_unref(bus);
    return true;
}

bool PostMessage(uint16_t window, uint16_t message, uint16_t wParam, const char* lParamText) {
    const PostedMessage posted{message, wParam, lParamText};
    return PostMessages(window, &posted, 1);
}

}  // namespace platform
