/*
 * A text editor dialog: a plain text area with menu, picture buttons and a status line refreshed
 * by a timer. Menu items and buttons lead to the same member functions, passed as member pointers.
 * The first paint over an empty text queues Laden; Schliessen offers to save, resets the state and
 * so lets the same object load again later. The program's text counts a line break's carriage
 * return and line feed, the text area counts one character, so positions are converted between the
 * two. The kind of line end is kept in the user state of the text blocks.
 */
#include "windows/textedit.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "common/qt/hilfe.h"
#include "common/qt/twips.h"
#include "common/qt/ui_text.h"
#include "common/textsuche.h"
#include "common/ton.h"
#include "common/zahlen.h"
#include "env/qt/hintergrund.h"
#include "env/qt/platzierung.h"
#include "platform/screen.h"
#include "platform/utf8.h"
#include "programm.h"
#include "settings/ini.h"
#include "windows/druckmodul/druckmodul.h"
#include "windows/textedit_intern.h"
#include "windows/textedit_text.h"

namespace windows {
namespace {

using common::Px;
using namespace editortext;
using namespace editorintern;

// Above 27000 characters the status turns red and adds a percentage, with 30000 as 100: 27001
// gives 90%, 45000 gives 150%.
constexpr std::size_t kFuellGrenze = 27000;
constexpr double kFuellVoll = 30000;

// The desktop theme's icon comes first; the built-in picture stands in when the theme has none.
QIcon Bild(const char* thema, const char* datei) {
    return QIcon::fromTheme(QString::fromLatin1(thema),
                            QIcon(QStringLiteral(":/pictures/") + QString::fromLatin1(datei)));
}

}  // namespace

TextEdit::TextEdit(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TextEdit"));
    setWindowTitle(QStringLiteral("Text-Anzeiger"));
    setWindowIcon(QIcon(QStringLiteral(":/pictures/edit_symbol.svg")));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    // Has to run first: the toolbar puts its buttons on flaeche_, the menu uses menuLeiste_ and
    // connects to Text.
    createControls();
    createToolbar();
    createMenu();
    createTimer();
    resize(Px(9600), Px(7200));
}

TextEdit::~TextEdit() = default;

void TextEdit::createControls() {
    auto* aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(0, 0, 0, 0);
    aussen->setSpacing(0);
    menuLeiste_ = new QMenuBar(this);
    aussen->setMenuBar(menuLeiste_);
    flaeche_ = new QWidget(this);
    // Without this a child widget would not paint the grey set in its palette.
    flaeche_->setAutoFillBackground(true);
    QPalette grau = flaeche_->palette();
    grau.setColor(QPalette::Window, QColor(192, 192, 192));
    flaeche_->setPalette(grau);
    aussen->addWidget(flaeche_, 1);

    // This label, StarteAmEnde and SucheNach stay hidden; they hold values instead of showing
    // them.
    Datei = new QLabel(flaeche_);
    Datei->setObjectName(QStringLiteral("Datei"));
    Datei->hide();
    StarteAmEnde = new QCheckBox(flaeche_);
    StarteAmEnde->setObjectName(QStringLiteral("StarteAmEnde"));
    StarteAmEnde->hide();
    SucheNach = new QLabel(QString::fromLatin1(kSucheNachLeer), flaeche_);
    SucheNach->setObjectName(QStringLiteral("SucheNach"));
    SucheNach->hide();

    BezTxtInfo = new QLabel(QStringLiteral("Info"), flaeche_);
    BezTxtInfo->setObjectName(QStringLiteral("BezTxtInfo"));
    BezTxtInfo->setGeometry(Px(120), Px(720), Px(9000), BezTxtInfo->sizeHint().height());

    Text = new QPlainTextEdit(flaeche_);
    Text->setObjectName(QStringLiteral("Text"));
    Text->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette gelb = Text->palette();
    gelb.setColor(QPalette::Base, QColor(255, 255, 224));
    gelb.setColor(QPalette::Text, Qt::black);
    Text->setPalette(gelb);
    Text->setFont(QFont(QStringLiteral("Liberation Sans"), 10));
    Text->setAccessibleName(QStringLiteral("Text"));
    Text->move(Px(120), Px(1080));
    // Lets eventFilter see the keys before the text area handles them.
    Text->installEventFilter(this);
    // Fires for changes made by the program too, so code that fills or clears the text must reset
    // geaendert_ afterwards, as Schliessen does.
    connect(Text, &QPlainTextEdit::textChanged, this, [this] { geaendert_ = 1; });
}

void TextEdit::createToolbar() {
    // A row ties a button to its command: element is the index in Symbol and part of the object
    // name, links the left edge in twips. The numbers have gaps, so a position in the table is not
    // an index in Symbol.
    struct Knopf {
        int element, links;
        const char* name;  // what a screen reader says of the picture
        const char* hinweis;
        const char* thema;
        const char* bild;
        void (TextEdit::*befehl)();
    };
    const Knopf knoepfe[] = {
        {0, 120, "Zurück", "Verlässt den Editor", "go-previous", "edit_zurueck.svg",
         &TextEdit::Schliessen},
        {2, 600, "Ausschneiden", "Schneidet die Markierung aus", "edit-cut",
         "edit_ausschneiden.svg", &TextEdit::Ausschneiden},
        {3, 960, "Kopieren", "Kopiert die Markierung in die Zwischenablage", "edit-copy",
         "edit_kopieren.svg", &TextEdit::Kopieren},
        {4, 1320, "Einfügen", "Fügt den Inhalt der Zwischenablage ein", "edit-paste",
         "edit_einfuegen.svg", &TextEdit::Einfuegen},
        {5, 1800, "Sortieren", "Ordnet die Markierung", "view-sort-ascending", "edit_sortieren.svg",
         &TextEdit::Sortieren},
        {8, 2280, "Suchen", "Sucht nach Text", "edit-find", "edit_suchen.svg", &TextEdit::Suchen},
        {10, 2640, "Drucken", "Druckt den Text", "document-print", "edit_drucken.svg",
         &TextEdit::Drucken},
    };
    // Tooltips are on unless the setting has the numeric value 0; a missing entry counts as "1".
    const bool hinweise = common::Zahlwert(settings::IniWert(1, "HlpFahne", "1")) != 0;
    for (const auto& k : knoepfe) {
        auto* b = new QPushButton(flaeche_);
        b->setObjectName(QStringLiteral("Symbol_%1").arg(k.element));
        b->setGeometry(Px(k.links), Px(120), Px(375), Px(375));
        b->setIcon(Bild(k.thema, k.bild));
        b->setIconSize(QSize(22, 20));
        // Push buttons in a dialog are otherwise candidates for the Enter key.
        b->setAutoDefault(false);
        // Keeps the focus in the text while a button is clicked.
        b->setFocusPolicy(Qt::NoFocus);
        if (hinweise) b->setToolTip(common::ZuQt(k.hinweis));
        // A picture says nothing to a screen reader, with the hints switched off as well.
        b->setAccessibleName(common::ZuQt(k.name));
        b->setAccessibleDescription(common::ZuQt(k.hinweis));
        // Copied out because the lambda outlives this function, while k refers to its local table.
        const int element = k.element;
        const auto befehl = k.befehl;
        connect(b, &QPushButton::clicked, this,
                [this, element, befehl] { SymbolBefehl(element, befehl); });
        Symbol[k.element] = b;
    }
    // A right click on the print button opens the printer setup; eventFilter handles it.
    Symbol[10]->installEventFilter(this);
}

// Creates a menu item, binds it to a member function and also adds it to the window. eventFilter
// finds the shortcuts through that second list, so an item made without this method would not be
// covered there. The returned action matters to callers that enable and disable it later.
QAction* TextEdit::neuerBefehl(QMenu* menu, const char* name, const char* text,
                               void (TextEdit::*befehl)(), const QKeySequence& kurz) {
    QAction* a = menu->addAction(common::ZuQt(text));
    a->setObjectName(QString::fromLatin1(name));
    if (!kurz.isEmpty()) a->setShortcut(kurz);
    a->setShortcutContext(Qt::WindowShortcut);
    connect(a, &QAction::triggered, this, befehl);
    addAction(a);  // shortcuts work while the menu bar is closed
    return a;
}

void TextEdit::createMenu() {
    QMenu* datei = menuLeiste_->addMenu(QStringLiteral("&Datei"));
    datei->setObjectName(QStringLiteral("PulDatei"));
    neuerBefehl(datei, "PulSpeichern", "&Speichern", &TextEdit::Speichern, QKeySequence("Ctrl+S"));
    datei->addSeparator();
    neuerBefehl(datei, "PulDrucken", "&Drucken", &TextEdit::Drucken, QKeySequence("Ctrl+P"));
    neuerBefehl(datei, "PulDruckerEinrichten", "Druckerein&richtung...",
                &TextEdit::DruckerEinrichten);
    datei->addSeparator();
    neuerBefehl(datei, "PulEnde",
                "&Zurü"
                "ck...",
                &TextEdit::Schliessen);

    QMenu* bearbeiten = menuLeiste_->addMenu(QStringLiteral("&Bearbeiten"));
    bearbeiten->setObjectName(QStringLiteral("PulBearbeiten"));
    connect(bearbeiten, &QMenu::aboutToShow, this, &TextEdit::BearbeitenZeigen);
    // The shortcuts go through these items too, so their state must be current at every key,
    // not only as it was when the menu was last opened.
    // Asking the clipboard may wait for another program, so a selection change does not.
    connect(Text, &QPlainTextEdit::selectionChanged, this, &TextEdit::MarkierungZeigen);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            &TextEdit::BearbeitenZeigen);
    PulAusschneiden = neuerBefehl(bearbeiten, "PulAusschneiden", "&Ausschneiden",
                                  &TextEdit::Ausschneiden, QKeySequence("Ctrl+X"));
    PulKopieren = neuerBefehl(bearbeiten, "PulKopieren", "&Kopieren", &TextEdit::Kopieren,
                              QKeySequence("Ctrl+C"));
    QMenu* einfuegen = bearbeiten->addMenu(common::ZuQt("&Einfügen"));
    einfuegen->setObjectName(QStringLiteral("mnuEinfg"));
    PulEinfuegen = neuerBefehl(einfuegen, "PulEinfuegen", "&Zwischenablage", &TextEdit::Einfuegen,
                               QKeySequence("Ctrl+V"));
    // Replaces the name just given: neuerBefehl reads names as Latin-1, which would garble the
    // umlaut of a UTF-8 literal.
    PulEinfuegen->setObjectName(QStringLiteral("PulEinf\u00FCgen"));
    neuerBefehl(einfuegen, "mnuEinfgDateiname", "&Dateiname...", &TextEdit::DateinameEinfuegen);
    bearbeiten->addSeparator();
    neuerBefehl(bearbeiten, "PulASCII2ANSI", "von DOS-&ASCII zu WIN-ANSI", &TextEdit::DosZuAnsi);
    bearbeiten->addSeparator();
    neuerBefehl(bearbeiten, "PulMarkAll", "A&lles markieren und kopieren", &TextEdit::AllesKopieren,
                QKeySequence("Ctrl+A"));
    mnuMark = bearbeiten->addMenu(QStringLiteral("&Markierung"));
    mnuMark->setObjectName(QStringLiteral("mnuMark"));
    neuerBefehl(mnuMark, "PulSortMark", "&Sortieren", &TextEdit::Sortieren,
                QKeySequence("Ctrl+F5"));
    neuerBefehl(mnuMark, "mnuMarkLcase", "In &Kleinschrift", &TextEdit::Kleinschrift);

    QMenu* suche = menuLeiste_->addMenu(QStringLiteral("&Suchen"));
    suche->setObjectName(QStringLiteral("PulSuche"));
    neuerBefehl(suche, "PulSuchen", "&Suchen...", &TextEdit::Suchen, QKeySequence("Ctrl+F"));
    neuerBefehl(suche, "PulSuchenCont", "&Weitersuchen", &TextEdit::WeiterSuchenBefehl,
                QKeySequence(Qt::Key_F3));
    suche->addSeparator();
    neuerBefehl(suche, "PulErsetzen", "&Ersetzen...", &TextEdit::Ersetzen, QKeySequence("Ctrl+E"));

    QMenu* hilfe = menuLeiste_->addMenu(QStringLiteral("&Hilfe"));
    hilfe->setObjectName(QStringLiteral("PulHilfe"));
    neuerBefehl(hilfe, "PulAnleitung", "&Anleitung...", &TextEdit::Anleitung);
    // Without a help file the help menu has nothing to open.
    hilfe->menuAction()->setVisible(std::string(programm::kHilfeDatei).size() > 0);
    // Sets the first state of the items; must follow their creation, since it uses the pointers to
    // cut, copy, paste and the marking menu.
    BearbeitenZeigen();
}

void TextEdit::createTimer() {
    Zeit = new QTimer(this);
    Zeit->setObjectName(QStringLiteral("Zeit"));
    // About three refreshes a second; the status line is polled, not tied to cursor or text
    // signals.
    Zeit->setInterval(333);
    connect(Zeit, &QTimer::timeout, this, &TextEdit::StatusZeigen);
    Zeit->start();
}

void TextEdit::showEvent(QShowEvent* event) {
    // Size and place are taken from the parent's window at the first showing; afterwards the
    // window stays as the user left it. Without a parent the constructor's size remains.
    if (!platziert_ && parentWidget()) {
        platziert_ = true;
        const QWidget* training = parentWidget()->window();
        resize(training->size());
        env::UeberFensterZentrieren(this, training);
    }
    QDialog::showEvent(event);
}

void TextEdit::paintEvent(QPaintEvent* event) {
    env::HintergrundWeiss(this);
    QDialog::paintEvent(event);
    // An empty text alone does not mean that loading is due: geladen_ bars a second load,
    // nichtGefunden_ a new attempt at every repaint. Schliessen sets both to 0, so the next
    // showing loads again.
    if (Text->document()->isEmpty() && nichtGefunden_ == 0 && geladen_ == 0) {
        // Set before the load is queued, as further paints may come before the timer fires.
        geladen_ = 1;
        // Boxes of the load must not open inside a paint event.
        QTimer::singleShot(0, this, &TextEdit::Laden);
    }
}

bool TextEdit::Schreibbar() const {
    return !Text->isReadOnly();
}

// Asks about unsaved changes, then empties the editor and ends the dialog. Answering no discards
// the changes; answering yes goes on only when TextSpeichern reports success.
void TextEdit::Schliessen() {
    if (geaendert_ == 1) {
        common::Ton("#SystemQuestion");
        const int antwort =
            Box("Text wurde verändert. Änderungen jetzt speichern ?", programm::kAnzeigeName,
                platform::Buttons::YesNo, platform::Icon::Question);
        // A failed save keeps the window open, so that the text is not lost.
        if (antwort == platform::IdYes && !TextSpeichern()) return;
    }
    Datei->clear();
    Text->clear();
    Text->setReadOnly(false);
    ladung_.reset();
    dateiPfad_.clear();
    zuGross_ = false;
    // Must come after Text->clear(), whose textChanged signal sets the mark to 1 again.
    geaendert_ = 0;
    geladen_ = 0;
    nichtGefunden_ = 0;
    // Last, so that the state is already reset when the dialog ends.
    done(QDialog::Accepted);
}

void TextEdit::closeEvent(QCloseEvent* event) {
    // The close box asks as the menu's close does; the program's own end closes quietly.
    if (event->spontaneous() && !QCoreApplication::closingDown()) {
        // Refused first, because Schliessen decides: it ends the dialog itself or leaves it open
        // after a failed save.
        event->ignore();
        Schliessen();
        return;
    }
    done(QDialog::Rejected);
    event->accept();
}

// QDialog calls this for Escape. As it does nothing, the ways out of the window call done()
// instead.
void TextEdit::reject() {
    // Escape is a key of the text, not a way out of the editor.
}

void TextEdit::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Anordnen();
}

// Fits the status line and the text area to the window, reckoning in twips with the outer height,
// frame included. At 9600 by 7200 twips the text area gets 9600 - 240 = 9360 in width and at most
// 7200 - 1080 - 780 = 5340 in height.
void TextEdit::Anordnen() {
    const int rand = frameGeometry().height() - height();
    const int hoehe = common::Twips(height() + rand);
    const int breite = common::Twips(width());
    // In a very small window the sizes stay as they were; the subtractions below would otherwise
    // approach zero or go negative.
    if (hoehe <= 2000 || breite <= 2000) return;
    BezTxtInfo->resize(Px(breite - 120), BezTxtInfo->height());
    // The bottom allowance counts the window's frame and menu; a taller frame than the
    // original's must not push the text area's lower edge out of the window.
    const int nachRegel = Px(hoehe - 1080 - 780);
    // The room really left below the text area's upper edge at 1080 twips, less four pixels; the
    // smaller of the two heights wins.
    const int platz = flaeche_->height() - Px(1080) - 4;
    Text->resize(Px(breite - 2 * 120), std::max(0, std::min(nachRegel, platz)));
}

bool TextEdit::eventFilter(QObject* objekt, QEvent* event) {
    // Returning true keeps the right click from the button itself.
    if (objekt == Symbol[10] && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        SymbolBefehl(10, &TextEdit::DruckerEinrichten);
        return true;
    }
    if (objekt == Text &&
        (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        // The text area's own clipboard keys would bypass the editor's commands.
        auto* taste = static_cast<QKeyEvent*>(event);
        // Compared with the shortcuts in the window's action list; a key without a match goes on
        // to the text area as usual.
        const QKeySequence folge(taste->keyCombination());
        for (QAction* a : actions()) {
            if (!a->shortcut().isEmpty() && a->shortcut() == folge) {
                if (event->type() == QEvent::ShortcutOverride) {
                    // An ignored override tells Qt that the text area does not claim the key, so
                    // the shortcut runs its action. Returning true stops the text area from
                    // accepting it after all.
                    event->ignore();
                    return true;
                }
                // Reached when no action took the shortcut: Ctrl+C without a selection arrives
                // here because copying is disabled, and must not fall through to the text area's
                // own copy.
                return true;  // a disabled command: the key does nothing
            }
        }
    }
    return QDialog::eventFilter(objekt, event);
}

void TextEdit::SymbolBefehl(int element, void (TextEdit::*befehl)()) {
    // The pressed look shows that the button's command is running.
    QPointer<QPushButton> knopf = Symbol[std::size_t(element)];
    if (knopf) knopf->setDown(true);
    (this->*befehl)();
    if (knopf) knopf->setDown(false);
}

QString TextEdit::AnzeigeText() const {
    // A line separator (U+2028) is a character of its line, not a line break.
    QString t = Text->document()->toRawText();
    // One character for one, so an index into the result is also a cursor position in the text
    // area; CaretPosition relies on this.
    t.replace(QChar::ParagraphSeparator, u'\n');
    return t;
}

// Gives one entry per line break, which is one fewer than there are blocks: three lines yield two
// entries. The last block is left out, as no line end follows it.
std::vector<int> TextEdit::Zeilenenden() const {
    std::vector<int> enden;
    const QTextDocument* d = Text->document();
    enden.reserve(std::size_t(d->blockCount()));
    for (QTextBlock b = d->begin(); b.isValid() && b.next().isValid(); b = b.next())
        enden.push_back(b.userState());
    return enden;
}

// Assigns the entries to the blocks in order; blocks beyond the list get kNeu. With two entries
// and three blocks the third becomes kNeu.
void TextEdit::ZeilenendenSetzen(const std::vector<int>& enden) {
    std::size_t i = 0;
    for (QTextBlock b = Text->document()->begin(); b.isValid(); b = b.next(), ++i)
        b.setUserState(i < enden.size() ? enden[i] : kNeu);
}

// Runs a change that may lose the blocks' states and puts them back afterwards. They are matched
// by line position alone, and just when the number of breaks is the same; otherwise the states
// stay as the change left them.
void TextEdit::ZeilenendenBehalten(const std::function<void()>& aenderung) {
    // Taken before the change, since replacing text can create new blocks without their states.
    const std::vector<int> enden = Zeilenenden();
    aenderung();
    if (Zeilenenden().size() == enden.size()) ZeilenendenSetzen(enden);
}

// Returns the start of the selection as a position in the program's text, counted from 0.
std::size_t TextEdit::CaretPosition() const {
    const QString anzeige = AnzeigeText();
    const int stelle = Text->textCursor().selectionStart();
    const std::size_t pos = ProgrammPos(anzeige, stelle);
    // The line feed of a line break and the next line's first character share one text-area
    // position; a selection that began on the line feed keeps that start.
    if (auswahlStart_ + 1 == pos && stelle > 0 && anzeige.at(stelle - 1) == u'\n')
        return auswahlStart_;
    return pos;
}

// Selects a range given in program positions, converting both ends with the same mapping.
void TextEdit::Auswaehlen(std::size_t start, std::size_t laenge) {
    const Spiegel s = Spiegeln(AnzeigeText());
    // Remembered because the text area cannot tell a start on the line feed from one on the
    // character after it; CaretPosition reads it back.
    auswahlStart_ = start;
    QTextCursor c = Text->textCursor();
    // The first call drops the old anchor, the second moves just the cursor, so the range lies
    // between the two.
    c.setPosition(s.AnzeigePos(start));
    c.setPosition(s.AnzeigePos(start + laenge), QTextCursor::KeepAnchor);
    Text->setTextCursor(c);
    Text->ensureCursorVisible();
}

void TextEdit::MarkierungZeigen() {
    const bool markiert = Text->textCursor().hasSelection();
    PulAusschneiden->setEnabled(markiert);
    PulKopieren->setEnabled(markiert);
    mnuMark->setEnabled(markiert);
}

void TextEdit::BearbeitenZeigen() {
    MarkierungZeigen();
    // Clipboard content without text, such as a picture alone, leaves pasting disabled.
    PulEinfuegen->setEnabled(!QGuiApplication::clipboard()->text().isEmpty());
}

void TextEdit::Anleitung() {
    common::HilfeInhalt(this, [this](QWidget* hilfe) { env::UeberFensterZentrieren(hilfe, this); });
}

// Builds the status from the end of the selection. With "ab", CR, LF, "cd" and the cursor after
// "c", e is 5 and n is 6: one carriage return lies before it, so the line is 2, and the count
// reads 6 / 7.
void TextEdit::StatusZeigen() {
    const QString anzeige = AnzeigeText();
    const Spiegel s = Spiegeln(anzeige);
    // The selection's end is used, not its start; without a selection both are the cursor.
    const std::size_t e = ProgrammPos(anzeige, Text->textCursor().selectionEnd());
    const std::size_t n = s.Laenge();
    const std::size_t zeile =
        common::InCount(platform::utf8::prefix(s.text, std::min(e, n)), "\r") + 1;
    std::string status = std::to_string(zeile) + ". Zeile - " +
                         common::Format(double(e + 1), "#,###") + " / " +
                         common::Format(double(n + 1), "#,###") + " Zeichen";
    const bool rot = n > kFuellGrenze;
    if (rot)
        status += " - Speicher zu " +
                  std::to_string(static_cast<long>(double(n) / kFuellVoll * 100)) + "% voll";
    const QString neu = common::ZuQt(status);
    // The timer calls this several times a second; an unchanged text does not touch the label.
    if (neu != statusText_) {
        statusText_ = neu;
        BezTxtInfo->setText(neu);
    }
    // The colour is set when the limit is crossed in either direction. The property makes the
    // first call set it as well, even if statusRot_ already agrees.
    if (rot != statusRot_ || BezTxtInfo->property("farbeGesetzt").isNull()) {
        statusRot_ = rot;
        QPalette p = BezTxtInfo->palette();
        p.setColor(QPalette::WindowText, rot ? QColor(255, 0, 0) : QColor(0, 0, 0));
        BezTxtInfo->setPalette(p);
        BezTxtInfo->setProperty("farbeGesetzt", true);
    }
}

}  // namespace windows
