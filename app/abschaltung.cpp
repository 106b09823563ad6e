/*
 * Leads two end-of-session events to one callback: Qt's commitDataRequest calls it directly, while
 * SIGTERM only writes a byte into a socket pair whose other end a QSocketNotifier watches, so the
 * callback runs from the event loop and not inside the signal handler.
 */
#include "app/abschaltung.h"

#include <sys/socket.h>
#include <unistd.h>

#include <csignal>

#include <QGuiApplication>
#include <QSocketNotifier>

namespace app {
namespace {

int signalPaar[2] = {-1, -1};

// Only async-signal-safe work here: one byte into the pipe wakes the event loop.
void BeiSigterm(int) {
    const char b = 1;
    [[maybe_unused]] const ssize_t n = ::write(signalPaar[0], &b, 1);
}

}  // namespace

void AbschaltungEinrichten(std::function<void()> herunterfahren) {
    auto* app = qGuiApp;
    if (!app) return;
    QObject::connect(app, &QGuiApplication::commitDataRequest, app,
                     [herunterfahren](QSessionManager&) { herunterfahren(); });

    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPaar) != 0) return;
    auto* melder = new QSocketNotifier(signalPaar[1], QSocketNotifier::Read, app);
    QObject::connect(melder, &QSocketNotifier::activated, app, [herunterfahren] {
        char b;
        [[maybe_unused]] const ssize_t n = ::read(signalPaar[1], &b, 1);
        herunterfahren();
    });
    // The handler is installed last, when both descriptors are valid and the notifier is already
    // listening.
    struct sigaction aktion {};
    aktion.sa_handler = BeiSigterm;
    sigemptyset(&aktion.sa_mask);
    aktion.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &aktion, nullptr);
}

}  // namespace app
