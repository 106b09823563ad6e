#include "app/meldung.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTextDocument>
#include <algorithm>
#include <cmath>
#include <memory>

#include "app/ansage.h"
#include "app/bildknopf.h"
#include "app/unterschiedanzeige.h"
#include "app/zugang.h"
#include "common/qt/schrift.h"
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
    GrauerGrund(this);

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
        common::FormSchriftSetzen(BezEingabe, QStringLiteral("MS Sans Serif"), 18);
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
    // Heard once, with the window: the difference in words. The field keeps the marks.
    setAccessibleDescription(QString::fromStdString(UnterschiedAnsage(u)));
    richtigFeld_->setAccessibleDescription(QString::fromStdString(UnterschiedText(u)));
}

namespace {

// Measured on a copy: the field's own document is laid out by the field, lazily, for the
// width the field has at the moment.
int TextHoehe(QTextEdit* feld, int weite) {
    const std::unique_ptr<QTextDocument> kopie(feld->document()->clone());
    kopie->setTextWidth(weite);
    return static_cast<int>(std::ceil(kopie->size().height()));
}

// Unwrapped, in the bold face of the marks: wide enough for any mix of marked characters.
int TextWeite(QTextEdit* feld) {
    QFont fett = feld->font();
    fett.setBold(true);
    return QFontMetrics(fett).horizontalAdvance(feld->toPlainText()) +
           2 * static_cast<int>(feld->document()->documentMargin());
}

}  // namespace

// Short texts keep the designed fields beside the OK button. A longer comparison puts the
// two sides under the message, one above the other, in a window that grows with the text
// up to two thirds of the screen each way; beyond that the fields scroll.
void MeldungsFenster::UnterschiedLegen() {
    if (!eingabeFeld_ || eingabeFeld_->isHidden()) return;
    const QRect links = Px(kEingabeFeld), rechts = Px(kRichtigFeld);
    // The designed fields hold a few dozen characters; a longer text is not measured there.
    const auto kurz = [](QTextEdit* feld) { return feld->document()->characterCount() < 200; };
    const bool passt = kurz(eingabeFeld_) && kurz(richtigFeld_) &&
                       TextHoehe(eingabeFeld_, links.width()) <= links.height() &&
                       TextHoehe(richtigFeld_, rechts.width()) <= rechts.height();
    if (passt) {
        const QPoint verschoben = befOk_->geometry().topLeft() - grundKnopf_.topLeft();
        eingabeFeld_->setGeometry(links.translated(verschoben));
        richtigFeld_->setGeometry(rechts.translated(verschoben));
        return;
    }
    const QScreen* schirm = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect flaeche = schirm ? schirm->availableGeometry() : QRect(0, 0, 1024, 768);
    const int hoechstWeite = flaeche.width() * 2 / 3, hoechstHoehe = flaeche.height() * 2 / 3;
    const int rand = links.x();
    const int leiste = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int weiteE = TextWeite(eingabeFeld_), weiteR = TextWeite(richtigFeld_);
    const int natuerlich = std::max(weiteE, weiteR);
    const int weite =
        std::clamp(natuerlich + 2 * rand + leiste, grundGroesse_.width(), hoechstWeite);
    const int feldWeite = weite - 2 * rand;

    const QRect label(grundLabel_.x(), grundLabel_.y(), weite - 2 * grundLabel_.x(),
                      grundLabel_.height());
    const int oben = label.bottom() + 1 + rand;
    const int unterKnopf = grundGroesse_.height() - grundKnopf_.bottom() - 1;
    const int platz = hoechstHoehe - oben - 2 * rand - grundKnopf_.height() - unterKnopf;
    // A text far taller than the room scrolls anyway: it needs no exact layout.
    const auto hoehe = [&](QTextEdit* feld, int textWeite) {
        const int zeilen = textWeite / std::max(1, feldWeite - leiste) + 1;
        const int grob = zeilen * QFontMetrics(feld->font()).lineSpacing();
        return grob > 2 * platz ? grob : TextHoehe(feld, feldWeite - leiste) + 4;
    };
    int hoeheE = hoehe(eingabeFeld_, weiteE);
    int hoeheR = hoehe(richtigFeld_, weiteR);
    if (hoeheE + hoeheR > platz) {
        const int haelfte = platz / 2;
        if (hoeheE > haelfte && hoeheR > haelfte)
            hoeheE = hoeheR = haelfte;
        else if (hoeheE > haelfte)
            hoeheE = platz - hoeheR;
        else
            hoeheR = platz - hoeheE;
    }
    eingabeFeld_->setGeometry(rand, oben, feldWeite, hoeheE);
    richtigFeld_->setGeometry(rand, oben + hoeheE + rand, feldWeite, hoeheR);
    const int knopfOben = oben + hoeheE + rand + hoeheR + rand;
    befOk_->setGeometry(
        QRect(QPoint((weite - grundKnopf_.width()) / 2, knopfOben), grundKnopf_.size()));
    BezEingabe->setGeometry(label);
    setFixedSize(weite, knopfOben + grundKnopf_.height() + unterKnopf);
}

// The OK button takes the focus when the window opens. A screen reader reads the window's
// label and its description (the difference) with it; the button adds only its name, so
// nothing is said twice.
void MeldungsFenster::Ansagen() {
    QAccessibleEvent alarm(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alarm);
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
    Rollbar(rollen, grundLabel_.adjusted(0, 0, mehrWeite, mehrHoehe));
    befOk_->setGeometry(grundKnopf_.translated(mehrWeite / 2, mehrHoehe));
}

namespace {

int LaengstesWort(const QLabel* label) {
    const QFontMetrics masse(label->font());
    int weite = 0;
    for (const QStringView wort : QStringView(label->text()).split(QLatin1Char(' ')))
        weite = std::max(weite, masse.horizontalAdvance(wort.toString()));
    return weite;
}

}  // namespace

void MeldungsFenster::Rollbar(bool rollen, const QRect& lage) {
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
    // The lines wrap to the view; only a word longer than the view makes it scroll sideways.
    const int weite = std::max(sichtWeite, LaengstesWort(BezEingabe) + 8);
    const int hoehe = std::max(lage.height() - leiste, BezEingabe->heightForWidth(weite) + 6);
    BezEingabe->resize(weite, hoehe);
    BezEingabe->show();
}

void MeldungsFenster::Zentrieren() {
    env::UeberFensterZentrieren(this, hauptfenster_);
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
