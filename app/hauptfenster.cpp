/*
 * Builds the fixed-size training window and routes input from its answer box, buttons, menus and
 * timer to the window's slots. The constructor creates the controls, then the menus, then the
 * timer; the menu actions kept as members are later switched on or off from the state of `runde_`,
 * which holds the question file and the counters. Enter in the answer box takes a separate path,
 * through an event filter installed on the box. Message windows are made on first use and then
 * kept.
 */
#include "app/hauptfenster.h"

#include <QAction>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include "app/bild.h"
#include "app/bildknopf.h"
#include "app/fragendatei.h"
#include "app/meldung.h"
#include "app/setup.h"
#include "common/qt/schrift.h"
#include "common/qt/twips.h"
#include "common/qt/ui_text.h"
#include "windows/textedit.h"

namespace app {
namespace {

// `twips` holds x, y, width and height in twips, not pixels; the conversion happens here, so
// callers must not convert first. Vertical centring is added to whatever alignment is passed.
QLabel* Bezeichnung(QWidget* eltern, const char* name, const char* text, const QRect& twips,
                    double punkte, Qt::Alignment ausrichtung, QColor farbe = Qt::black) {
    auto* label = new QLabel(common::ZuQt(text), eltern);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(common::PxRect(twips.x(), twips.y(), twips.width(), twips.height()));
    common::FormSchriftSetzen(label, QStringLiteral("MS Sans Serif"), punkte);
    label->setAlignment(ausrichtung | Qt::AlignVCenter);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, farbe);
    label->setPalette(p);
    return label;
}

}  // namespace

// Qt consults a substitution only when the named family is not installed, so a system that has
// these fonts keeps using them.
void SchriftenEinrichten() {
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
}

// Returns a reference to one static value shared by every instance, so a caller sets the seed by
// assigning to the result. It stays empty until then.
std::optional<std::uint32_t>& Main::ZufallsStartwert() {
    static std::optional<std::uint32_t> startwert;
    return startwert;
}

// Constructing the window does not read the question file: `runde_` only stores the path, so a
// missing file is reported when the lines are counted, not here. The custom window hints leave out
// the maximize button.
Main::Main(std::string befehlszeile, QWidget* eltern)
    : QMainWindow(eltern, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint),
      Eingabe(new QLineEdit),
      befehlszeile_(std::move(befehlszeile)),
      runde_(FragenDateiPfad()) {
    SteuerelementeAnlegen();
    MenueAnlegen();
    ZeitgeberAnlegen();
    // Not resizable: the window keeps the designed size of its area plus the menu bar.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // Comes last because the size is computed from the central area and the menu bar, which must
    // both exist by now.
    adjustSize();
}

Main::~Main() = default;

void Main::SteuerelementeAnlegen() {
    setObjectName(QStringLiteral("Main"));
    setWindowTitle(QStringLiteral(" Memorato "));
    setWindowIcon(Bild(":/pictures/memorato.svg", QSize(64, 64)));

    auto* flaeche = new QWidget(this);
    flaeche->setObjectName(QStringLiteral("MainFlaeche"));
    // Sizes are in twips, 1440 to the inch: 8160 by 4440 is 544 by 296 pixels at 96 pixels per
    // inch.
    flaeche->setFixedSize(common::Px(8160), common::Px(4440));
    // A plain child widget does not paint its own background; without this the grey set below
    // would not be filled in.
    flaeche->setAutoFillBackground(true);
    QPalette grau = flaeche->palette();
    grau.setColor(QPalette::Window, QColor(192, 192, 192));
    flaeche->setPalette(grau);
    setCentralWidget(flaeche);

    // The box was created without a parent. Reparenting moves a widget to (0, 0), so this has to
    // precede setGeometry, whose coordinates are relative to the grey area.
    Eingabe->setParent(flaeche);
    Eingabe->setObjectName(QStringLiteral("Eingabe"));
    // The font before the text: the line edit lays its text out again at every change.
    common::FormSchriftSetzen(Eingabe, QStringLiteral("MS Sans Serif"), 12);
    Eingabe->setText(QStringLiteral("Eingabe"));
    Eingabe->setGeometry(common::PxRect(240, 1800, 7695, 420));
    QPalette gelb = Eingabe->palette();
    gelb.setColor(QPalette::Base, QColor(255, 255, 224));
    gelb.setColor(QPalette::Text, Qt::black);
    Eingabe->setPalette(gelb);
    // From here on the box's key presses reach eventFilter before the box sees them.
    Eingabe->installEventFilter(this);

    nochmal_ = Bildknopf(flaeche, "Nochmal", "noch einmal", ":/pictures/nochmal.svg",
                         {120, 3720, 1575, 615});
    abbruch_ =
        Bildknopf(flaeche, "Abbruch", "Tschüß", ":/pictures/abbruch.svg", {6360, 3720, 1575, 615});
    Eingabe->setAccessibleName(QStringLiteral("Antwort"));
    nochmal_->setAccessibleName(QStringLiteral("Frage noch einmal sehen"));
    abbruch_->setAccessibleName(abbruch_->text());
    connect(nochmal_, &QPushButton::clicked, this, &Main::FrageStellen);
    connect(abbruch_, &QPushButton::clicked, this, &Main::Beenden);

    bezZeit_ = Bezeichnung(flaeche, "BezZeit", "00:00", {6720, 240, 1215, 255}, 8.25, Qt::AlignLeft,
                           QColor(128, 128, 128));
    bezHinweis_ = Bezeichnung(flaeche, "BezHinweis", "Hinweis", {240, 1080, 7695, 375}, 9.75,
                              Qt::AlignHCenter);
    bezNote_ =
        Bezeichnung(flaeche, "BezNote", "Note: 1+", {3240, 120, 1695, 375}, 12, Qt::AlignHCenter);
    bezAnzahl_ = Bezeichnung(flaeche, "BezAnzahl", "Die 1. Frage", {240, 720, 7695, 240}, 8.25,
                             Qt::AlignHCenter, QColor(0, 0, 128));

    // A label's name is its text; what it stands for is said by its description.
    bezZeit_->setAccessibleDescription(QStringLiteral("Uhrzeit"));
    bezHinweis_->setAccessibleDescription(QStringLiteral("Hinweis"));
    bezHinweis_->setBuddy(Eingabe);  // the prompt labels the answer box for screen readers
    bezNote_->setAccessibleDescription(QStringLiteral("Note"));
    bezAnzahl_->setAccessibleDescription(QStringLiteral("Fragenzähler"));

    // The calls chain: the second continues from the button where the first ended, so swapping
    // them could give another tab order.
    setTabOrder(Eingabe, nochmal_);
    setTabOrder(nochmal_, abbruch_);
    Eingabe->setFocus();
}

void Main::MenueAnlegen() {
    QMenuBar* leiste = menuBar();
    // Keeps the bar inside the window even on desktops with a global menu bar, so it takes part in
    // the fixed window size.
    leiste->setNativeMenuBar(false);

    leiste->setAccessibleName(QStringLiteral("Menüleiste"));
    pulDatei_ = leiste->addMenu(QStringLiteral("&Fragen"));
    pulDatei_->setObjectName(QStringLiteral("PulDatei"));
    pulDatei_->setAccessibleName(QStringLiteral("Fragen"));
    // The enabled states are refreshed at each opening, since the compulsory count changes with
    // every answer.
    connect(pulDatei_, &QMenu::aboutToShow, this, &Main::PulDatei_Oeffnen);

    // `slot` is generic so that one helper accepts any member function; the returned action is
    // kept only where its state or shortcut is set later.
    auto eintrag = [this](QMenu* menue, const char* name, const char* text, auto slot) {
        QAction* a = menue->addAction(common::ZuQt(text));
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    eintrag(pulDatei_, "mnuShowAgain", "&Frage noch einmal sehen...", &Main::FrageStellen);
    pulFragenEdit_ =
        eintrag(pulDatei_, "PulFragenEdit", "&Fragen bearbeiten...", &Main::PulFragenEdit_Click);
    eintrag(pulDatei_, "PulLernstand", "&Lernstand...", &Main::PulLernstand_Click);
    pulFehlerUeben_ =
        eintrag(pulDatei_, "PulFehlerUeben", "Fehler ü&ben", &Main::PulFehlerUeben_Click);
    pulDatei_->addSeparator()->setObjectName(QStringLiteral("Striuch"));
    mnuSetup_ = eintrag(pulDatei_, "mnuSetup", "&Einstellungen...", &Main::mnuSetup_Click);
    QAction* ende = eintrag(pulDatei_, "PulEnde", "&Ende", &Main::Beenden);
    ende->setShortcut(QKeySequence(Qt::Key_F12));
    // Only while the training window itself is active: a message window open above it
    // keeps the run from being ended under it.
    ende->setShortcutContext(Qt::WindowShortcut);

    QMenu* hilfe = leiste->addMenu(QStringLiteral("&Hilfe"));
    hilfe->setObjectName(QStringLiteral("PulHilfe"));
    hilfe->setAccessibleName(QStringLiteral("Hilfe"));
    eintrag(hilfe, "PulAnleitung", "&Anleitung...", &Main::PulAnleitung_Click);
    eintrag(hilfe, "PulInfo", "&Info...", &Main::PulInfo_Click);
}

// Sets the interval to five seconds and connects the timer, but does not start it.
void Main::ZeitgeberAnlegen() {
    irq_ = new QTimer(this);
    irq_->setObjectName(QStringLiteral("IRQ"));
    irq_->setInterval(5000);
    connect(irq_, &QTimer::timeout, this, &Main::AnzeigeAktualisieren);
}

// Editing and settings stay closed while right answers are still required, so that a
// compulsory series cannot be eased.
void Main::PulDatei_Oeffnen() {
    // Zero or below counts as free. With 2 required, a wrong answer raises the count to 3, and
    // three right ones then bring it to 0, where further answers no longer change it.
    const bool frei = runde_.Pflichtfragen <= 0;
    pulFragenEdit_->setEnabled(frei);
    mnuSetup_->setEnabled(frei);
    pulFehlerUeben_->setEnabled(frei);
}

// Enter never reaches the box (no character, no beep); a blank-only answer is not checked.
bool Main::eventFilter(QObject* objekt, QEvent* ereignis) {
    if (objekt == Eingabe && ereignis->type() == QEvent::KeyPress) {
        const int taste = static_cast<QKeyEvent*>(ereignis)->key();
        if (taste == Qt::Key_Return || taste == Qt::Key_Enter) {
            // Matches any character other than a space: "   " is ignored, " a" is checked.
            if (Eingabe->text().contains(QRegularExpression(QStringLiteral("[^ ]"))))
                AntwortPruefen();
            // Swallows the key even when nothing was checked; every other key goes on to the base
            // class and so to the box.
            return true;
        }
    }
    return QMainWindow::eventFilter(objekt, ereignis);
}

// `art` matters only on the first call for a given pointer; later calls return the existing window
// whatever they pass. It is cast unchecked, so it must be a valid MeldungsFenster::Art value.
MeldungsFenster& Main::Fenster(std::unique_ptr<MeldungsFenster>& fenster, int art) {
    if (!fenster)
        fenster = std::make_unique<MeldungsFenster>(static_cast<MeldungsFenster::Art>(art), this);
    return *fenster;
}

}  // namespace app
