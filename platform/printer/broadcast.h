// PostMessage to every top-level window, in the form applications on this platform can
// receive: a signal on the D-Bus session bus.
#pragma once

#include <cstdint>

namespace platform {

constexpr uint16_t HWND_BROADCAST = 0xFFFF;
constexpr uint16_t WM_WININICHANGE = 0x001A;
constexpr uint16_t WM_DEVMODECHANGE = 0x001B;

// The signal: object path, interface and member; arguments: uint16 message, uint16 wParam,
// string lParam (the text as UTF-8) and array of bytes lParam (the text's Windows-1252
// bytes, or UTF-8 where Windows-1252 cannot hold it; no closing NUL).
constexpr const char* kBroadcastPath = "/org/ranova/Broadcast";
constexpr const char* kBroadcastInterface = "org.ranova.Broadcast";
constexpr const char* kBroadcastMember = "Message";

// Sends one signal per message, in the order given, over a private connection to the
// session bus that is closed before the call returns; the whole call, connection included,
// takes at most half a second even when the bus never answers. Only HWND_BROADCAST is served.
// Without a session bus nothing is sent, and that is no failure: no window could have received it.
// Returns false only for a window other than HWND_BROADCAST.
struct PostedMessage {
    uint16_t message;
    uint16_t wParam;
    const char* lParamText;
};
bool PostMessages(uint16_t window, const PostedMessage* messages, int count);
bool PostMessage(uint16_t window, uint16_t message, uint16_t wParam, const char* lParamText);

}  // namespace platform
