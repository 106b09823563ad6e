#include "app/setup.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "app/modal.h"
#include "app/zugang.h"
#include "common/qt/schrift.h"
#include "common/qt/twips.h"
#include "common/qt/ui_text.h"
#include "windows/schrift.h"

namespace app {

Setup::Setup(QWidget* hauptfenster, QWidget* eingabe)
    : QDialog(hauptfenster, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      StrgLaenge(new QCheckBox(this)),
      StrgGrossKlein(new QCheckBox(this)),
      StrgSatzzeichen(new QCheckBox(this)),
      StrgLeerzeichen(new QCheckBox(this)),
      eingabe_(eingabe) {
    Aufbauen();
}

QCheckBox* Setup::Kaestchen(QCheckBox* kaestchen, const char* name, const char* text,
                            const QRect& twips) {
    kaestchen->setObjectName(QString::fromLatin1(name));
    kaestchen->setText(common::ZuQt(text));
    kaestchen->setGeometry(common::PxRect(twips.x(), twips.y(), twips.width(), twips.height()));
    return kaestchen;
}

void Setup::Aufbauen() {
    setObjectName(QStringLiteral("Setup"));
    setWindowTitle(QStringLiteral("Einstellungen"));
    setModal(true);
    setFixedSize(common::Px(3240), common::Px(2745));
    GrauerGrund(this);
    QFont schrift(QStringLiteral("MS Sans Serif"));
    schrift.setPointSizeF(8.25);
    setFont(schrift);

    Kaestchen(StrgLaenge, "StrgLaenge", "Ganze Sätze abfragen", {360, 480, 2775, 255});
    Kaestchen(StrgGrossKlein, "StrgGrossKlein", "Groß/Kleinschrift beachten",
              {360, 840, 2895, 255});
    Kaestchen(StrgSatzzeichen, "StrgSatzzeichen", "Satzzeichen beachten", {360, 1200, 2895, 255});
    Kaestchen(StrgLeerzeichen, "StrgLeerzeichen", "Leerzeichen beachten", {360, 1560, 2895, 255});

    befOk_ = new QPushButton(QStringLiteral("&Ok"), this);
    befOk_->setObjectName(QStringLiteral("BefOk"));
    befOk_->setGeometry(common::PxRect(1680, 2160, 1215, 375));
    befOk_->setDefault(true);
    connect(befOk_, &QPushButton::clicked, this, &QDialog::accept);

    befSchrift_ = new QPushButton(QStringLiteral("&Schrift"), this);
    befSchrift_->setObjectName(QStringLiteral("BefSchrift"));
    befSchrift_->setGeometry(common::PxRect(360, 2160, 1215, 375));
    connect(befSchrift_, &QPushButton::clicked, this, &Setup::BefSchrift_Click);

    setTabOrder(StrgLaenge, StrgGrossKlein);
    setTabOrder(StrgGrossKlein, StrgSatzzeichen);
    setTabOrder(StrgSatzzeichen, StrgLeerzeichen);
    setTabOrder(StrgLeerzeichen, befOk_);
    setTabOrder(befOk_, befSchrift_);
}

// The user's close (title bar, system menu) counts like "&Ok": the window is only hidden,
// so the ticks are read back. Closes the program itself asks for are let through.
void Setup::closeEvent(QCloseEvent* ereignis) {
    if (ereignis->spontaneous()) {
        ereignis->ignore();
        accept();
        return;
    }
    QDialog::closeEvent(ereignis);
}

// The window has no cancel button: Escape leaves it open.
void Setup::keyPressEvent(QKeyEvent* ereignis) {
    if (ereignis->matches(QKeySequence::Cancel)) {
        ereignis->accept();
        return;
    }
    QDialog::keyPressEvent(ereignis);
}

// The answer box's font and colours go into the sample of the fonts and colours window and
// come back only when the user did not cancel; the window stays loaded for the next time.
void Setup::BefSchrift_Click() {
    if (!schrift_) schrift_ = new windows::Schrift(parentWidget());
    common::SetzeSchrift(schrift_->Wahl, common::SchriftText(eingabe_), "Alles");
    ModalZeigen(*schrift_);
    if (!schrift_->Abbruch->isChecked())
        common::SetzeSchrift(eingabe_, common::SchriftText(schrift_->Wahl), "Alles");
}

}  // namespace app
