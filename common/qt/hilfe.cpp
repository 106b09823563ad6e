#include "common/qt/hilfe.h"

#include <QPointer>
#include <QRect>
#include <QScrollBar>
#include <QTextBrowser>
#include <QUrl>
#include <string>

#include "common/qt/ui_text.h"
#include "programm.h"

namespace common {
namespace {

QPointer<QTextBrowser> hilfeFenster;

// The help document has the help file's base name: memorato.hlp -> memorato.html.
QUrl HilfeDokument() {
    std::string name = programm::kHilfeDatei;
    if (const auto punkt = name.rfind('.'); punkt != std::string::npos) name.erase(punkt);
    return QUrl(QStringLiteral("qrc:/help/") + ZuQt(name) + QStringLiteral(".html"));
}

QTextBrowser* FensterAnlegen(QWidget* besitzer) {
    auto* fenster = new QTextBrowser(besitzer);
    // Its own window beside its owner, gone with it; closing it only hides it until the
    // program ends or help is quit.
    fenster->setWindowFlags(Qt::Window);
    fenster->setObjectName(QStringLiteral("Hilfe"));
    fenster->setWindowTitle(ZuQt(std::string(programm::kAnzeigeName) + " – Hilfe"));
    fenster->setOpenLinks(true);
    fenster->setOpenExternalLinks(false);
    fenster->resize(620, 540);
    return fenster;
}

}  // namespace

void HilfeInhalt(QWidget* besitzer, const std::function<void(QWidget*)>& platzieren) {
    if (!hilfeFenster) hilfeFenster = FensterAnlegen(besitzer);
    // A modal window blocks every window but its own: the help belongs to the window it was
    // last asked from, so that it can be used while that window is open.
    if (hilfeFenster->parentWidget() != besitzer) {
        const QRect lage = hilfeFenster->geometry();
        const bool gezeigt = hilfeFenster->isVisible();
        hilfeFenster->setParent(besitzer, Qt::Window);
        if (gezeigt) hilfeFenster->setGeometry(lage);
    }
    // The contents stand at the top of the document.
    hilfeFenster->setSource(HilfeDokument());
    hilfeFenster->verticalScrollBar()->setValue(0);
    if (platzieren && !hilfeFenster->isVisible()) platzieren(hilfeFenster);
    hilfeFenster->show();
    hilfeFenster->raise();
    hilfeFenster->activateWindow();
}

void HilfeBeenden() {
    if (!hilfeFenster) return;
    hilfeFenster->close();
    delete hilfeFenster.data();
}

}  // namespace common
