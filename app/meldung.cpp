#include "app/meldung.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>

#include "app/bildknopf.h"
#include "common/qt/twips.h"
#include "common/qt/ui_text.h"
#include "env/qt/platzierung.h"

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
    connect(befOk_, &QPushButton::clicked, this, &QDialog::accept);
}

// A text longer than the label wraps; when it still needs more room the window grows
// (wider only for a word longer than a line), never beyond the screen. What does not fit
// then is scrolled, so that the whole text can be read.
void MeldungsFenster::PlatzFuerText() {
    const QFontMetrics masse(BezEingabe->font());
    const QScreen* schirm = screen() ? screen() : QGuiApplication::primaryScreen();
    const int hoechstWeite = schirm ? schirm->availableGeometry().width() - 40 : 1200;
    const int hoechstHoehe = schirm ? schirm->availableGeometry().height() - 80 : 900;
    const int rand = grundGroesse_.width() - grundLabel_.width();
    const int flags = Qt::AlignCenter | Qt::TextWordWrap;

    int weite = grundLabel_.width();
    QRect bedarf = masse.boundingRect(QRect(0, 0, weite, 100000), flags, BezEingabe->text());
    if (bedarf.width() > weite) weite = std::min(bedarf.width() + 8, hoechstWeite - rand);
    bedarf = masse.boundingRect(QRect(0, 0, weite, 100000), flags, BezEingabe->text());
    const int platz = hoechstHoehe - grundGroesse_.height();
    const bool rollen = bedarf.height() + 6 > platz || bedarf.width() > weite;
    const int hoehe = std::max(grundLabel_.height(), std::min(bedarf.height() + 6, platz));
    const int mehrHoehe = hoehe - grundLabel_.height();
    const int mehrWeite = weite - grundLabel_.width();

    setFixedSize(grundGroesse_ + QSize(mehrWeite, mehrHoehe));
    Rollbar(rollen, grundLabel_.adjusted(0, 0, mehrWeite, mehrHoehe), bedarf.size());
    befOk_->setGeometry(grundKnopf_.translated(mehrWeite / 2, mehrHoehe));
}

void MeldungsFenster::Rollbar(bool rollen, const QRect& lage, const QSize& textGroesse) {
    if (!rollen) {
        if (rolle_ && rolle_->widget() == BezEingabe) {
            rolle_->takeWidget();
            BezEingabe->setParent(this);
            BezEingabe->show();
        }
        if (rolle_) rolle_->hide();
        BezEingabe->setGeometry(lage);
        return;
    }
    if (!rolle_) {
        rolle_ = new QScrollArea(this);
        rolle_->setObjectName(QStringLiteral("BezEingabeRolle"));
        rolle_->setFrameShape(QFrame::NoFrame);
        rolle_->setWidgetResizable(false);
        rolle_->setFocusPolicy(Qt::StrongFocus);
    }
    rolle_->setGeometry(lage);
    rolle_->setBackgroundRole(BezEingabe->backgroundRole());
    rolle_->viewport()->setPalette(BezEingabe->palette());
    if (rolle_->widget() != BezEingabe) rolle_->setWidget(BezEingabe);
    rolle_->show();
    // The bars take room from the text: size the label for what is left of the view.
    const int leiste = rolle_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int sichtWeite = lage.width() - leiste;
    const int weite = std::max(sichtWeite, textGroesse.width() + 8);
    const int hoehe = std::max(lage.height() - leiste, BezEingabe->heightForWidth(weite) + 6);
    BezEingabe->resize(weite, hoehe);
    BezEingabe->show();
}

void MeldungsFenster::Zentrieren() {
    env::UeberFensterZentrieren(this, hauptfenster_);
}

void MeldungsFenster::showEvent(QShowEvent* ereignis) {
    PlatzFuerText();
    Zentrieren();
    QDialog::showEvent(ereignis);
    befOk_->setFocus();
}

}  // namespace app
