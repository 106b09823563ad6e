/*
 * Shows a Lernstand in a modal dialog: the totals on top, then the chart, two tables in tabs and a
 * row of buttons. The constructor takes the data over, derives the bars from it and builds the
 * widgets from top to bottom; the table callbacks read stand_ and balken_ through the window, so
 * neither may change once the widgets exist. Both save buttons take the same path: ask for a file
 * name, build the bytes in memory, hand them to Schreiben. The practice button leaves a flag for
 * the caller and closes the dialog.
 */
#include "app/lernstand_fenster.h"

#include <QBoxLayout>
#include <QBuffer>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <limits>

#include "app/lernstand_diagramm.h"
#include "app/lernstand_tabelle.h"
#include "common/fehlertexte.h"
#include "common/qt/ui_text.h"
#include "common/texte.h"
#include "common/zahlen.h"
#include "platform/runtime_error.h"
#include "platform/safe_file.h"
#include "platform/screen.h"
#include "windows/dateidialog.h"

namespace app {
namespace {

QString Zahl(double wert, const char* muster) {
    return common::ZuQt(common::Format(wert, muster));
}

// The number itself goes along as the sort key, so that 10 comes after 9; compared as text it
// would come before.
LernTabelle::Zelle Ganzzahl(long wert) {
    return {QString::number(wert), qlonglong(wert)};
}

// Runs without a date sort after all dated ones: they are the most recent.
LernTabelle::Zelle Datum(const std::optional<platform::LocalTime>& datum, bool mitZeit) {
    // Packs the fields into one decimal number, two digits for each part after the year:
    // 19.12.2026 10:15:33 gives 20261219101533, so comparing keys compares times. Converting the
    // year first carries the whole calculation out in 64 bits; an int would overflow. The key
    // keeps the time of day even when mitZeit is false.
    const qlonglong schluessel =
        datum ? ((((qlonglong(datum->year) * 100 + datum->month) * 100 + datum->day) * 100 +
                  datum->hour) *
                     100 +
                 datum->minute) *
                        100 +
                    datum->second
              : std::numeric_limits<qlonglong>::max();
    return {DatumText(datum, mitZeit), schluessel};
}

// Just n == 1 takes the singular, so zero reads "0 Läufe".
QString Anzahl(long n, const char* eins, const char* mehr) {
    return QString::number(n) + QLatin1Char(' ') + QString::fromUtf8(n == 1 ? eins : mehr);
}

QString SummenText(const Lernstand& stand) {
    QString text = Anzahl(stand.LaufAnzahl(), "Lauf", "Läufe") + QStringLiteral(", ") +
                   Anzahl(stand.Fragen(), "Frage", "Fragen") + QStringLiteral(", ") +
                   Anzahl(stand.Falsch(), "falsche Antwort", "falsche Antworten");
    // Without any answer there is no percentage, and the phrase is left out instead of claiming 0
    // %.
    if (const auto prozent = stand.ProzentRichtig())
        text += QStringLiteral(", %1 % richtig beantwortet").arg(*prozent);
    if (stand.NichtErkannt > 0)
        text += QLatin1Char('\n') +
                Anzahl(stand.NichtErkannt, "Zeile nicht erkannt", "Zeilen nicht erkannt");
    if (stand.TexteGekappt)
        text += QStringLiteral("\nNicht alle Texte haben in der Tabelle Platz.");
    return text;
}

// A text from the log that a spreadsheet would take for a formula ("=HYPERLINK(...)", "+1",
// "@SUM") is written behind an apostrophe, which spreadsheets read as "this is text".
bool SiehtAusWieFormel(const QString& feld) {
    static const QString anfaenge = QStringLiteral("=+-@\t\r");
    return !feld.isEmpty() && anfaenge.contains(feld.front());
}

QString CsvFeld(QString feld) {
    // The apostrophe goes in before the quoting, so it ends up inside the quotes: =A1;"x" becomes
    // "'=A1;""x""".
    if (SiehtAusWieFormel(feld)) feld.prepend(QLatin1Char('\''));
    if (!feld.contains(QLatin1Char(';')) && !feld.contains(QLatin1Char('"')) &&
        !feld.contains(QLatin1Char('\n')) && !feld.contains(QLatin1Char('\r')))
        return feld;
    // Inner quotes are doubled before the outer pair is added; the other way round, the outer pair
    // would be doubled too.
    feld.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QLatin1Char('"') + feld + QLatin1Char('"');
}

// The comparison ignores case and a different ending is kept: "Bild.PNG" stays as it is, "Bild.v2"
// becomes "Bild.v2.png".
QString MitEndung(QString pfad, const QString& endung) {
    if (!pfad.endsWith(endung, Qt::CaseInsensitive)) pfad += endung;
    return pfad;
}

}  // namespace

// The initialisers run in the order the members are declared: stand_ must come before balken_ and
// jeTag_, which read it. jeTag_ repeats the test Balken makes with the same limit, so that
// headings and bars agree: 40 runs give a bar per run, 41 a bar per day.
LernstandFenster::LernstandFenster(Lernstand stand, bool ueben, bool speichern, QWidget* eltern)
    : QDialog(eltern, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      stand_(std::move(stand)),
      balken_(Balken(stand_, kBalkenJeLauf)),
      jeTag_(stand_.LaufAnzahl() > long(kBalkenJeLauf)) {
    setObjectName(QStringLiteral("Lernstand"));
    setWindowTitle(QStringLiteral("Lernstand"));
    setModal(true);
    auto* spalte = new QVBoxLayout(this);
    SummeAnlegen();
    spalte->addWidget(summe_);
    diagramm_ = new LernDiagramm(this);
    // The chart gets the address of the member, so balken_ has to be complete by now.
    diagramm_->Setzen(&balken_, jeTag_);
    spalte->addWidget(diagramm_, 3);
    TabellenAnlegen();
    spalte->addWidget(reiter_, 2);
    // Comes after the layout is installed, since the button row is appended to it.
    KnoepfeAnlegen(ueben, speichern);
    reiter_->currentWidget()->setFocus();
    resize(720, 600);
}

void LernstandFenster::SummeAnlegen() {
    summe_ = new QLabel(SummenText(stand_), this);
    summe_->setObjectName(QStringLiteral("BezSumme"));
    // Reachable with Tab, so that a screen reader reads the totals like every other figure.
    summe_->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    summe_->setFocusPolicy(Qt::StrongFocus);
    summe_->setAccessibleName(QStringLiteral("Summen"));
}

QTableView* LernstandFenster::Ansicht(const char* name, LernTabelle* tabelle,
                                      const QString& beschreibung) {
    auto* ansicht = new QTableView(this);
    ansicht->setObjectName(QString::fromLatin1(name));
    ansicht->setModel(tabelle);
    ansicht->setAccessibleName(beschreibung);
    ansicht->verticalHeader()->hide();
    ansicht->setSelectionBehavior(QAbstractItemView::SelectRows);
    ansicht->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab moves on to the next control instead of walking through the cells, so the keyboard can
    // leave the table.
    ansicht->setTabKeyNavigation(false);
    ansicht->horizontalHeader()->setStretchLastSection(true);
    // No column sorted at first: the texts stay most missed first, the runs in their order.
    ansicht->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // Switching sorting on sorts at once by the header's current indicator, which is why the
    // indicator had to be cleared first.
    ansicht->setSortingEnabled(true);
    ansicht->resizeColumnsToContents();
    // The position in tabellen_ must equal the tab's index, because TabelleSpeichern looks the
    // table up by the current tab. Call this once per tab, in tab order.
    tabellen_.push_back(tabelle);
    return ansicht;
}

void LernstandFenster::TabellenAnlegen() {
    auto* fehler = new LernTabelle(
        {QStringLiteral("Anzahl"), QStringLiteral("Zuletzt"), QStringLiteral("Text")},
        int(stand_.Texte.size()),
        [this](int z, int s) -> LernTabelle::Zelle {
            const FehlerText& t = stand_.Texte[std::size_t(z)];
            if (s == 0) return Ganzzahl(t.Anzahl);
            if (s == 1) return Datum(t.Zuletzt, false);
            const QString text = common::ZuQt(t.Text);
            return {text, text};
        },
        this);
    // A bar per day may join runs of different times, so the first column then shows a date
    // without a time and its heading changes to match.
    auto* laeufe = new LernTabelle(
        {jeTag_ ? QStringLiteral("Tag") : QStringLiteral("Lauf"), QStringLiteral("Läufe"),
         QStringLiteral("Fragen"), QStringLiteral("Fehler"), QStringLiteral("Fehler je Frage")},
        int(balken_.size()),
        [this](int z, int s) -> LernTabelle::Zelle {
            const LernBalken& b = balken_[std::size_t(z)];
            switch (s) {
                case 0:
                    return Datum(b.Datum, !jeTag_);
                case 1:
                    return Ganzzahl(b.Laeufe);
                case 2:
                    return Ganzzahl(b.Fragen);
                case 3:
                    return Ganzzahl(b.Falsch);
                default:
                    // The key is the unrounded ratio, so rows whose shown text is the same still
                    // sort by their exact values.
                    return {Zahl(b.FehlerJeFrage(), "0.00"), b.FehlerJeFrage()};
            }
        },
        this);
    reiter_ = new QTabWidget(this);
    reiter_->setObjectName(QStringLiteral("Tabellen"));
    reiter_->addTab(
        Ansicht("TabFehler", fehler, QStringLiteral("Am häufigsten falsch beantwortet")),
        QStringLiteral("&Häufigste Fehler"));
    reiter_->addTab(Ansicht("TabLaeufe", laeufe, DiagrammTitel(jeTag_)), QStringLiteral("&Läufe"));
}

void LernstandFenster::KnoepfeAnlegen(bool ueben, bool speichern) {
    auto* zeile = new QHBoxLayout;
    auto knopf = [&](const char* name, const char* text) {
        auto* k = new QPushButton(common::ZuQt(text), this);
        k->setObjectName(QString::fromLatin1(name));
        // In a dialog, push buttons are auto-default unless told otherwise, and Enter could then
        // press whichever has the focus. Here Enter is meant for the one default button set below.
        k->setAutoDefault(false);
        zeile->addWidget(k);
        return k;
    };
    QPushButton* befUeben = knopf("BefUeben", "&Fehler üben");
    befUeben->setEnabled(ueben);
    connect(befUeben, &QPushButton::clicked, this, [this] {
        // Set before accept(), so that the caller finds the choice in UebenGewaehlt() as soon as
        // the dialog has closed.
        ueben_ = true;
        accept();
    });
    QPushButton* befBild = knopf("BefBild", "&Bild speichern...");
    QPushButton* befTabelle = knopf("BefTabelle", "&Tabelle speichern...");
    befBild->setEnabled(speichern);
    befTabelle->setEnabled(speichern);
    connect(befBild, &QPushButton::clicked, this, &LernstandFenster::BildSpeichern);
    connect(befTabelle, &QPushButton::clicked, this, &LernstandFenster::TabelleSpeichern);
    zeile->addStretch();
    QPushButton* befOk = knopf("BefOk", "&Schließen");
    befOk->setDefault(true);
    // Closing counts as reject and leaves ueben_ false.
    connect(befOk, &QPushButton::clicked, this, &QDialog::reject);
    // The cast holds because the constructor installs a QVBoxLayout; a different outer layout
    // there needs a change here.
    static_cast<QVBoxLayout*>(layout())->addLayout(zeile);
}

// Exports the text of the cells, not their sort keys, with the column titles as the first line.
// The last row ends in CR LF too, and a table without rows gives just the titles.
QByteArray LernstandFenster::TabelleAlsCsv(const LernTabelle& tabelle) {
    QStringList kopf;
    for (const QString& spalte : tabelle.Spalten()) kopf << CsvFeld(spalte);
    QString text = kopf.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    for (int z = 0; z < tabelle.rowCount(); ++z) {
        QStringList felder;
        for (int s = 0; s < tabelle.columnCount(); ++s) felder << CsvFeld(tabelle.Text(z, s));
        text += felder.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    }
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

// A temporary file renamed into place, so a failed save leaves the old file whole; a link
// another user planted in a folder others may write to is not written through.
bool LernstandFenster::Schreiben(const QString& pfad, const QByteArray& daten) {
    // The length is passed explicitly, since PNG data contains zero bytes that would end a C
    // string early. The result is 0 or an errno value.
    const int fehler =
        platform::replaceFile(QFile::encodeName(pfad).toStdString(),
                              std::string_view(daten.constData(), std::size_t(daten.size())));
    if (fehler == 0) return true;
    // The failure is reported to the user right here, so the callers can ignore the returned
    // false.
    platform::MessageBox box;
    box.text = common::MeldungsText("Die Datei " + common::AussenText(common::VonQt(pfad)) +
                                    " kann nicht geschrieben werden:~" +
                                    common::SystemText(platform::errorNumberFromErrno(fehler)));
    box.title = "Lernstand";
    box.buttons = platform::Buttons::Ok;
    box.icon = platform::Icon::Exclamation;
    platform::screen().messageBox(box);
    return false;
}

// The file the user names; the ending is added when it is missing. Empty when cancelled.
QString LernstandFenster::Ziel(const QString& titel, const QString& filter, const QString& endung) {
    // AnyFile admits the name of a file that does not exist yet.
    const auto pfad =
        windows::DateiDialog::DateiOeffnen(this, {titel, {filter}, QFileDialog::AnyFile, {}, true});
    return pfad ? MitEndung(*pfad, endung) : QString();
}

void LernstandFenster::BildSpeichern() {
    const QString pfad = Ziel(QStringLiteral("Bild speichern"), QStringLiteral("PNG-Bild (*.png)"),
                              QStringLiteral(".png"));
    if (pfad.isEmpty()) return;
    QByteArray daten;
    QBuffer puffer(&daten);
    puffer.open(QIODevice::WriteOnly);
    // Drawn at a fixed size, so the saved picture does not depend on how large the window is. The
    // buffer writes straight into daten, which is complete once save() returns.
    diagramm_->Bild(QSize(960, 400)).save(&puffer, "PNG");
    Schreiben(pfad, daten);
}

void LernstandFenster::TabelleSpeichern() {
    const QString pfad = Ziel(QStringLiteral("Tabelle speichern"),
                              QStringLiteral("CSV-Tabelle (*.csv)"), QStringLiteral(".csv"));
    if (pfad.isEmpty()) return;
    // Saves the table of the tab in front: index 0 is the missed texts, 1 the runs.
    Schreiben(pfad, TabelleAlsCsv(*tabellen_[std::size_t(reiter_->currentIndex())]));
}

}  // namespace app
