#include "windows/dateidialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

namespace windows {
namespace {

std::optional<std::optional<QString>> naechsterName;
DateiWahl letzte;
std::function<void(QPrinter&)> einrichtenErsatz;
std::function<void(QPrinter&)> vorbereiten;

constexpr const char* kEinrichtungTitel = "Druckereinrichtung";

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
void AlsEinrichtung(QPrintDialog& dialog) {
    dialog.setWindowTitle(QString::fromUtf8(kEinrichtungTitel));
    if (auto* drucker = dialog.findChild<QComboBox*>(QStringLiteral("printers"))) {
        const QString pdf = QCoreApplication::translate("QPrintDialog", "Print to File (PDF)");
        for (int i = 0; i < drucker->count(); ++i)
            if (drucker->itemText(i) == pdf || drucker->itemText(i) == "Print to File (PDF)")
                drucker->setItemText(i, QStringLiteral("Drucken in Datei (PDF)"));
    }
    for (auto* knoepfe : dialog.findChildren<QDialogButtonBox*>())
        for (QAbstractButton* knopf : knoepfe->buttons())
            if (knoepfe->buttonRole(knopf) == QDialogButtonBox::AcceptRole)
                knopf->setText(QStringLiteral("OK"));
}

// Qt fills the dialog's printer list when it is shown.
class Einrichtung : public QPrintDialog {
  public:
    using QPrintDialog::QPrintDialog;

  protected:
    void showEvent(QShowEvent* ereignis) override {
        QPrintDialog::showEvent(ereignis);
        AlsEinrichtung(*this);
    }
};

}  // namespace

std::optional<QString> DateiDialog::DateiOeffnen(QWidget* besitzer, const DateiWahl& wahl) {
    letzte = wahl;
    if (naechsterName) {
        auto antwort = *naechsterName;
        naechsterName.reset();
        return antwort;
    }
    QFileDialog dialog(besitzer, wahl.titel);
    dialog.setFileMode(wahl.modus);
    dialog.setOptions(wahl.optionen);
    dialog.setNameFilters(wahl.filter);
    dialog.setAcceptMode(wahl.speichern ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return QFileInfo(dialog.selectedFiles().first()).absoluteFilePath();
}

void DateiDialog::setNextFileName(std::optional<QString> name) {
    naechsterName = std::move(name);
}

const DateiWahl& DateiDialog::letzteWahl() {
    return letzte;
}

void DruckerDialog::Einrichten(QWidget* besitzer, QPrinter& drucker) {
    if (einrichtenErsatz) {
        einrichtenErsatz(drucker);
        return;
    }
    const Druckerwahl vorher(drucker);
    Einrichtung dialog(&drucker, besitzer);
    dialog.setWindowTitle(QString::fromUtf8(kEinrichtungTitel));
    if (dialog.exec() != QDialog::Accepted) vorher.Zurueck(drucker);
}

void DruckerDialog::setEinrichtenErsatz(std::function<void(QPrinter&)> ersatz) {
    einrichtenErsatz = std::move(ersatz);
}

void DruckerDialog::setVorbereiten(std::function<void(QPrinter&)> v) {
    vorbereiten = std::move(v);
}

void DruckerDialog::Vorbereiten(QPrinter& drucker) {
    if (vorbereiten) vorbereiten(drucker);
}

}  // namespace windows
