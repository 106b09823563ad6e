#include "app/meldung.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "app/bildknopf.h"
#include "app/unterschiedanzeige.h"
#include "common/qt/twips.h"
#include "common/qt/ui_text.h"

namespace app {
namespace {

struct Vorlage {
    const char* name;
    const char* titel;
    QSize groesse;
    const char* label;
    const char* text;
    QRect labelLage;
    QRect knopfLage;
    const char* bild;
};

const Vorlage& VorlageFuer(MeldungsFenster::Art art) {
    static const Vorlage vorlagen[] = {
        {"InfoText",
         "Diesen Text gut merken!",
         {7245, 2385},
         "BezEingabe",
         "Bezeichnung1",
         {120, 360, 6975, 1095},
         {3000, 1440, 1095, 735},
         ":/pictures/ok_merken.svg"},
        {"InfoRichtig",
         "Memorato",
         {4230, 2235},
         "Bezeichnung1",
         "Sehr gut, das ist richtig.",
         {120, 240, 3975, 855},
         {1560, 1200, 1095, 855},
         ":/pictures/ok_richtig.svg"},
        {"InfoFalsch",
         "Memorato",
         {4230, 2235},
         "Bezeichnung1",
         "Oh nein, das ist leider falsch.",
         {120, 240, 3975, 975},
         {1560, 1200, 1095, 855},
         ":/pictures/ok_falsch.svg"},
    };
    return vorlagen[static_cast<int>(art)];
}

QRect Px(const QRect& twips) {
    return common::PxRect(twips.x(), twips.y(), twips.width(), twips.height());
}

// The two sides of the difference, left and right of the OK button, below the message.
const QRect kEingabeFeld{60, 1215, 1440, 990};
const QRect kRichtigFeld{2730, 1215, 1440, 990};

}  // namespace

MeldungsFenster::MeldungsFenster(Art art, QWidget* hauptfenster)
    : QDialog(hauptfenster, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      BezEingabe(new QLabel(this)),
      art_(art),
      hauptfenster_(hauptfenster) {
    Aufbauen();
}

void MeldungsFenster::Aufbauen() {
    const Vorlage& v = VorlageFuer(art_);
    setObjectName(QString::fromLatin1(v.name));
    setWindowTitle(common::ZuQt(v.titel));
    setModal(true);
    setAutoFillBackground(true);
    QPalette grau = palette();
    grau.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(grau);

    grundGroesse_ = QSize(common::Px(v.groesse.width()), common::Px(v.groesse.height()));
    grundLabel_ = Px(v.labelLage);
    grundKnopf_ = Px(v.knopfLage);
    setFixedSize(grundGroesse_);

    BezEingabe->setObjectName(QString::fromLatin1(v.label));
    // A question such as "a<b und b>c" is shown as written, never as markup.
    BezEingabe->setTextFormat(Qt::PlainText);
    BezEingabe->setText(common::ZuQt(v.text));
    BezEingabe->setGeometry(grundLabel_);
    BezEingabe->setAlignment(Qt::AlignCenter);
    BezEingabe->setWordWrap(true);
    // The memorise label shows the answer box's background as well as its font.
    BezEingabe->setAutoFillBackground(art_ == Art::InfoText);
    if (art_ != Art::InfoText) {
        QFont schrift(QStringLiteral("MS Sans Serif"));
        schrift.setPointSizeF(18);
        BezEingabe->setFont(schrift);
    }

    befOk_ = Bildknopf(this, "BefOk", "", VorlageFuer(art_).bild, v.knopfLage);
    befOk_->setDefault(true);
    befOk_->setAutoDefault(true);
    befOk_->setAccessibleName(QStringLiteral("OK"));
    connect(befOk_, &QPushButton::clicked, this, &QDialog::accept);

    if (art_ == Art::InfoFalsch) {
        eingabeFeld_ = UnterschiedFeld(this, "Eingegeben", "Ihre Eingabe");
        richtigFeld_ = UnterschiedFeld(this, "Richtig", "Richtiger Text");
        eingabeFeld_->hide();
        richtigFeld_->hide();
    }
}

void MeldungsFenster::UnterschiedZeigen(const Unterschied& u) {
    if (!eingabeFeld_) return;
    UnterschiedFuellen(eingabeFeld_, "Eingabe:", u.eingabe, u.luecken);
    UnterschiedFuellen(richtigFeld_, "Richtig:", u.richtig);
    eingabeFeld_->show();
    richtigFeld_->show();
    setAccessibleDescription(QString::fromStdString(UnterschiedText(u)));
}

void MeldungsFenster::UnterschiedLegen() {
    if (!eingabeFeld_) return;
    const QPoint verschoben = befOk_->geometry().topLeft() - grundKnopf_.topLeft();
    eingabeFeld_->setGeometry(Px(kEingabeFeld).translated(verschoben));
    richtigFeld_->setGeometry(Px(kRichtigFeld).translated(verschoben));
}

// The OK button takes the focus when the window opens; a screen reader reads the button
// with its description, so the description carries the message (and the difference).
void MeldungsFenster::Ansagen() {
    QString ansage = BezEingabe->text();
    if (!accessibleDescription().isEmpty()) ansage += QLatin1Char(' ') + accessibleDescription();
    befOk_->setAccessibleDescription(ansage);
    QAccessibleEvent alarm(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alarm);
}

// A text longer than the label wraps; when it still needs more room the window grows
// (wider only for a word longer than a line), never beyond the screen.
void MeldungsFenster::PlatzFuerText() {
    const QFontMetrics masse(BezEingabe->font());
    const QScreen* schirm = screen() ? screen() : QGuiApplication::primaryScreen();
    const int hoechstWeite = schirm ? schirm->availableGeometry().width() - 40 : 1200;
    const int hoechstHoehe = schirm ? schirm->availableGeometry().height() - 80 : 900;
    const int rand = grundGroesse_.width() - grundLabel_.width();

    int weite = grundLabel_.width();
    QRect bedarf = masse.boundingRect(QRect(0, 0, weite, 100000),
                                      Qt::AlignCenter | Qt::TextWordWrap, BezEingabe->text());
    if (bedarf.width() > weite) weite = std::min(bedarf.width() + 8, hoechstWeite - rand);
    bedarf = masse.boundingRect(QRect(0, 0, weite, 100000), Qt::AlignCenter | Qt::TextWordWrap,
                                BezEingabe->text());
    const int hoehe = std::max(
        grundLabel_.height(), std::min(bedarf.height() + 6, hoechstHoehe - grundGroesse_.height()));
    const int mehrHoehe = hoehe - grundLabel_.height();
    const int mehrWeite = weite - grundLabel_.width();

    setFixedSize(grundGroesse_ + QSize(mehrWeite, mehrHoehe));
    BezEingabe->setGeometry(grundLabel_.adjusted(0, 0, mehrWeite, mehrHoehe));
    befOk_->setGeometry(grundKnopf_.translated(mehrWeite / 2, mehrHoehe));
}

void MeldungsFenster::Zentrieren() {
    if (!hauptfenster_) return;
    const QRect haupt = hauptfenster_->frameGeometry();
    const QSize eigen = frameGeometry().size();
    move(haupt.left() + (haupt.width() - eigen.width()) / 2,
         haupt.top() + (haupt.height() - eigen.height()) / 2);
}

void MeldungsFenster::showEvent(QShowEvent* ereignis) {
    PlatzFuerText();
    UnterschiedLegen();
    Zentrieren();
    QDialog::showEvent(ereignis);
    Ansagen();
    befOk_->setFocus();
}

}  // namespace app
