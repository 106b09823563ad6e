#include "platform/printer/broadcast.h"

#include <dbus/dbus.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "platform/cp1252.h"

namespace platform {

namespace {

// Only a bus that is already there: never let libdbus start a daemon of its own.
bool sessionBusAvailable() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address != nullptr && *address != '\0') return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime == '\0') return false;
    struct stat st {};
    const std::string socket = std::string(runtime) + "/bus";
    return stat(socket.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

bool appendMessage(DBusConnection* bus, const PostedMessage& posted) {
    DBusMessage* signal =
        dbus_message_new_signal(kBroadcastPath, kBroadcastInterface, kBroadcastMember);
    if (signal == nullptr) return false;
    const std::string raw = posted.lParamText != nullptr ? posted.lParamText : "";
    // D-Bus strings must be UTF-8; the bytes travel beside them unchanged.
    const std::string utf8 = cp1252::toUtf8(raw);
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

}  // namespace

bool PostMessages(uint16_t window, const PostedMessage* messages, int count) {
    if (window != HWND_BROADCAST) return false;
    if (count <= 0 || !sessionBusAvailable()) return true;

    DBusError error;
    dbus_error_init(&error);
    DBusConnection* bus = dbus_bus_get_private(DBUS_BUS_SESSION, &error);
    dbus_error_free(&error);
    if (bus == nullptr) return true;
    // A bus that goes away must never end the application that called us.
    dbus_connection_set_exit_on_disconnect(bus, FALSE);
    for (int i = 0; i < count; ++i) appendMessage(bus, messages[i]);
    dbus_connection_flush(bus);
    dbus_connection_close(bus);
    dbus_connection_unref(bus);
    return true;
}

bool PostMessage(uint16_t window, uint16_t message, uint16_t wParam, const char* lParamText) {
    const PostedMessage posted{message, wParam, lParamText};
    return PostMessages(window, &posted, 1);
}

}  // namespace platform
