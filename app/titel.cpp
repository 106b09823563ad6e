/*
 * Runs the start-up title window as a short sequence driven by a timer. Starten builds the
 * controls, and each tick reaches ZeitAktion, whose counter schritt_ picks the work: step 1 makes
 * the icon jump and calls the loader for the training window, step 2 closes the title. The first
 * resize event captures the start state in fensterstatus_, which the loader receives. If no other
 * visible window remains after closing, ProgrammEnde reports status 1. To skip the title, Starten
 * calls ZeitAktion itself before any timer exists.
 */
#include "app/titel.h"

#include <qdrawutil.h>
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QRandomGenerator>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <string>
#include <vector>

#include "common/fehlermeldung.h"
#include "common/qt/twips.h"
#include "common/qt/ui_text.h"
#include "common/schritte.h"
#include "common/zahlen.h"
#include "env/qt/platzierung.h"
#include "platform/clock.h"
#include "programm.h"
#include "settings/ini.h"

namespace app {
namespace {

using common::Px;
using common::PxRect;

constexpr int kBreite = 5535;
constexpr int kHoehe = 3420;
constexpr double kHoechstePunkte = 55.0;
constexpr int kZeitIntervallMs = 100;
constexpr int kSprungDauerMs = 500;
constexpr int kSprungPauseMs = 25;
constexpr std::uint64_t kSystemFrischSekunden = 40;

const QColor kHintergrund(192, 192, 192);
const QColor kSchatten(128, 128, 128);
const QColor kSchrift(0, 0, 128);

const char* const kEmblemBilder[2] = {":/pictures/titel_emblem16.png",
                                      ":/pictures/titel_emblem256.png"};
const QRect kEmblemFlaeche[2] = {PxRect(120, 1800, 1470, 1560), PxRect(120, 1800, 1470, 1635)};

// The kit's CtrlKey: true while the Ctrl key is held down at this moment.
bool CtrlKey() {
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

QFont Schrift(double punkte, bool fett) {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSizeF(punkte);
    f.setBold(fett);
    return f;
}

}  // namespace

Namenssatz NamenSetzen(const QString& name, int fensterbreitePx, const QFont& basis) {
    Namenssatz satz{basis, {}};
    const double ziel = fensterbreitePx - Px(1600);
    const double breite = QFontMetricsF(basis).horizontalAdvance(name);
    // Text width grows roughly with point size, so one proportion is enough: at 8.25 points, a
    // name 100 px wide and a target of 300 px give 24.75 points; a name 40 px wide would give 61.9
    // and is held at 55. An empty name or a font sized in pixels (point size -1) keeps the basis.
    if (breite > 0 && ziel > 0 && basis.pointSizeF() > 0)
        satz.schrift.setPointSizeF(std::min(kHoechstePunkte, basis.pointSizeF() * ziel / breite));
    const QFontMetricsF m(satz.schrift);
    // drawText wants the base line, not the middle. With ascent 40 and descent 10 it lies 15 px
    // below the 1200 twip mark, so the text box reaches 25 px to either side of it.
    satz.grundlinie = {(fensterbreitePx - m.horizontalAdvance(name)) / 2.0,
                       Px(1200) + (m.ascent() - m.descent()) / 2.0};
    return satz;
}

Qt::WindowStates StartzustandEntnehmen(std::vector<std::string>& argumente) {
    const auto ende = std::remove(argumente.begin(), argumente.end(), "-iconic");
    // Must be read before erase, which invalidates `ende`. Repeated options all go.
    const bool alsSymbol = ende != argumente.end();
    argumente.erase(ende, argumente.end());
    return alsSymbol ? Qt::WindowMinimized : Qt::WindowNoState;
}

int EmblemFuerFarbtiefe(int bitsProPixel) {
    // 2 to the power of the bits per pixel >= 256 colours.
    return bitsProPixel >= 8 ? 1 : 0;
}

Titel::Titel(Laden laden, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), laden_(std::move(laden)) {
    setObjectName(QStringLiteral("Titel"));
}

void Titel::SteuerelementeAnlegen() {
    setFixedSize(Px(kBreite), Px(kHoehe));
    QPalette farben = palette();
    farben.setColor(QPalette::Window, kHintergrund);
    setPalette(farben);
    setAutoFillBackground(true);
    setFont(Schrift(8.25, true));
    setWindowTitle(common::ZuQt(programm::kAnzeigeName));

    Zeit_ = new QTimer(this);
    Zeit_->setObjectName(QStringLiteral("Zeit"));
    Zeit_->setInterval(kZeitIntervallMs);
    connect(Zeit_, &QTimer::timeout, this, &Titel::ZeitAktion);

    const QPixmap symbol(QStringLiteral(":/pictures/titel_symbol.png"));
    setWindowIcon(symbol);
    Anzeige_ = new QLabel(this);
    Anzeige_->setObjectName(QStringLiteral("Anzeige"));
    Anzeige_->setGeometry(PxRect(1920, 360, 480, 480));
    Anzeige_->setPixmap(symbol);
    Anzeige_->hide();

    for (int i = 0; i < 2; ++i) {
        Emblem_[i] = new QLabel(this);
        Emblem_[i]->setObjectName(QStringLiteral("Emblem%1").arg(i));
        Emblem_[i]->setGeometry(kEmblemFlaeche[i]);
        Emblem_[i]->setPixmap(QPixmap(QString::fromLatin1(kEmblemBilder[i])));
        Emblem_[i]->hide();
    }

    bezInfoDo_ = new QLabel(common::ZuQt("Stelle Programmumgebung zusammen..."), this);
    bezInfoDo_->setObjectName(QStringLiteral("bezInfoDo"));
    bezInfoDo_->setGeometry(PxRect(1800, 3120, 3495, 255));
    bezInfoDo_->setFont(Schrift(8.25, false));
}

void Titel::Starten(Qt::WindowStates startzustand) {
    // A title that is never seen is never built: the training window loads at once.
    bool ueberspringen = false;
    common::SchritteUeberspringen({[&] { ueberspringen = TitelUeberspringen(); }});
    if (ueberspringen) {
        // The two calls stand in for two timer ticks: load, then close, which sets geschlossen_.
        // With Ctrl held during both, schritt_ stays 0, nothing is loaded and the title is built
        // after all.
        ZeitAktion();
        ZeitAktion();
        if (geschlossen_) return;
    }
    // Nothing here may keep the program from starting: a failing step is left out.
    common::SchritteUeberspringen({
        [this] { SteuerelementeAnlegen(); },
        [this] { setWindowState(Qt::WindowNoState); },
        [this] { env::FlaecheZentrieren(this, screen()->geometry()); },
        [this] { EmblemWaehlen(); },
        [this] { NamenVorbereiten(); },
        [this] { InfoSetzen(); },
        [this] { Zeit_->start(); },
    });
    if (geschlossen_) return;
    // The state has to be set before show(): Qt holds back a hidden window's resize event until
    // then, and resizeEvent reads the state from it.
    setWindowState(startzustand);
    show();
}

void Titel::EmblemWaehlen() {
    QLabel* emblem = Emblem_[EmblemFuerFarbtiefe(screen()->depth())];
    emblem->move(Px(180), height() - Px(100) - emblem->height());
    emblem->show();
}

void Titel::NamenVorbereiten() {
    // Needs the width and font that SteuerelementeAnlegen sets, so it has to run after it;
    // paintEvent draws from the result.
    name_ = NamenSetzen(common::ZuQt(programm::kAnzeigeName), width(), font());
}

void Titel::InfoSetzen() {
    bezInfoDo_->setText(common::ZuQt(std::string("Lade Programm ") + programm::kAnzeigeName + " " +
                                     programm::kVersion +
                                     common::Format(programm::kBuildNummer, "\\.0000")));
}

bool Titel::TitelUeberspringen() const {
    if (common::Zahlwert(settings::IniLesen("", "", "TitelAus", "0")) == 1) return true;
    // Whole seconds: 39,999 ticks give 39 and skip the title, 40,000 give 40 and show it.
    return platform::clock().tickCount() / 1000 < kSystemFrischSekunden;
}

void Titel::ZeitAktion() {
    // Modal boxes and the icon's jumps let timer ticks through; a tick that arrives while
    // an action is still running must not start the next step under it.
    if (inAktion_ || fertig_) return;
    inAktion_ = true;
    // Counted before the work runs, so a failing step is not repeated on the next tick. Ctrl puts
    // the counter back to 0 and holds the title open, but only until step 1 has begun.
    ++schritt_;
    if (CtrlKey() && schritt_ <= 1) schritt_ = 0;

    std::vector<common::Schritt> schritte;
    if (schritt_ == 1) {
        schritte = {[this] { AnzeigeSpringenLassen(); }, [this] { TrainingsfensterZeigen(); }};
    } else if (schritt_ == 2) {
        schritte = {[this] { TitelSchliessen(); }};
    }
    if (!schritte.empty())
        common::SchritteAusfuehren(
            schritte,
            common::MitFehlermeldung("Es ist ein Fehler beim Aufbau des Titelbildes aufgetreten #" +
                                     std::to_string(schritt_)));
    inAktion_ = false;
}

void Titel::AnzeigeSpringenLassen() {
    // A title that is never seen has nothing to show.
    if (!isVisible()) return;
    QElapsedTimer uhr;
    uhr.start();
    auto* zufall = QRandomGenerator::global();
    while (uhr.elapsed() < kSprungDauerMs) {
        // bounded() excludes its limit, so the + 1 lets the icon touch the right and bottom edges:
        // 369 px less a 32 px icon gives 0 to 337.
        Anzeige_->move(zufall->bounded(width() - Anzeige_->width() + 1),
                       zufall->bounded(height() - Anzeige_->height() + 1));
        Anzeige_->show();
        // This loop keeps the event loop from running, so update() would show nothing until the
        // jumps are over.
        Anzeige_->repaint();
        QThread::msleep(kSprungPauseMs);
    }
}

void Titel::TrainingsfensterZeigen() {
    if (laden_) laden_(fensterstatus_);
}

void Titel::TitelSchliessen() {
    // Set first, so that ticks arriving during the close do nothing. Zeit_ is still null when the
    // title was skipped.
    fertig_ = true;
    if (Zeit_) Zeit_->stop();
    close();
    const auto fenster = QApplication::topLevelWidgets();
    // Minimised windows count as visible, so a training window started as an icon keeps the
    // program running. If its load failed, nothing is found here and the program ends.
    const bool andereDa = std::any_of(fenster.begin(), fenster.end(), [this](QWidget* w) {
        return w != this && w->isVisible() && w->windowType() != Qt::ToolTip;
    });
    if (andereDa) return;
    endstatus_ = 1;
    emit ProgrammEnde(endstatus_);
}

void Titel::paintEvent(QPaintEvent*) {
    QPainter maler(this);
    qDrawWinPanel(&maler, rect(), palette(), false);
    const QString name = common::ZuQt(programm::kAnzeigeName);
    maler.setFont(name_.schrift);
    maler.setPen(kSchatten);
    maler.drawText(name_.grundlinie, name);
    maler.setPen(kSchrift);
    maler.drawText(name_.grundlinie - QPointF(2, 2), name);
}

void Titel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Later resizes, including one caused by the return to normal below, must not overwrite the
    // captured state.
    if (ersteGroesse_) return;
    ersteGroesse_ = true;
    // The state the program was started in belongs to the training window; the title
    // itself is always shown normally.
    fensterstatus_ = windowState() & (Qt::WindowMinimized | Qt::WindowMaximized);
    if (fensterstatus_ != Qt::WindowNoState) setWindowState(Qt::WindowNoState);
}

void Titel::closeEvent(QCloseEvent* event) {
    // Starten checks this flag so that it does not show a title that step 2 has already closed.
    geschlossen_ = true;
    event->accept();
}

}  // namespace app
