#include "env/qt/fensterverwaltung.h"

#include <qguiapplication_platform.h>
#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <cstdlib>
#include <cstring>

// Xlib's macros (None, Bool, Status, ...) clash with Qt's names: it comes last, alone here.
#include <X11/Xlib.h>
#include <xcb/xcb.h>

namespace env {

namespace {

// The window that `fenster` names in its _NET_SUPPORTING_WM_CHECK property; XCB_NONE when
// it has none, or when `fenster` does not exist (the error comes back with the reply, so no
// error handler of the program sees it).
xcb_window_t GenanntesFenster(xcb_connection_t* verbindung, xcb_window_t fenster,
                              xcb_atom_t pruefung) {
    const auto frage = xcb_get_property(verbindung, 0, fenster, pruefung, XCB_ATOM_WINDOW, 0, 1);
    xcb_generic_error_t* fehler = nullptr;
    xcb_get_property_reply_t* antwort = xcb_get_property_reply(verbindung, frage, &fehler);
    std::free(fehler);
    xcb_window_t genannt = XCB_NONE;
    if (antwort && antwort->type == XCB_ATOM_WINDOW && antwort->format == 32 &&
        xcb_get_property_value_length(antwort) == 4)
        genannt = *static_cast<const xcb_window_t*>(xcb_get_property_value(antwort));
    std::free(antwort);
    return genannt;
}

xcb_atom_t Atom(xcb_connection_t* verbindung, const char* name) {
    const auto frage =
        xcb_intern_atom(verbindung, 1, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* antwort = xcb_intern_atom_reply(verbindung, frage, nullptr);
    xcb_atom_t atom = XCB_ATOM_NONE;
    if (antwort) atom = antwort->atom;
    std::free(antwort);
    return atom;
}

// The standard window-manager check (EWMH): the root window names a window, and that
// window names itself. A window manager that died leaves the root's property behind, naming
// a window that is gone.
bool FensterverwalterLebt(xcb_connection_t* verbindung, xcb_window_t wurzel) {
    const xcb_atom_t pruefung = Atom(verbindung, "_NET_SUPPORTING_WM_CHECK");
    if (pruefung == XCB_ATOM_NONE) return false;
    const xcb_window_t genannt = GenanntesFenster(verbindung, wurzel, pruefung);
    return genannt != XCB_NONE && GenanntesFenster(verbindung, genannt, pruefung) == genannt;
}

bool Gerahmt(const QWidget* fenster) {
    return fenster->frameGeometry() != fenster->geometry();
}

// Watches the X events of one window until its frame is there, then hands over once.
class RahmenWaechter : public QObject, public QAbstractNativeEventFilter {
  public:
    RahmenWaechter(QWidget* fenster, std::function<void()> weiter, int grenzeMs)
        : QObject(fenster), fenster_(fenster), weiter_(std::move(weiter)) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        QTimer::singleShot(grenzeMs, this, [this] { Weiter(); });
    }
    ~RahmenWaechter() override {
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& typ, void* nachricht, qintptr*) override {
        if (typ != "xcb_generic_event_t" || fenster_.isNull()) return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(nachricht);
        switch (e->response_type & 0x7F) {
            case XCB_PROPERTY_NOTIFY:
            case XCB_REPARENT_NOTIFY:
            case XCB_CONFIGURE_NOTIFY:
                // Qt takes the event in after this filter; the frame is asked for after it.
                QTimer::singleShot(0, this, [this] {
                    if (!fenster_.isNull() && Gerahmt(fenster_)) Weiter();
                });
                break;
            default:
                break;
        }
        return false;
    }

  private:
    void Weiter() {
        if (!weiter_) return;
        const auto weiter = std::move(weiter_);
        weiter_ = nullptr;
        QCoreApplication::instance()->removeNativeEventFilter(this);
        deleteLater();
        weiter();
    }

    QPointer<QWidget> fenster_;
    std::function<void()> weiter_;
};

}  // namespace

void NachDemRahmen(QWidget* fenster, std::function<void()> weiter, int grenzeMs) {
    fenster->winId();
    if (!FensterWerdenGerahmt() || Gerahmt(fenster)) {
        QTimer::singleShot(0, fenster, std::move(weiter));
        return;
    }
    new RahmenWaechter(fenster, std::move(weiter), grenzeMs);
}

bool FensterWerdenGerahmt() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection() || !x11->display()) return false;
    return FensterverwalterLebt(x11->connection(), DefaultRootWindow(x11->display()));
}

}  // namespace env
