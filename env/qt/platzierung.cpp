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

}  // namespace env
