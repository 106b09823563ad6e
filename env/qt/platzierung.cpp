#include "env/qt/platzierung.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "common/qt/twips.h"
#include "env/platzierung.h"

namespace env {
namespace {

QMargins Abstand(const QRect& aussen, const QRect& innen) {
    return {innen.left() - aussen.left(), innen.top() - aussen.top(),
            aussen.right() - innen.right(), aussen.bottom() - innen.bottom()};
}

bool Gerahmt(const QWidget* w) {
    return w->frameGeometry() != w->geometry();
}

// The frame `fenster` has, or will get: its own once the window manager has framed it;
// before, that of `muster` (the same window manager draws both); else none is known yet.
QMargins Rahmen(QWidget* fenster, const QWidget* muster) {
    fenster->winId();  // a platform that frames at once knows the frame from here on
    if (Gerahmt(fenster)) return Abstand(fenster->frameGeometry(), fenster->geometry());
    if (muster && muster->isVisible() && Gerahmt(muster))
        return Abstand(muster->frameGeometry(), muster->geometry());
    return {};
}

QScreen* Bildschirm(const QWidget* fenster, const QWidget* ueber) {
    if (ueber && ueber->isVisible() && ueber->screen()) return ueber->screen();
    if (fenster->screen()) return fenster->screen();
    return QGuiApplication::primaryScreen();
}

// Puts the frame's top left corner at `ecke`. A window not framed yet is placed by its
// inside; the frame comes around it.
void RahmenEckeSetzen(QWidget* fenster, QPoint ecke, const QMargins& rahmen) {
    if (!Gerahmt(fenster)) ecke += QPoint(rahmen.left(), rahmen.top());
    fenster->move(ecke);
}

// Centres the frame in `ueber`, kept inside `flaeche` where that is valid.
void Mittig(QWidget* fenster, const QRect& ueber, const QMargins& rahmen, const QRect& flaeche) {
    const QSize gerahmt = fenster->size().grownBy(rahmen);
    QRect r(QPoint(ueber.left() + (ueber.width() - gerahmt.width()) / 2,
                   ueber.top() + (ueber.height() - gerahmt.height()) / 2),
            gerahmt);
    if (flaeche.isValid()) {
        if (r.right() > flaeche.right()) r.moveRight(flaeche.right());
        if (r.bottom() > flaeche.bottom()) r.moveBottom(flaeche.bottom());
        if (r.left() < flaeche.left()) r.moveLeft(flaeche.left());
        if (r.top() < flaeche.top()) r.moveTop(flaeche.top());
    }
    RahmenEckeSetzen(fenster, r.topLeft(), rahmen);
}

}  // namespace

// The screen is the area a window may use (without panels), so a restored window never
// lands under a panel; edges are measured from that area's top left corner.
bool FensterPlatzieren(QWidget* fenster, const std::string& praefix) {
    if (!fenster) return false;
    QScreen* schirm = Bildschirm(fenster, nullptr);
    if (!schirm) return false;
    const QRect flaeche = schirm->availableGeometry();
    const int bw = common::Twips(flaeche.width());
    const int bh = common::Twips(flaeche.height());

    const int hoehe = common::Twips(fenster->height());
    const int weite = common::Twips(fenster->width());
    const Platzierung gelesen = PlatzierungLesen(praefix, hoehe, weite);
    // A window of fixed size cannot take a stored size nor be maximised; only its position is
    // restored.
    const bool fest = fenster->minimumSize() == fenster->maximumSize();
    const Platzierung p = fest ? PlatzierungPruefenFest(gelesen, hoehe, weite, bw, bh)
                               : PlatzierungPruefen(gelesen, bw, bh);
    if (p.maximiert) fenster->setWindowState(fenster->windowState() | Qt::WindowMaximized);

    const Qt::WindowStates zustand = fenster->windowState();
    const bool bewegt = !(zustand & (Qt::WindowMinimized | Qt::WindowMaximized));
    if (bewegt) {
        fenster->resize(common::Px(p.weite), common::Px(p.hoehe));
        fenster->move(flaeche.left() + common::Px(p.links), flaeche.top() + common::Px(p.oben));
    }
    QApplication::processEvents();
    return bewegt && (p.links != gelesen.links || p.oben != gelesen.oben);
}

void UeberFensterZentrieren(QWidget* fenster, const QWidget* ueber, Rand rand) {
    if (!fenster) return;
    const bool ueberSichtbar = ueber && ueber->isVisible();
    QScreen* schirm = Bildschirm(fenster, ueber);
    const QRect flaeche = schirm ? schirm->availableGeometry() : QRect();
    Mittig(fenster, ueberSichtbar ? ueber->frameGeometry() : flaeche,
           Rahmen(fenster, ueberSichtbar ? ueber : nullptr),
           rand == Rand::AufDemBildschirm ? flaeche : QRect());
}

void BildschirmZentrieren(QWidget* fenster) {
    if (!fenster) return;
    QScreen* schirm = Bildschirm(fenster, nullptr);
    if (schirm) FlaecheZentrieren(fenster, schirm->availableGeometry());
}

void FlaecheZentrieren(QWidget* fenster, const QRect& flaeche) {
    if (!fenster) return;
    Mittig(fenster, flaeche, Rahmen(fenster, nullptr), QRect());
}

}  // namespace env
