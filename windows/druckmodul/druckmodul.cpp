#include "windows/druckmodul/druckmodul.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <algorithm>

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

class QtDruckerModul : public Drucker {
  public:
    QPrinter& Qt() override { return drucker_; }
    QPagedPaintDevice& Geraet() override { return drucker_; }

    void RaenderSetzen(double mm) override {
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
