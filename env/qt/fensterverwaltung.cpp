#include "env/qt/fensterverwaltung.h"

#include <QGuiApplication>
#include <qguiapplication_platform.h>

// Xlib's macros (None, Bool, Status, ...) clash with Qt's names: it comes last, alone here.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace env {

namespace {

bool WurzelNenntFensterverwalter(Display* anzeige) {
    const Atom pruefung = XInternAtom(anzeige, "_NET_SUPPORTING_WM_CHECK", True);
    if (pruefung == None) return false;
    Atom typ = None;
    int format = 0;
    unsigned long anzahl = 0, rest = 0;
    unsigned char* daten = nullptr;
    const int rc = XGetWindowProperty(anzeige, DefaultRootWindow(anzeige), pruefung, 0, 1,
                                      False, XA_WINDOW, &typ, &format, &anzahl, &rest, &daten);
    const bool da = rc == Success && typ == XA_WINDOW && anzahl == 1;
    if (daten) XFree(daten);
    return da;
}

}  // namespace

bool FensterWerdenGerahmt() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->display()) return false;
    return WurzelNenntFensterverwalter(x11->display());
}

}  // namespace env
