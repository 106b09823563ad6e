#include "windows/druckmodul/druckmodul.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinter>
#include <QPushButton>
#include <algorithm>

#include <cups/cups.h>

#include "windows/druckmodul/vorgaben.h"

namespace windows::druckmodul {
namespace {

// What the set-up may change, kept so that a cancelled set-up leaves the choice as it was
// (the dialog writes the printer it shows into QPrinter while the user browses).
struct Druckerwahl {
    QString name;
    QPrinter::OutputFormat format;
    QString datei;
    int kopien;
    bool sortiert;
    QPageLayout seite;
    QPrinter::DuplexMode duplex;
    QPrinter::ColorMode farbe;
    QPrinter::PageOrder reihenfolge;

    explicit Druckerwahl(const QPrinter& p)
        : name(p.printerName()),
          format(p.outputFormat()),
          datei(p.outputFileName()),
          kopien(p.copyCount()),
          sortiert(p.collateCopies()),
          seite(p.pageLayout()),
          duplex(p.duplex()),
          farbe(p.colorMode()),
          reihenfolge(p.pageOrder()) {}

    void Zurueck(QPrinter& p) const {
        p.setOutputFormat(format);
        if (format == QPrinter::NativeFormat) p.setPrinterName(name);
        p.setOutputFileName(datei);
        p.setCopyCount(kopien);
        p.setCollateCopies(sortiert);
        p.setPageLayout(seite);
        p.setDuplex(duplex);
        p.setColorMode(farbe);
        p.setPageOrder(reihenfolge);
    }
};

// The set-up chooses the printer of the following print jobs; it prints nothing itself, so
// it is captioned as the set-up and closes with "OK". Its entry for PDF files gets the
// program's own name.
class Einrichtung : public QPrintDialog {
  public:
    Einrichtung(QPrinter* drucker, QWidget* besitzer, QString titel)
        : QPrintDialog(drucker, besitzer), titel_(std::move(titel)) {
        setWindowTitle(titel_);
    }

  protected:
    // Qt fills the dialog's printer list when it is shown.
    void showEvent(QShowEvent* ereignis) override {
        QPrintDialog::showEvent(ereignis);
        AlsEinrichtung();
    }

  private:
    void AlsEinrichtung() {
        setWindowTitle(titel_);
        if (auto* drucker = findChild<QComboBox*>(QStringLiteral("printers"))) {
            const QString pdf = QCoreApplication::translate("QPrintDialog", "Print to File (PDF)");
            for (int i = 0; i < drucker->count(); ++i)
                if (drucker->itemText(i) == pdf || drucker->itemText(i) == "Print to File (PDF)")
                    drucker->setItemText(i, QStringLiteral("Drucken in Datei (PDF)"));
        }
        for (auto* knoepfe : findChildren<QDialogButtonBox*>())
            for (QAbstractButton* knopf : knoepfe->buttons())
                if (knoepfe->buttonRole(knopf) == QDialogButtonBox::AcceptRole)
                    knopf->setText(QStringLiteral("OK"));
    }

    QString titel_;
};

// The options the print system keeps for the queue: the server's defaults with the user's
// lpoptions over them, as every CUPS program starts a job from them. Read through the
// default connection, the one Qt's own print support uses in this process.
Optionen QueueOptionen(const QString& queue) {
    Optionen optionen;
    if (queue.isEmpty()) return optionen;
    // Qt names an instance of a queue (lpoptions -p queue/instance) "queue/instance".
    const QByteArray name = queue.section(u'/', 0, 0).toUtf8();
    const QByteArray instanz = queue.section(u'/', 1).toUtf8();
    cups_dest_t* ziel = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(),
                                         instanz.isEmpty() ? nullptr : instanz.constData());
    if (ziel == nullptr) return optionen;
    for (int i = 0; i < ziel->num_options; ++i)
        optionen.emplace_back(ziel->options[i].name, ziel->options[i].value);
    cupsFreeDests(1, ziel);
    return optionen;
}

void VorgabenSetzen(QPrinter& drucker, const Vorgaben& v) {
    if (v.kopien) drucker.setCopyCount(*v.kopien);
    if (v.quer)
        drucker.setPageOrientation(*v.quer ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (v.seiten) {
        switch (*v.seiten) {
            case Seiten::Einseitig:
                drucker.setDuplex(QPrinter::DuplexNone);
                break;
            case Seiten::LangeKante:
                drucker.setDuplex(QPrinter::DuplexLongSide);
                break;
            case Seiten::KurzeKante:
                drucker.setDuplex(QPrinter::DuplexShortSide);
                break;
        }
    }
    if (v.grau) drucker.setColorMode(*v.grau ? QPrinter::GrayScale : QPrinter::Color);
}

// The CUPS options of the job beyond Qt's own (those chosen in the set-up's properties), by
// the key Qt's CUPS support keeps them under.
constexpr auto kCupsOptionen = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// Qt prints grey pages for a grey choice but does not tell the print system, which then
// prints in its default mode; a queue whose user stored mono gets mono, as from lp.
void FarbeWeitergeben(QPrinter& drucker) {
    if (drucker.outputFormat() != QPrinter::NativeFormat) return;
    QPrintEngine* maschine = drucker.printEngine();
    const QStringList bisher = maschine->property(kCupsOptionen).toStringList();
    QStringList optionen;
    for (qsizetype i = 0; i + 1 < bisher.size(); i += 2)
        if (bisher[i] != QLatin1String("print-color-mode")) optionen << bisher[i] << bisher[i + 1];
    if (drucker.colorMode() == QPrinter::GrayScale)
        optionen << QStringLiteral("print-color-mode") << QStringLiteral("monochrome");
    maschine->setProperty(kCupsOptionen, optionen);
}

class QtDruckerModul : public Drucker {
  public:
    // A print starts from the queue's defaults; the set-up shows them and may change them.
    QtDruckerModul() {
        if (drucker_.outputFormat() == QPrinter::NativeFormat)
            VorgabenSetzen(drucker_, VorgabenAus(QueueOptionen(drucker_.printerName())));
    }

    QPrinter& Qt() override { return drucker_; }
    QPagedPaintDevice& Geraet() override { return drucker_; }

    void AuftragVorbereiten(double mm) override {
        FarbeWeitergeben(drucker_);
        QPageLayout seite = drucker_.pageLayout();
        seite.setUnits(QPageLayout::Millimeter);
        const QMarginsF mindestens = seite.minimumMargins();
        seite.setMargins(QMarginsF(std::max(mm, mindestens.left()), std::max(mm, mindestens.top()),
                                   std::max(mm, mindestens.right()),
                                   std::max(mm, mindestens.bottom())));
        drucker_.setPageLayout(seite);
    }

    void Einrichten(QWidget* besitzer, const char* titel) override {
        const Druckerwahl vorher(drucker_);
        Einrichtung dialog(&drucker_, besitzer, QString::fromUtf8(titel));
        if (dialog.exec() != QDialog::Accepted) vorher.Zurueck(drucker_);
    }

  private:
    QPrinter drucker_{QPrinter::HighResolution};
};

}  // namespace
}  // namespace windows::druckmodul

extern "C" __attribute__((visibility("default"))) windows::druckmodul::Drucker*
memorato_drucker_neu() {
    return new windows::druckmodul::QtDruckerModul;
}
