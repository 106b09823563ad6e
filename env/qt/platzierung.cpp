#include "env/qt/platzierung.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "common/qt/twips.h"
#include "env/platzierung.h"

namespace env {

// The screen is the area a window may use (without panels), so a restored window never
// lands under a panel; edges are measured from that area's top left corner.
void FensterPlatzieren(QWidget* fenster, const std::string& praefix) {
    if (!fenster) return;
    QScreen* schirm = fenster->screen() ? fenster->screen() : QGuiApplication::primaryScreen();
    if (!schirm) return;
    const QRect flaeche = schirm->availableGeometry();
    const int bw = common::Twips(flaeche.width());
    const int bh = common::Twips(flaeche.height());

    const int hoehe = common::Twips(fenster->height());
    const int weite = common::Twips(fenster->width());
    Platzierung p = PlatzierungLesen(praefix, hoehe, weite);
    // A window of fixed size cannot take a stored size nor be maximised; only its position is
    // restored.
    const bool fest = fenster->minimumSize() == fenster->maximumSize();
    p = fest ? PlatzierungPruefenFest(p, hoehe, weite, bw, bh) : PlatzierungPruefen(p, bw, bh);
    if (p.maximiert) fenster->setWindowState(fenster->windowState() | Qt::WindowMaximized);

    const Qt::WindowStates zustand = fenster->windowState();
    if (!(zustand & (Qt::WindowMinimized | Qt::WindowMaximized))) {
        fenster->resize(common::Px(p.weite), common::Px(p.hoehe));
        fenster->move(flaeche.left() + common::Px(p.links), flaeche.top() + common::Px(p.oben));
    }
    QApplication::processEvents();
}

void UeberFensterZentrieren(QWidget* fenster, const QWidget* ueber) {
    if (!fenster || !ueber) return;
    fenster->winId();  // a platform that frames at once knows the frame from here on
    const QRect haupt = ueber->frameGeometry();
    const QSize eigen = fenster->frameGeometry().size();
    if (eigen != fenster->size()) {
        fenster->move(haupt.left() + (haupt.width() - eigen.width()) / 2,
                      haupt.top() + (haupt.height() - eigen.height()) / 2);
        return;
    }
    // Not framed yet: a move places the window's inside, and the frame the window manager
    // adds will be like the owner's.
    const QRect innen = ueber->geometry();
    const int links = innen.left() - haupt.left(), oben = innen.top() - haupt.top();
    const QSize gerahmt =
        eigen + QSize(haupt.width() - innen.width(), haupt.height() - innen.height());
    fenster->move(haupt.left() + (haupt.width() - gerahmt.width()) / 2 + links,
                  haupt.top() + (haupt.height() - gerahmt.height()) / 2 + oben);
}

}  // namespace env
