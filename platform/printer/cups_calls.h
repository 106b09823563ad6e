// Where the library's calls run: on a thread whose libcups talks to the server through a relay
// (cups_relay.h), so that every request of a call, its drivers' among them, keeps to one
// deadline of kCupsDeadlineMs, while the caller's thread serves the relay and its own libcups
// stays untouched.
//
// One thread is kept for the calls, with its relay and the connection of the call before;
// it is ended when the library is unloaded or the process exits. libcups keeps what it read
// of the environment for the life of a thread, so the thread is replaced as soon as anything
// it read has changed (the variables libcups reads, its client.conf files, the server the
// caller's thread names). A call that finds the kept thread busy (another caller's call) gets
// a thread and a relay of its own instead, so calls of several threads run side by side as
// before; a child after fork starts a kept thread of its own, the parent's not being there.
#pragma once

#include <functional>

namespace platform {

class CupsRelay;

// Runs `call` as described above; `call` receives the relay that serves it (nullptr when none
// could be set up). False when `call` threw or could not be started.
bool runCupsCall(const std::function<void(const CupsRelay*)>& call);

}  // namespace platform
