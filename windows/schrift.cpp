/*
 * Builds the dialog for choosing a font, its size, its attributes and two colours, and controls
 * when it loads, shows and closes. The constructor creates all widgets at fixed positions; the
 * font list and the first sixteen colours of each ring wait for `Laden`, which runs before the
 * first display through either `exec` or `setVisible`. User input reaches the handlers by signals,
 * and most of the choices end in `Anwenden`. Ok, cancel, Escape and the system menu's close all
 * pass through `Schliessen`, which records the outcome in the hidden `Abbruch` box for the caller
 * to read.
 */
#include "windows/schrift.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

#include "common/fehlermeldung.h"
#include "common/qt/schrift.h"
#include "common/qt/twips.h"
#include "common/qt/ui_text.h"
#include "common/schritte.h"
#include "common/ton.h"
#include "env/qt/hintergrund.h"
#include "env/qt/platzierung.h"
#include "platform/screen.h"
#include "windows/schrift_intern.h"

namespace windows {
namespace {

using common::PxRect;
using common::ZuQt;
using namespace schriftintern;

// The standard 16-colour palette, by index.
constexpr std::array<QRgb, 16> kPalette = {
    qRgb(0, 0, 0),       qRgb(0, 0, 128),   qRgb(0, 128, 0),   qRgb(0, 128, 128),
    qRgb(128, 0, 0),     qRgb(128, 0, 128), qRgb(128, 128, 0), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(0, 0, 255),   qRgb(0, 255, 0),   qRgb(0, 255, 255),
    qRgb(255, 0, 0),     qRgb(255, 0, 255), qRgb(255, 255, 0), qRgb(255, 255, 255)};
// These follow the palette in each ring: box 16 takes entry 0, box 19 entry 3.
constexpr std::array<QRgb, 4> kHelleFarben = {qRgb(255, 255, 224), qRgb(192, 255, 192),
                                              qRgb(192, 192, 255), qRgb(255, 192, 255)};

const char* const kFehlerZusammenstellen = "Fehler beim Zusammenstellen der Schriften.";

// Takes plain ASCII only, because each byte becomes one character. Name("Farbe", 3) gives
// "Farbe3"; a negative number appends nothing.
QString Name(const char* ascii, int nummer = -1) {
    QString n = QString::fromLatin1(ascii);
    return nummer < 0 ? n : n + QString::number(nummer);
}
// Written with escapes and kept apart from `Name`, whose Latin-1 reading would split a UTF-8
// umlaut into two characters.
const QString kGroesse = QStringLiteral("Gr\u00f6\u00dfe");

// A colour box is drawn by hand: its colour fills it, and while it has the keyboard focus a
// dashed frame of black and white shows on any colour, so that Space never changes a colour
// the user cannot see is chosen.
class FarbKasten : public QPushButton {
  public:
    using QPushButton::QPushButton;
    // An invalid colour, as before loading, is painted as the ordinary button colour.
    QColor farbe;

  protected:
    // The base class is not called, so neither a caption nor a pressed look is drawn.
    void paintEvent(QPaintEvent*) override {
        QPainter maler(this);
        // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle's size,
        // so the full `rect()` would lose them.
        const QRect r = rect().adjusted(0, 0, -1, -1);
        maler.fillRect(r, farbe.isValid() ? farbe : palette().color(QPalette::Button));
        maler.setPen(QColor(128, 128, 128));
        maler.drawRect(r);
        if (!hasFocus()) return;
        const QRect innen = r.adjusted(2, 2, -2, -2);
        // The solid white frame goes first: the gaps between the black dashes then show white, and
        // one of the two stands out on any fill.
        maler.setPen(QPen(Qt::white, 1));
        maler.drawRect(innen);
        maler.setPen(QPen(Qt::black, 1, Qt::DashLine));
        maler.drawRect(innen);
    }
};

// The cast is unchecked, so `kasten` must be one of the boxes made in `FarbenBauen`.
void FaerbeKasten(QPushButton* kasten, const QColor& farbe) {
    static_cast<FarbKasten*>(kasten)->farbe = farbe;
    kasten->update();
}

int Textbreite(const QFont& schrift, const QString& text) {
    return QFontMetrics(schrift).horizontalAdvance(text);
}

}  // namespace

// Drops a foundry in brackets at the end of a name and keeps the first of equal names, in the
// order given. "Courier [Adobe]" and "Courier [Bitstream]" become one "Courier"; brackets
// elsewhere in a name stay. The comparison is case-sensitive, and an empty list stays empty.
QStringList EineJeFamilie(const QStringList& schriften) {
    static const QRegularExpression giesserei(QStringLiteral(" \\[[^\\]]*\\]$"));
    QStringList familien;
    for (QString name : schriften) {
        name.remove(giesserei);
        if (!familien.contains(name)) familien << name;
    }
    return familien;
}

Schriftquelle SystemSchriften() {
    return {[] { return QFontDatabase::families(); }, Textbreite};
}

// Nothing here is laid out automatically, hence the fixed size. Qt's default Tab order follows the
// creation of the widgets, so reordering the build calls changes the way the keyboard moves
// through the window.
Schrift::Schrift(QWidget* trainingsfenster, Schriftquelle quelle)
    : QDialog(trainingsfenster, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                    Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      quelle_(std::move(quelle)) {
    setObjectName(QStringLiteral("Schrift"));
    setWindowTitle(ZuQt("Schriften und Farben"));
    setFont(common::Beschriftungsschrift());
    setFixedSize(common::Px(7590), common::Px(4590));

    SchriftartBauen();
    GroesseBauen();
    AttributeBauen();
    BefehleBauen();
    FarbenBauen();
    BeispielBauen();

    // Never shown: it only holds whether the window ended in a cancel.
    Abbruch = new QCheckBox(ZuQt("Abbruch"), this);
    Abbruch->setObjectName(Name("Abbruch"));
    Abbruch->hide();
}

void Schrift::SchriftartBauen() {
    auto* rahmen = new QGroupBox(ZuQt("True-Type-Schriftart"), this);
    rahmen->setObjectName(Name("TTFSchriftart"));
    rahmen->setGeometry(PxRect(120, 120, 2175, 1215));

    Bezeichnung = new QComboBox(rahmen);
    Bezeichnung->setObjectName(Name("Bezeichnung"));
    Bezeichnung->setEditable(true);
    // Text typed into the box does not become an entry of the font list.
    Bezeichnung->setInsertPolicy(QComboBox::NoInsert);
    Bezeichnung->setGeometry(PxRect(120, 360, 1935, 315));
    // `activated` comes from the user's choice alone, so refilling the list in `Laden` does not
    // trigger `Anwenden`.
    connect(Bezeichnung, &QComboBox::activated, this, [this] { Anwenden(); });

    KeinProportional = new QCheckBox(ZuQt("keine &Proportional"), rahmen);
    KeinProportional->setObjectName(Name("KeinProportional"));
    KeinProportional->setGeometry(PxRect(120, 720, 1935, 375));
    connect(KeinProportional, &QCheckBox::clicked, this, [this] { FestbreitenFilter(); });
}

void Schrift::GroesseBauen() {
    auto* rahmen = new QGroupBox(ZuQt(std::string("Schriftgröß") + "e"), this);
    // The lowered word "größe" completes the name to "Schriftgröße".
    rahmen->setObjectName(QStringLiteral("Schrift") + kGroesse.toLower());
    rahmen->setGeometry(PxRect(120, 1440, 2175, 735));

    BezGroesse = new QLabel(ZuQt("12"), rahmen);
    BezGroesse->setObjectName(QStringLiteral("Bez") + kGroesse);
    BezGroesse->setGeometry(PxRect(120, 360, 615, 255));

    const std::array<const char*, 3> beschriftung = {"-", "+", "12"};
    const std::array<int, 3> links = {840, 1200, 1680};
    for (int i = 0; i < 3; ++i) {
        auto* knopf = new QPushButton(ZuQt(beschriftung[i]), rahmen);
        knopf->setObjectName(QStringLiteral("Bef") + kGroesse + QString::number(i));
        knopf->setGeometry(PxRect(links[i], 360, i == 2 ? 375 : 255, 255));
        // Keeps Enter from pressing a size button that has the focus; the dialog's autoDefault
        // buttons, Ok and Abbrechen, take it.
        knopf->setAutoDefault(false);
        BefGroesse[i] = knopf;
    }
    connect(BefGroesse[0], &QPushButton::clicked, this, [this] {
        GroessenSchritt(-1);
        Anwenden();
    });
    connect(BefGroesse[1], &QPushButton::clicked, this, [this] {
        GroessenSchritt(+1);
        Anwenden();
    });
    connect(BefGroesse[2], &QPushButton::clicked, this, [this] {
        // The size is read from the button's own caption, so "12" sets 12; changing the caption
        // changes the size it sets.
        common::SchritteUeberspringen({[this] { SetzeGroesse(BefGroesse[2]->text().toDouble()); }});
        Anwenden();
    });
}

void Schrift::AttributeBauen() {
    auto* rahmen = new QGroupBox(ZuQt("Schriftattribute"), this);
    rahmen->setObjectName(Name("Schriftattribute"));
    rahmen->setGeometry(PxRect(120, 2280, 2175, 1215));

    // `rahmen` is captured by reference and ends with this method, so the connected handler may
    // capture only `this`.
    const auto kasten = [&](const char* name, const char* text, int oben) {
        auto* k = new QCheckBox(ZuQt(text), rahmen);
        k->setObjectName(Name(name));
        // Wider than the frame needs at 8.25 points, so that "unterstrichen" is not cut.
        k->setGeometry(PxRect(120, oben, 1935, 255));
        connect(k, &QCheckBox::clicked, this, [this] { Anwenden(); });
        return k;
    };
    Fett = kasten("Fett", "fett", 360);
    kursiv = kasten("kursiv", "kursiv", 600);
    unterstrichen = kasten("unterstrichen", "unterstrichen", 840);
}

void Schrift::BefehleBauen() {
    BefOk = new QPushButton(ZuQt("&Ok"), this);
    BefOk->setObjectName(Name("BefOk"));
    BefOk->setGeometry(PxRect(120, 3600, 2175, 375));
    connect(BefOk, &QPushButton::clicked, this, [this] { Schliessen(false); });

    BefAbbruch = new QPushButton(ZuQt("&Abbrechen"), this);
    BefAbbruch->setObjectName(Name("BefAbbruch"));
    BefAbbruch->setGeometry(PxRect(120, 4080, 2175, 375));
    connect(BefAbbruch, &QPushButton::clicked, this, [this] { Schliessen(true); });
}

void Schrift::FarbenBauen() {
    struct Ring {
        const char* name;
        const char* titel;
        int oben;
        std::array<const char*, 3> bezeichnungen;
    };
    // The label names of the second ring run backwards from left to right, so they are listed
    // instead of being counted up.
    const std::array<Ring, 2> ringe = {Ring{"SchriftVordergrundfarbe",
                                            "Vordergrundfarbe",
                                            120,
                                            {"Bezeichnung1", "Bezeichnung2", "Bezeichnung3"}},
                                       Ring{"SchriftHintergrundfarbe",
                                            "Hintergrundfarbe",
                                            1320,
                                            {"Bezeichnung6", "Bezeichnung5", "Bezeichnung4"}}};
    const std::array<const char*, 3> komponenten = {"rot ", "grün ", "blau "};
    const std::array<int, 3> laufLinks = {480, 2160, 3840};
    const std::array<int, 3> bezLinks = {120, 1800, 3480};

    for (int r = 0; r < 2; ++r) {
        auto* rahmen = new QGroupBox(ZuQt(ringe[r].titel), this);
        rahmen->setObjectName(Name(ringe[r].name));
        rahmen->setGeometry(PxRect(2400, ringe[r].oben, 5055, 1095));
        for (int i = 0; i < kZweiterRing; ++i) {
            // Both rings share one array: box 3 of the background is `kZweiterRing` + 3. Indices
            // from 16 on read `kHelleFarben`, so `kZweiterRing` must not exceed 20.
            const int k = r * kZweiterRing + i;
            auto* kasten = new FarbKasten(rahmen);
            kasten->setObjectName(Name("Farbe", k));
            // Boxes 255 wide stand 240 apart and overlap by 15 twips, so neighbours share a
            // border. Twenty of them end at 120 + 19 * 240 + 255 = 4935, inside the frame's 5055.
            kasten->setGeometry(PxRect(120 + 240 * i, 360, 255, 255));
            kasten->setAutoDefault(false);
            // The light colours are set once here; `Laden` fills only the first sixteen boxes of
            // each ring.
            if (i >= 16) {
                farben_[k] = QColor(kHelleFarben[i - 16]);
                FaerbeKasten(kasten, farben_[k]);
            }
            // `k` is captured by value because the loop variable is gone when the click comes.
            connect(kasten, &QPushButton::clicked, this, [this, k] { FarbeGewaehlt(k); });
            Farbe[k] = kasten;
        }
        for (int i = 0; i < 3; ++i) {
            // Bars 0 to 2 are red, green and blue of the foreground, 3 to 5 those of the
            // background; background blue is 1 * 3 + 2 = 5.
            const int k = r * 3 + i;
            auto* bez = new QLabel(ZuQt(komponenten[i]), rahmen);
            bez->setObjectName(Name(ringe[r].bezeichnungen[i]));
            bez->setGeometry(PxRect(bezLinks[i], 720, 375, 255));
            auto* lauf = new QScrollBar(Qt::Horizontal, rahmen);
            lauf->setObjectName(Name("Lauf", k));
            lauf->setGeometry(PxRect(laufLinks[i], 720, 1095, 255));
            lauf->setRange(0, 255);
            lauf->setSingleStep(3);
            lauf->setPageStep(10);
            lauf->setInvertedControls(false);  // the right arrow key raises the value
            // Reached with Tab and moved with the arrow and page keys, named for a reader.
            lauf->setFocusPolicy(Qt::StrongFocus);
            // Reads for example "Vordergrundfarbe rot"; trimming removes the blank that ends the
            // label text.
            lauf->setAccessibleName(ZuQt(ringe[r].titel) + QLatin1Char(' ') +
                                    ZuQt(komponenten[i]).trimmed());
            // Unlike `clicked`, `valueChanged` also fires when code sets a new value, so
            // `LaufGeaendert` runs for both. Connecting after the range is set keeps the set-up
            // itself silent.
            connect(lauf, &QScrollBar::valueChanged, this, [this, k] { LaufGeaendert(k); });
            Lauf[k] = lauf;
        }
    }
}

void Schrift::BeispielBauen() {
    auto* rahmen = new QGroupBox(ZuQt("Schriftbeispiel"), this);
    rahmen->setObjectName(Name("Schriftbeispiel"));
    rahmen->setGeometry(PxRect(2400, 2520, 5055, 1935));

    Wahl = new QLineEdit(ZuQt("Schrift-Demo"), rahmen);
    Wahl->setObjectName(Name("Wahl"));
    Wahl->setGeometry(PxRect(120, 240, 4815, 1575));
    // The sample only shows the choice; it never takes input.
    Wahl->setReadOnly(true);
    Wahl->setAcceptDrops(false);
    Wahl->setContextMenuPolicy(Qt::NoContextMenu);
    Wahl->installEventFilter(this);
    // Setting a text leaves the caret at its end, which would scroll a long sample away from its
    // beginning.
    connect(Wahl, &QLineEdit::textChanged, Wahl, [this] { Wahl->setCursorPosition(0); });
    // A selection would paint the sample in the highlight colours, hiding the chosen ones.
    connect(Wahl, &QLineEdit::selectionChanged, Wahl, [this] {
        // `deselect` emits the signal again; the test ends that recursion.
        if (Wahl->hasSelectedText()) Wahl->deselect();
    });
}

// The box keeps its designed width; the list it opens is as wide as the longest name.
void Schrift::ListeVerbreitern() {
    // With a longest name of 200 pixels, a frame of 1, a scroll bar of 16 and a focus margin of 2,
    // the list gets 200 + 2 + 16 + 8 + 8 = 234. It measures the entries present, so it must run
    // after the box is filled.
    QAbstractItemView* ansicht = Bezeichnung->view();
    int weite = 0;
    for (int i = 0; i < Bezeichnung->count(); ++i)
        weite = std::max(weite, ansicht->fontMetrics().horizontalAdvance(Bezeichnung->itemText(i)));
    const int rand = 2 * ansicht->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                     4 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 8;
    ansicht->setMinimumWidth(weite + rand);
}

bool Schrift::eventFilter(QObject* objekt, QEvent* event) {
    // A sample wider than its field shows its beginning: the field would otherwise scroll to
    // its caret at the end of the text.
    if (objekt == Wahl && (event->type() == QEvent::FontChange || event->type() == QEvent::Show ||
                           event->type() == QEvent::Resize))
        Wahl->setCursorPosition(0);
    // The sample hands the focus on at once: backwards after Shift+Tab, forwards for every other
    // reason, a mouse click included.
    if (objekt == Wahl && event->type() == QEvent::FocusIn) {
        const auto grund = static_cast<QFocusEvent*>(event)->reason();
        focusNextPrevChild(grund != Qt::BacktabFocusReason);
    }
    return QDialog::eventFilter(objekt, event);
}

// The window is loaded on its first display; without fonts it is not shown at all.
bool Schrift::Anzeigebereit() {
    // A load that found no fonts is repeated at the next attempt, while a successful one is kept.
    // The flags are reset before `Laden`, which sets `keineSchriften_` itself; resetting them
    // afterwards would lose its result.
    if (!geladen_ || keineSchriften_) {
        geladen_ = true;
        keineSchriften_ = false;
        Laden();
    }
    return !keineSchriften_;
}

int Schrift::exec() {
    // Without this return the modal loop would start although `setVisible` refuses to show the
    // window, and nothing could end it.
    if (!Anzeigebereit()) return QDialog::Rejected;
    // `QDialog::exec` shows the window through `setVisible`, which must not check a second time;
    // the old value returns however `exec` ends.
    const QScopedValueRollback<bool> geprueft(anzeigeGeprueft_, true);
    return QDialog::exec();
}

void Schrift::setVisible(bool visible) {
    // Covers a plain `show()`. Hiding, and showing a window already visible, pass straight
    // through.
    if (visible && !isVisible() && !anzeigeGeprueft_ && !Anzeigebereit()) return;
    QDialog::setVisible(visible);
}

void Schrift::Laden() {
    auto& bildschirm = platform::screen();
    common::SchritteAusfuehren(
        {
            [&] { bildschirm.setPointer(platform::PointerHourglass); },
            [&] { env::UeberFensterZentrieren(this, parentWidget(), env::Rand::AufDemBildschirm); },
            [&] { Abbruch->setChecked(false); },
            [&] {
                for (int i = 0; i < 16; ++i) {
                    // The same palette entry goes to the same place in both rings; entry 12, red,
                    // colours boxes 12 and 12 + `kZweiterRing`.
                    for (int k : {i, i + kZweiterRing}) {
                        farben_[k] = QColor(kPalette[i]);
                        FaerbeKasten(Farbe[k], farben_[k]);
                    }
                }
            },
            [&] {
                schriften_ = EineJeFamilie(quelle_.schriften());
                // A `return` leaves this step only: the following ones still run, here with an
                // empty list, and reset the pointer.
                if (!schriften_.isEmpty()) return;
                keineSchriften_ = true;
                // The window never appears in this case, so the caller finds the cancel recorded
                // here.
                Abbruch->setChecked(true);
                bildschirm.setPointer(platform::PointerDefault);  // no hourglass over the box
                common::Ton("#SystemHand");
                bildschirm.messageBox({"Es sind keine Druckerschriften installiert!",
                                       "Schriftauswahl", platform::Buttons::Ok,
                                       platform::Icon::Exclamation});
            },
            [&] {
                // Loading can happen more than once, so old entries are removed first.
                Bezeichnung->clear();
                Bezeichnung->addItems(schriften_);
                ListeVerbreitern();
            },
            [&] { bildschirm.setPointer(platform::PointerDefault); },
        },
        common::MitFehlermeldung(kFehlerZusammenstellen));
}

void Schrift::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, such as restoring a minimised window, and
    // need no new set-up.
    if (event->spontaneous()) return;
    common::SchritteUeberspringen({
        [this] { env::HintergrundWeiss(this); },
        [this] {
            // A sample text that is already set stays.
            if (Wahl->text().isEmpty()) Wahl->setText(ZuQt("Schrift-Demo"));
        },
        [this] { Auffrischen(); },
    });
}

void Schrift::closeEvent(QCloseEvent* event) {
    // A close from the system menu is a cancel; the window stays loaded for the caller.
    event->ignore();
    // A close that arrives when the window is already hidden changes nothing, so an earlier Ok
    // does not turn into a cancel.
    if (isVisible()) Schliessen(true);
}

// Escape arrives here from QDialog, and the detour through `Schliessen` records it as a cancel.
void Schrift::reject() {
    Schliessen(true);
}

// The flag is set before the dialog closes, so handlers of its closing signals already see it. The
// calls must name `QDialog`: a plain `reject()` would come back through the override above and
// recurse without end.
void Schrift::Schliessen(bool abgebrochen) {
    Abbruch->setChecked(abgebrochen);
    if (abgebrochen)
        QDialog::reject();
    else
        QDialog::accept();
}

}  // namespace windows
