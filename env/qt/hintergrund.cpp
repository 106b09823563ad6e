#include "env/qt/hintergrund.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>
#include <QWidget>
#include <cmath>
#include <optional>

#include "common/schritte.h"
#include "env/hintergrund.h"

namespace env {
namespace {

int vorgegebeneTiefe = kEchteFarbtiefe;

constexpr double kUnbekannteFarbanzahl = 4294967295.0;  // 2^32 - 1

double Farbanzahl(const QWidget* fenster) {
    int tiefe = vorgegebeneTiefe;
    if (tiefe == kEchteFarbtiefe) tiefe = fenster->screen() ? fenster->screen()->depth() : 0;
    return tiefe > 0 ? std::ldexp(1.0, tiefe) : kUnbekannteFarbanzahl;
}

bool IstTextfeld(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractItemView*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w);
}

// Text fields and lists show their Base colour; any other control has a background of its
// own only where it fills it, with its background role (Window for labels, frames and check
// boxes, Button for push buttons). A colour the control inherits from the style or from its
// parent is the system's, not the program's, and is left alone.
std::optional<QPalette::ColorRole> Hintergrundrolle(const QWidget* w) {
    const QPalette::ColorRole rolle =
        IstTextfeld(w) ? QPalette::Base
                       : (w->autoFillBackground() ? w->backgroundRole() : QPalette::NoRole);
    if (rolle == QPalette::NoRole) return std::nullopt;
    if (!w->palette().isBrushSet(QPalette::Active, rolle)) return std::nullopt;
    return rolle;
}

// A plain colour as red + 256 green + 65536 blue; gradients, textures and translucent
// colours are none.
std::optional<long> Farbnummer(const QBrush& pinsel) {
    if (pinsel.style() != Qt::SolidPattern || pinsel.color().alpha() != 255) return std::nullopt;
    const QColor c = pinsel.color().toRgb();
    return c.red() + 256L * c.green() + 65536L * c.blue();
}

void WeissWennHellgelb(QWidget* w) {
    const auto rolle = Hintergrundrolle(w);
    if (!rolle) return;
    const auto farbe = Farbnummer(w->palette().brush(QPalette::Active, *rolle));
    if (!farbe || !IstHellgelb(*farbe)) return;
    QPalette p = w->palette();
    p.setColor(*rolle, Qt::white);
    w->setPalette(p);
}

}  // namespace

void FarbtiefeVorgeben(int bitsProPixel) {
    vorgegebeneTiefe = bitsProPixel;
}

void HintergrundWeiss() {
    HintergrundWeiss(QApplication::activeWindow());
}

void HintergrundWeiss(QWidget* fenster) {
    if (!fenster) return;
    bool noetig = false;
    common::SchritteUeberspringen({[&] { noetig = HintergrundWeissNoetig(Farbanzahl(fenster)); }});
    if (!noetig) return;
    // Controls of windows owned by this one (its dialogs) belong to those windows.
    for (QWidget* control : fenster->findChildren<QWidget*>())
        if (control->window() == fenster) WeissWennHellgelb(control);
}

}  // namespace env
