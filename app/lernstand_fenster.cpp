#include "app/lernstand_fenster.h"

#include <QBoxLayout>
#include <QBuffer>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QTabWidget>
#include <QTableWidget>
#include <limits>

#include "app/lernstand_diagramm.h"
#include "common/qt/ui_text.h"
#include "common/texte.h"
#include "common/zahlen.h"
#include "platform/screen.h"
#include "windows/dateidialog.h"

namespace app {
namespace {

constexpr int kSortierSchluessel = Qt::UserRole + 1;

// Sorted by a key of its own (a number, a date), shown as its text.
class Zelle : public QTableWidgetItem {
  public:
    Zelle(const QString& text, const QVariant& schluessel) : QTableWidgetItem(text) {
        setData(kSortierSchluessel, schluessel);
        setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    }
    bool operator<(const QTableWidgetItem& andere) const override {
        const QVariant a = data(kSortierSchluessel), b = andere.data(kSortierSchluessel);
        if (a.typeId() == QMetaType::QString)
            return QString::localeAwareCompare(a.toString(), b.toString()) < 0;
        return QVariant::compare(a, b) == QPartialOrdering::Less;
    }
};

QString Zahl(double wert, const char* muster) {
    return common::ZuQt(common::Format(wert, muster));
}

Zelle* Ganzzahl(int wert) {
    return new Zelle(QString::number(wert), wert);
}

// Runs without a date sort after all dated ones: they are the most recent.
Zelle* Datum(const std::optional<platform::LocalTime>& datum, bool mitZeit) {
    const qlonglong schluessel =
        datum ? ((((qlonglong(datum->year) * 100 + datum->month) * 100 + datum->day) * 100 +
                  datum->hour) *
                     100 +
                 datum->minute) *
                        100 +
                    datum->second
              : std::numeric_limits<qlonglong>::max();
    return new Zelle(DatumText(datum, mitZeit), schluessel);
}

QString SummenText(const Lernstand& stand) {
    const auto prozent = stand.ProzentRichtig();
    QString text = QStringLiteral("%1 Läufe, %2 Fragen, %3 falsche Antworten")
                       .arg(stand.Laeufe.size())
                       .arg(stand.Fragen())
                       .arg(stand.Falsch());
    if (prozent) text += QStringLiteral(", %1 % richtig beantwortet").arg(*prozent);
    return text;
}

QString CsvFeld(QString feld) {
    if (!feld.contains(QLatin1Char(';')) && !feld.contains(QLatin1Char('"')) &&
        !feld.contains(QLatin1Char('\n')) && !feld.contains(QLatin1Char('\r')))
        return feld;
    feld.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QLatin1Char('"') + feld + QLatin1Char('"');
}

QString MitEndung(QString pfad, const QString& endung) {
    if (!pfad.endsWith(endung, Qt::CaseInsensitive)) pfad += endung;
    return pfad;
}

}  // namespace

LernstandFenster::LernstandFenster(const Lernstand& stand, bool ueben, bool speichern,
                                   QWidget* eltern)
    : QDialog(eltern, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Lernstand"));
    setWindowTitle(QStringLiteral("Lernstand"));
    setModal(true);
    auto* spalte = new QVBoxLayout(this);
    SummeAnlegen(stand);
    spalte->addWidget(summe_);
    diagramm_ = new LernDiagramm(this);
    const bool jeTag = stand.Laeufe.size() > kBalkenJeLauf;
    diagramm_->Setzen(Balken(stand, kBalkenJeLauf), jeTag);
    spalte->addWidget(diagramm_, 3);
    TabellenAnlegen(stand);
    spalte->addWidget(reiter_, 2);
    KnoepfeAnlegen(ueben, speichern);
    resize(720, 600);
}

void LernstandFenster::SummeAnlegen(const Lernstand& stand) {
    QString text = SummenText(stand);
    if (stand.NichtErkannt > 0)
        text += QStringLiteral("\n%1 Zeilen nicht erkannt").arg(stand.NichtErkannt);
    if (stand.TexteGekappt)
        text += QStringLiteral("\nNicht alle Texte haben in der Tabelle Platz.");
    summe_ = new QLabel(text, this);
    summe_->setObjectName(QStringLiteral("BezSumme"));
    // Reachable with Tab, so that a screen reader reads the totals like every other figure.
    summe_->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    summe_->setFocusPolicy(Qt::StrongFocus);
    summe_->setAccessibleName(QStringLiteral("Summen"));
}

QTableWidget* LernstandFenster::Tabelle(const char* name, const QStringList& spalten) {
    auto* tabelle = new QTableWidget(0, int(spalten.size()), this);
    tabelle->setObjectName(QString::fromLatin1(name));
    tabelle->setHorizontalHeaderLabels(spalten);
    tabelle->verticalHeader()->hide();
    tabelle->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabelle->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabelle->setTabKeyNavigation(false);
    tabelle->horizontalHeader()->setStretchLastSection(true);
    return tabelle;
}

void LernstandFenster::TabellenAnlegen(const Lernstand& stand) {
    fehler_ = Tabelle(
        "TabFehler", {QStringLiteral("Anzahl"), QStringLiteral("Zuletzt"), QStringLiteral("Text")});
    fehler_->setAccessibleName(QStringLiteral("Am häufigsten falsch beantwortet"));
    fehler_->setRowCount(int(stand.Texte.size()));
    for (int i = 0; i < int(stand.Texte.size()); ++i) {
        const FehlerText& t = stand.Texte[std::size_t(i)];
        fehler_->setItem(i, 0, Ganzzahl(t.Anzahl));
        fehler_->setItem(i, 1, Datum(t.Zuletzt, false));
        fehler_->setItem(i, 2, new Zelle(common::ZuQt(t.Text), common::ZuQt(t.Text)));
    }

    laeufe_ = Tabelle("TabLaeufe", {QStringLiteral("Datum"), QStringLiteral("Fragen"),
                                    QStringLiteral("Fehler"), QStringLiteral("Fehler je Frage")});
    laeufe_->setAccessibleName(QStringLiteral("Läufe"));
    laeufe_->setRowCount(int(stand.Laeufe.size()));
    for (int i = 0; i < int(stand.Laeufe.size()); ++i) {
        const LernLauf& l = stand.Laeufe[std::size_t(i)];
        const LernBalken einzeln{l.Datum, l.Fragen, l.Falsch, 1};
        laeufe_->setItem(i, 0, Datum(l.Datum, true));
        laeufe_->setItem(i, 1, Ganzzahl(l.Fragen));
        laeufe_->setItem(i, 2, Ganzzahl(l.Falsch));
        laeufe_->setItem(i, 3,
                         new Zelle(Zahl(einzeln.FehlerJeFrage(), "0.00"), einzeln.FehlerJeFrage()));
    }
    // No column sorted at first: the texts stay most missed first, the runs in their order.
    for (QTableWidget* t : {fehler_, laeufe_}) {
        t->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
        t->setSortingEnabled(true);
        t->resizeColumnsToContents();
    }

    reiter_ = new QTabWidget(this);
    reiter_->setObjectName(QStringLiteral("Tabellen"));
    reiter_->addTab(fehler_, QStringLiteral("&Häufigste Fehler"));
    reiter_->addTab(laeufe_, QStringLiteral("&Läufe"));
}

void LernstandFenster::KnoepfeAnlegen(bool ueben, bool speichern) {
    auto* zeile = new QHBoxLayout;
    auto knopf = [&](const char* name, const char* text) {
        auto* k = new QPushButton(common::ZuQt(text), this);
        k->setObjectName(QString::fromLatin1(name));
        k->setAutoDefault(false);
        zeile->addWidget(k);
        return k;
    };
    QPushButton* befUeben = knopf("BefUeben", "&Fehler üben");
    befUeben->setEnabled(ueben);
    connect(befUeben, &QPushButton::clicked, this, [this] {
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
    connect(befOk, &QPushButton::clicked, this, &QDialog::reject);
    static_cast<QVBoxLayout*>(layout())->addLayout(zeile);
}

QByteArray LernstandFenster::TabelleAlsCsv(const QTableWidget& tabelle) const {
    QString text;
    QStringList kopf;
    for (int s = 0; s < tabelle.columnCount(); ++s)
        kopf << CsvFeld(tabelle.horizontalHeaderItem(s)->text());
    text += kopf.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    for (int z = 0; z < tabelle.rowCount(); ++z) {
        QStringList felder;
        for (int s = 0; s < tabelle.columnCount(); ++s)
            felder << CsvFeld(tabelle.item(z, s) ? tabelle.item(z, s)->text() : QString());
        text += felder.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    }
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

// QSaveFile writes beside the file and renames: a failed save leaves the old file whole.
bool LernstandFenster::Schreiben(const QString& pfad, const QByteArray& daten) {
    QSaveFile datei(pfad);
    if (datei.open(QIODevice::WriteOnly) && datei.write(daten) == daten.size() && datei.commit())
        return true;
    platform::MessageBox box;
    box.text = common::MeldungsText("Die Datei " + common::AussenText(common::VonQt(pfad)) +
                                    " kann nicht geschrieben werden:~" +
                                    common::VonQt(datei.errorString()));
    box.title = "Lernstand";
    box.buttons = platform::Buttons::Ok;
    box.icon = platform::Icon::Exclamation;
    platform::screen().messageBox(box);
    return false;
}

void LernstandFenster::BildSpeichern() {
    const auto pfad =
        windows::DateiDialog::DateiOeffnen(this, {QStringLiteral("Bild speichern"),
                                                  {QStringLiteral("PNG-Bild (*.png)")},
                                                  QFileDialog::AnyFile,
                                                  {},
                                                  true});
    if (!pfad) return;
    QByteArray daten;
    QBuffer puffer(&daten);
    puffer.open(QIODevice::WriteOnly);
    diagramm_->Bild(QSize(960, 400)).save(&puffer, "PNG");
    Schreiben(MitEndung(*pfad, QStringLiteral(".png")), daten);
}

void LernstandFenster::TabelleSpeichern() {
    const auto pfad =
        windows::DateiDialog::DateiOeffnen(this, {QStringLiteral("Tabelle speichern"),
                                                  {QStringLiteral("CSV-Tabelle (*.csv)")},
                                                  QFileDialog::AnyFile,
                                                  {},
                                                  true});
    if (!pfad) return;
    const auto* tabelle = static_cast<const QTableWidget*>(reiter_->currentWidget());
    Schreiben(MitEndung(*pfad, QStringLiteral(".csv")), TabelleAlsCsv(*tabelle));
}

}  // namespace app
