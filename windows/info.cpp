/*
 * Shows the program's information window: a painted title, two contact lines that act as links,
 * and a text block that grows step by step. The constructor builds the controls first; Laden then
 * fills them and sets the flags that let paintEvent draw the title and the engraved lines. Free
 * functions work out the texts, sizes and colours from plain values. Opening a link and the double
 * click for the statistics arrive through eventFilter, while Escape, the close box and reject all
 * end in accept.
 */
#include "windows/info.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "common/dateien.h"
#include "common/fehlermeldung.h"
#include "common/links.h"
#include "common/qt/schrift.h"
#include "common/qt/twips.h"
#include "common/qt/ui_text.h"
#include "common/schritte.h"
#include "common/texte.h"
#include "common/ton.h"
#include "common/zahlen.h"
#include "env/benutzer.h"
#include "env/qt/platzierung.h"
#include "platform/launch.h"
#include "platform/screen.h"
#include "platform/unicode/unicode.h"
#include "platform/utf8.h"
#include "programm.h"
#include "settings/ini.h"

namespace windows {
namespace {

using common::Px;
using common::PxRect;
using common::ZuQt;

// The trailing space belongs to the prefix, so a name that merely begins with these letters is not
// cut.
const std::string kSchoner = "SCRNSAVE ";

// The mail and web lines are links for a screen reader: named by their text, described by
// what they do, with a press action that opens them as Enter does.
class Verweis : public QAccessibleWidget {
  public:
    explicit Verweis(QLabel* label) : QAccessibleWidget(label, QAccessible::Link) {}
    QString text(QAccessible::Text art) const override {
        // The labels carry a padding space towards the middle of the window, which a screen reader
        // should not get as part of the name.
        if (art == QAccessible::Name) return static_cast<QLabel*>(widget())->text().trimmed();
        return QAccessibleWidget::text(art);
    }
    QStringList actionNames() const override { return {pressAction(), setFocusAction()}; }
    void doAction(const QString& aktion) override {
        if (aktion != pressAction()) return QAccessibleWidget::doAction(aktion);
        // Posted rather than handled here, so the action returns before the link opens. The key
        // reaches the label and from there Info::eventFilter, the same path a real Enter takes.
        QCoreApplication::postEvent(
            widget(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
    }
};

// Answers only for labels marked with the "verweis" property; nullptr leaves every other object to
// Qt's remaining factories.
QAccessibleInterface* VerweisFabrik(const QString& klasse, QObject* objekt) {
    auto* label = klasse == QLatin1String("QLabel") ? qobject_cast<QLabel*>(objekt) : nullptr;
    return label && label->property("verweis").toBool() ? new Verweis(label) : nullptr;
}

// The mouse opens on release of the left button, the keyboard already on the press. Since the
// release of a key does not count, one keystroke opens a link once.
bool Oeffnen(QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease)
        return static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    if (event->type() != QEvent::KeyPress) return false;
    const int taste = static_cast<QKeyEvent*>(event)->key();
    return taste == Qt::Key_Return || taste == Qt::Key_Enter || taste == Qt::Key_Space;
}
const std::string kInfoUeber = std::string("Info ü") + "ber ";
// Upper limit of the title's font size, in points.
constexpr double kGroessterTitel = 45.0;
constexpr int kTitelRand = 1800;  // twips the large title leaves free across the window
constexpr int kTitelBand = 1200;  // twips of the band the title is centred in
// Twips between an engraved line and the top of the label below it.
constexpr int kLinienAbstand = 100;

bool BeginntMit(const std::string& text, const std::string& anfang) {
    return text.compare(0, anfang.size(), anfang) == 0;
}

// Days since a fixed day, so that two dates differ by calendar days whatever the clock says.
long Tagnummer(const platform::LocalTime& t) {
    // The year is counted from March, so a leap day is the last day of its year and shifts no
    // later month. 29 February 2024 belongs to year 2023 and gives 739250; 1 March 2024 gives
    // 739251, one day more.
    const int y = t.month <= 2 ? t.year - 1 : t.year;
    // Integer division rounds towards zero; the 399 makes it round down for negative years, which
    // keeps `yoe` between 0 and 399.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int mp = (t.month + 9) % 12;
    // The fraction yields the days before the month, counted from March: 0 for March (mp 0), 31
    // for April (mp 1), 61 for May (mp 2).
    const int doy = (153 * mp + 2) / 5 + t.day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097L + doe;
}

// Paths come from the file system; shown as they are.
std::string AlsProgrammtext(const std::string& pfad) {
    return platform::utf8::fromSystem(pfad);
}

double Farbanzahl(const QWidget* fenster) {
    const int tiefe = fenster->screen() ? fenster->screen()->depth() : 0;
    // Two to the power of the colour depth: 8 bits give 256, 24 bits give 16777216. With no screen
    // or no known depth the large number selects the full-colour title.
    return tiefe > 0 ? std::ldexp(1.0, tiefe) : 4294967295.0;
}

}  // namespace

// For the window caption the prefix is replaced by a word, while GrosserTitel drops it: "SCRNSAVE
// X" becomes "Bildschirmschoner X" here and "X" there.
std::string InfoTitel(const std::string& titel) {
    const std::string t =
        BeginntMit(titel, kSchoner) ? "Bildschirmschoner " + titel.substr(kSchoner.size()) : titel;
    return kInfoUeber + t;
}

std::string GrosserTitel(const std::string& anzeigename) {
    return BeginntMit(anzeigename, kSchoner) ? anzeigename.substr(kSchoner.size()) : anzeigename;
}

// `textbreite` must be the width measured at `groesse`, because the size is scaled in proportion.
// With 400 pixels free and a font size of 30, a text 500 wide gets 24; one 200 wide would get 60
// and is held at 45. A text without width keeps its size.
double TitelGroesse(int fensterbreite, double textbreite, double groesse) {
    if (textbreite <= 0) return groesse;
    return std::min((fensterbreite - Px(kTitelRand)) * groesse / textbreite, kGroessterTitel);
}

// The shadow colour comes first, the title colour second; TitelBerechnen unpacks them in that
// order. Exactly 256 colours still counts as a palette display.
std::pair<QColor, QColor> TitelFarben(double farbanzahl) {
    if (farbanzahl > 256) return {QColor(160, 168, 184), QColor(24, 64, 144)};
    // Palette colours only, which such displays show without dithering.
    return {QColor(128, 128, 128), QColor(0, 0, 128)};
}

std::string OrdnerText(const std::string& ordner) {
    return common::AussenText(ordner);
}

// A build number of zero or less adds nothing, not even the dot.
std::string VersionText(const std::string& version, int buildNummer) {
    return buildNummer > 0 ? version + "." + common::Format(buildNummer, "0000") : version;
}

std::string MailAdresse(const std::string& adresse, const std::string& betreff) {
    // Only the subject is percent-encoded, so that a space or "&" in it cannot break up the
    // address: "A & B" becomes "A%20%26%20B". The mail address goes in unchanged.
    return "mailto:" + adresse + "?subject=" + QUrl::toPercentEncoding(ZuQt(betreff)).toStdString();
}

// Returns an empty text for fewer than one start, which StatistikZeigen takes as nothing to show.
// With 30 starts, 600 minutes and a first start ten days ago, the averages are 3 starts and 3600
// seconds a day.
std::string StatistikText(const std::string& starts, const std::string& ersterStart,
                          const std::string& minuten, const platform::LocalTime& heute) {
    const double n = common::Zahlwert(starts);
    if (n < 1) return {};
    const double m = common::Zahlwert(minuten);
    std::string text = "Seit dem " + ersterStart + " wurde das Programm auf diesem Rechner " +
                       common::Format(n, "#,##0") + " mal gestartet und lief dabei " +
                       common::SekundenText(m * 60) + ".";
    // Stays 0 when the first start cannot be read as a date; the text then ends without averages
    // and nothing is divided by zero.
    long d = 0;
    if (const auto erster = common::DatumLesen(ersterStart))
        d = Tagnummer(heute) - Tagnummer(*erster);
    // On the first day (or with a date ahead of today) there is no average yet.
    if (d <= 0) return text;
    return text + "~~Das entspricht durchschnittlich " + common::Format(n / d, "0.0") +
           " Starts pro Tag und " + common::SekundenText(m * 60 / d) + " pro Tag.";
}

Info::Info(QWidget* trainingsfenster)
    : QDialog(trainingsfenster, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                    Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Info"));
    setFont(common::Beschriftungsschrift());
    // Must come before Laden, since TitelBerechnen fits the title to width() once and does not
    // repeat it for another size.
    setFixedSize(Px(6600), Px(4560));
    ControlsBauen();
    Laden();
}

void Info::ControlsBauen() {
    const auto bezeichnung = [this](const char* name, QRect lage, Qt::Alignment ausrichtung) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(lage);
        l->setAlignment(ausrichtung);
        return l;
    };
    Emblem = bezeichnung("Emblem", PxRect(240, 360, 495, 495), Qt::AlignCenter);
    KontaktName = bezeichnung("KontaktName", PxRect(0, 1320, 6615, 375), Qt::AlignCenter);
    // The mail line is right-aligned and ends at 3255 twips, the web line is left-aligned and
    // starts at 3360, so the two meet around the middle whatever their lengths.
    KontaktEmail =
        bezeichnung("KontaktEmail", PxRect(0, 1800, 3255, 255), Qt::AlignRight | Qt::AlignVCenter);
    KontaktWww =
        bezeichnung("KontaktWww", PxRect(3360, 1800, 3255, 255), Qt::AlignLeft | Qt::AlignVCenter);
    KontaktHinweis = bezeichnung("KontaktHinweis", PxRect(120, 2280, 6375, 495), Qt::AlignCenter);
    SysInfo = bezeichnung("SysInfo", PxRect(0, 2880, 6615, 1695), Qt::AlignHCenter | Qt::AlignTop);
    SysInfo->setWordWrap(true);
    // The static variable installs the factory once per process, however many of these windows are
    // opened; the comma supplies a value for it.
    static const bool fabrik = (QAccessible::installFactory(VerweisFabrik), true);
    (void)fabrik;
    // Links a keyboard reaches: Tab stops on them, Enter or Space opens them; underlined,
    // and framed while focused.
    for (QLabel* verweis : {KontaktEmail, KontaktWww}) {
        verweis->setCursor(Qt::PointingHandCursor);
        // Tab focus only: a click opens the link without moving the focus to it, so no frame
        // appears.
        verweis->setFocusPolicy(Qt::TabFocus);
        // VerweisFabrik looks for this property; without it the label would be announced as
        // ordinary text.
        verweis->setProperty("verweis", true);
        QFont unterstrichen = verweis->font();
        unterstrichen.setUnderline(true);
        verweis->setFont(unterstrichen);
        verweis->installEventFilter(this);
    }
    KontaktEmail->setAccessibleDescription(QStringLiteral("E-Mail schreiben"));
    KontaktWww->setAccessibleDescription(QStringLiteral("Webseite öffnen"));
    // Watched only for the double click that shows the statistics.
    KontaktHinweis->installEventFilter(this);

    // The button lies within the area of SysInfo (2880 to 4575 twips down). Created after that
    // label, it is stacked above it and stays clickable.
    befAbbrechen = new QPushButton(ZuQt("Ok"), this);
    befAbbrechen->setObjectName(QStringLiteral("befAbbrechen"));
    befAbbrechen->setGeometry(PxRect(4800, 4080, 1695, 375));
    connect(befAbbrechen, &QPushButton::clicked, this, &QDialog::accept);
    // "Ok" has the focus when the window opens; Tab goes on to the mail and the web line.
    setTabOrder(befAbbrechen, KontaktEmail);
    setTabOrder(KontaktEmail, KontaktWww);
    befAbbrechen->setFocus();
}

// The order of the steps matters: the first takes over the parent's window icon, which the emblem
// step then draws, and the later ones append to the same `info`.
void Info::Laden() {
    std::string info;
    // Called after each addition, so the label already shows what has been gathered so far.
    const auto zeigeInfo = [&] { SysInfo->setText(ZuQt(common::MeldungsText(info))); };
    common::SchritteAusfuehren(
        {
            [&] {
                env::UeberFensterZentrieren(this, parentWidget(), env::Rand::AufDemBildschirm);
                if (parentWidget()) setWindowIcon(parentWidget()->windowIcon());
            },
            [&] { setWindowTitle(ZuQt(InfoTitel(programm::kAnzeigeName))); },
            [&] { Emblem->setPixmap(windowIcon().pixmap(Emblem->size())); },
            [&] { TitelBerechnen(); },
            [&] {
                KontaktName->setText(ZuQt(common::MeldungsText(kKontaktName)));
                KontaktEmail->setText(ZuQt(std::string(kKontaktEmail) + " "));
                KontaktWww->setText(ZuQt(std::string(" ") + programm::kWebBasis));
                KontaktHinweis->setText(ZuQt(common::MeldungsText(kKontaktHinweis)));
            },
            [&] {
                const std::string name = env::BenutzerName();
                info = name.empty() ? "" : "Benutzername oder Rechnerstation : " + name;
                info += "~~";
                zeigeInfo();
            },
            [&] {
                info += "Aktueller-Ordner " +
                        OrdnerText(AlsProgrammtext(std::filesystem::current_path().string())) + "~";
                zeigeInfo();
            },
            [&] {
                // This program keeps no data folder of its own: its files lie in the current
                // folder, so the line names the program's folder.
                info += "Programm-Ordner " + OrdnerText(AlsProgrammtext(common::Programmordner())) +
                        "~~";
                zeigeInfo();
            },
            [&] {
                info += VersionText(programm::kVersion, programm::kBuildNummer);
                zeigeInfo();
            },
            [&] {
                linienBereit_ = true;
                // The lines are painted, not widgets, so setting the flag shows nothing until a
                // repaint is requested.
                update();
            },
        },
        common::MitFehlermeldung("Es ist ein Fehler aufgetreten."));
}

void Info::TitelBerechnen() {
    titel_ = ZuQt(GrosserTitel(programm::kAnzeigeName));
    titelSchrift_ = QFont(QStringLiteral("Arial"));
    // A trial size: the title is measured at 30 points, and TitelGroesse scales from that
    // measurement.
    titelSchrift_.setPointSizeF(30);
    titelSchrift_.setPointSizeF(TitelGroesse(width(),
                                             QFontMetricsF(titelSchrift_).horizontalAdvance(titel_),
                                             titelSchrift_.pointSizeF()));
    // Measured again, because centring needs the width and height at the final size.
    const QFontMetrics fm(titelSchrift_);
    titelOrt_ =
        QPoint((width() - fm.horizontalAdvance(titel_)) / 2, (Px(kTitelBand) - fm.height()) / 2);
    std::tie(schatten_, titelFarbe_) = TitelFarben(Farbanzahl(this));
    titelBereit_ = true;
}

void Info::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter p(this);
    if (titelBereit_) {
        p.setFont(titelSchrift_);
        // `titelOrt_` is the top left corner of the text, but drawText at a point expects the
        // baseline, hence the added ascent.
        const QPoint grundlinie = titelOrt_ + QPoint(0, QFontMetrics(titelSchrift_).ascent());
        p.setPen(schatten_);
        p.drawText(grundlinie, titel_);
        p.setPen(titelFarbe_);
        // Drawn after the shadow and two pixels up and to the left, so the title covers it except
        // for the lower right edge.
        p.drawText(grundlinie - QPoint(2, 2), titel_);
    }
    if (linienBereit_) {
        // Engraved lines: dark grey with white one pixel below.
        const int links = KontaktName->geometry().left();
        const int rechts = KontaktName->geometry().right();
        for (const QLabel* darunter : {KontaktHinweis, SysInfo}) {
            // With the offset of 100 twips the lines lie at 2180 and 2780 twips, above the contact
            // note and the system text.
            const int y = darunter->geometry().top() - Px(kLinienAbstand);
            p.setPen(QColor(128, 128, 128));
            p.drawLine(links, y, rechts, y);
            p.setPen(QColor(255, 255, 255));
            p.drawLine(links, y + 1, rechts, y + 1);
        }
    }
}

// Enter or Space on a focused link does not arrive here, because eventFilter has already consumed
// it.
void Info::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            accept();
            return;
        default:
            QDialog::keyPressEvent(event);
    }
}

// QDialog's own ways of rejecting thus end with the result Accepted, and a caller cannot tell them
// from "Ok".
void Info::reject() {
    accept();
}

void Info::closeEvent(QCloseEvent* event) {
    // The close box closes through "Ok".
    event->ignore();
    // The click runs the button's connection to accept, which hides the window. If it is already
    // hidden, the request is just ignored.
    if (isVisible()) befAbbrechen->click();
}

bool Info::eventFilter(QObject* objekt, QEvent* event) {
    const bool verweis = objekt == KontaktEmail || objekt == KontaktWww;
    // The frame follows the focus here, and the event still goes on to the label.
    if (verweis && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        static_cast<QLabel*>(objekt)->setFrameShape(
            event->type() == QEvent::FocusIn ? QFrame::Box : QFrame::NoFrame);
    if (verweis && Oeffnen(event)) {
        if (objekt == KontaktEmail) SchreibeMail();
        if (objekt == KontaktWww) common::OeffneSeite("home");
        // A key that opened a link does not close the window as well.
        if (event->type() == QEvent::KeyPress) return true;
    }
    if (objekt == KontaktHinweis && event->type() == QEvent::MouseButtonDblClick) StatistikZeigen();
    return QDialog::eventFilter(objekt, event);
}

void Info::SchreibeMail() {
    common::SchritteUeberspringen(
        {[] { platform::openAddress(MailAdresse(kKontaktEmail, programm::kAnzeigeName)); }});
}

void Info::StatistikZeigen() {
    std::string text;
    common::SchritteUeberspringen({
        [&] {
            text = StatistikText(settings::IniLesen("", "", "Stat_Starts", ""),
                                 settings::IniLesen("", "", "Stat_StartFirst", ""),
                                 settings::IniLesen("", "", "Stat_RunMinutes", ""),
                                 platform::localNow());
        },
        [&] {
            // No start has been counted yet, so there is neither a sound nor a message box.
            if (text.empty()) return;
            common::Ton("#SystemAsterisk");
            platform::screen().messageBox(
                {common::MeldungsText(text),
                 std::string(programm::kAnzeigeName) + ", Anwender-Statistik",
                 platform::Buttons::Ok, platform::Icon::Information});
        },
    });
}

}  // namespace windows
