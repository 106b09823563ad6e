/*
 * Puts the file dialog and the printer dialogs behind static functions whose state sits in
 * file-level variables, so a hook set by a test holds across calls. A file request either uses up
 * a queued answer or runs a QFileDialog. Printers come from a module opened with dlopen, and the
 * setup and preparation hooks act on the QPrinter inside the Drucker they are given.
 */
#include "windows/dateidialog.h"

#include <QCoreApplication>
#include <QFile>

#include <dlfcn.h>

#include "windows/druckmodul/druckmodul.h"

namespace windows {
namespace {

// The outer optional says whether an answer is waiting; the inner one is the answer, empty for a
// cancelled dialog.
std::optional<std::optional<QString>> naechsterName;
DateiWahl letzte;
std::function<void(QPrinter&)> einrichtenErsatz;
std::function<void(QPrinter&)> vorbereiten;

constexpr const char* kEinrichtungTitel = "Druckereinrichtung";

// The module lies at the same place relative to the program in the build tree and in the
// package; a program copied elsewhere without it cannot print, and says so.
QString Modulpfad() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/" MEMORATO_DRUCKMODUL);
}

// Loaded once and kept for the rest of the run: Qt's print support keeps its own state.
druckmodul::Erzeugen ModulLaden(std::string& fehler) {
    static druckmodul::Erzeugen erzeugen = nullptr;
    static std::string grund;
    // A failed attempt leaves its text in `grund`, which blocks another try: later calls return
    // nullptr with the same reason.
    if (erzeugen == nullptr && grund.empty()) {
        const QByteArray pfad = QFile::encodeName(Modulpfad());
        // RTLD_NOW makes unresolved symbols fail here, where the reason can be reported, instead
        // of at a later call into the module.
        if (void* modul = ::dlopen(pfad.constData(), RTLD_NOW | RTLD_LOCAL)) {
            erzeugen =
                reinterpret_cast<druckmodul::Erzeugen>(::dlsym(modul, druckmodul::kErzeugen));
            if (erzeugen == nullptr) grund = pfad.toStdString() + " ist kein Druckmodul";
        } else {
            const char* warum = ::dlerror();
            grund = warum != nullptr ? warum : pfad.toStdString();
        }
    }
    // On success this assigns the empty text, clearing whatever the caller had in `fehler`.
    fehler = grund;
    return erzeugen;
}

}  // namespace

std::optional<QString> DateiDialog::DateiOeffnen(QWidget* besitzer, const DateiWahl& wahl) {
    letzte = wahl;
    if (naechsterName) {
        auto antwort = *naechsterName;
        // The answer serves one request; the next one shows the real dialog again unless a new
        // answer is set.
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
    // This fills the outer optional even when `name` is empty, so a queued cancel counts as an
    // answer.
    naechsterName = std::move(name);
}

const DateiWahl& DateiDialog::letzteWahl() {
    return letzte;
}

std::unique_ptr<druckmodul::Drucker> DruckerDialog::NeuerDrucker(std::string& fehler) {
    const druckmodul::Erzeugen erzeugen = ModulLaden(fehler);
    return std::unique_ptr<druckmodul::Drucker>(erzeugen != nullptr ? erzeugen() : nullptr);
}

void DruckerDialog::Einrichten(QWidget* besitzer, druckmodul::Drucker& drucker) {
    if (einrichtenErsatz) {
        einrichtenErsatz(drucker.Qt());
        return;
    }
    drucker.Einrichten(besitzer, kEinrichtungTitel);
}

void DruckerDialog::setEinrichtenErsatz(std::function<void(QPrinter&)> ersatz) {
    einrichtenErsatz = std::move(ersatz);
}

void DruckerDialog::setVorbereiten(std::function<void(QPrinter&)> v) {
    vorbereiten = std::move(v);
}

void DruckerDialog::Vorbereiten(druckmodul::Drucker& drucker) {
    if (vorbereiten) vorbereiten(drucker.Qt());
}

}  // namespace windows
