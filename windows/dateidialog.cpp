#include "windows/dateidialog.h"

#include <QPageSetupDialog>
#include <QPrinter>

namespace windows {
namespace {

std::optional<std::optional<QString>> naechsterName;
DateiWahl letzte;
std::function<void(QPrinter&)> einrichtenErsatz;
std::function<void(QPrinter&)> vorbereiten;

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
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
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
    QPageSetupDialog dialog(&drucker, besitzer);
    dialog.exec();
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
