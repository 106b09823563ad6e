// The window-manager check against a real X server: a private Xvfb, started here and ended
// by its PID, on whose root window the test plays the window manager that announces itself,
// and the one that died and left its announcement behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QGuiApplication>
#include <cstdlib>
#include <string>

#include "env/qt/fensterverwaltung.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// Xvfb on a free display number, which it writes to the pipe once it accepts clients.
class PrivatesXvfb {
  public:
    PrivatesXvfb() {
        int rohr[2];
        if (::pipe(rohr) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(rohr[0]);
            const std::string fd = std::to_string(rohr[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x600x24",
                     "-nolisten", "tcp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(rohr[1]);
        char puffer[32] = {};
        const ssize_t n = ::read(rohr[0], puffer, sizeof puffer - 1);
        ::close(rohr[0]);
        if (n > 0) anzeige_ = ":" + std::string(puffer, std::size_t(n - 1));
    }
    ~PrivatesXvfb() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    const std::string& anzeige() const { return anzeige_; }

  private:
    pid_t pid_ = -1;
    std::string anzeige_;
};

void Nennen(Display* x, Window fenster, Window genannt) {
    const Atom pruefung = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", False);
    XChangeProperty(x, fenster, pruefung, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&genannt), 1);
}

TEST(FensterWerdenGerahmt, OnlyALivingWindowManagerThatNamesItself) {
    const PrivatesXvfb xvfb;
    ASSERT_FALSE(xvfb.anzeige().empty()) << "Xvfb did not start";
    ::setenv("DISPLAY", xvfb.anzeige().c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    int argc = 1;
    char name[] = "fensterverwaltung";
    char* argv[] = {name, nullptr};
    QGuiApplication anwendung(argc, argv);
    Display* x = XOpenDisplay(xvfb.anzeige().c_str());
    ASSERT_NE(x, nullptr);
    const Window wurzel = DefaultRootWindow(x);
    const auto neuesFenster = [&] { return XCreateSimpleWindow(x, wurzel, 0, 0, 1, 1, 0, 0, 0); };

    EXPECT_FALSE(env::FensterWerdenGerahmt()) << "no window manager";

    const Window pruefer = neuesFenster();
    Nennen(x, wurzel, pruefer);
    Nennen(x, pruefer, pruefer);
    XSync(x, False);
    EXPECT_TRUE(env::FensterWerdenGerahmt()) << "a window manager that names itself";

    // The window manager dies: its window goes, the root's property stays.
    XDestroyWindow(x, pruefer);
    XSync(x, False);
    EXPECT_FALSE(env::FensterWerdenGerahmt()) << "the root names a window that is gone";

    const Window fremd = neuesFenster();
    Nennen(x, wurzel, fremd);
    XSync(x, False);
    EXPECT_FALSE(env::FensterWerdenGerahmt()) << "the named window does not name itself";

    Nennen(x, fremd, wurzel);
    XSync(x, False);
    EXPECT_FALSE(env::FensterWerdenGerahmt()) << "the named window names another";
    XCloseDisplay(x);
}

}  // namespace
