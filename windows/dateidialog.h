// The editor's seams to the system's common dialogs: opening a file, setting up the printer,
// and the printer itself. Each has a test hook so that offscreen tests never block in a
// modal dialog and never reach a real printer.
#pragma once

#include <QFileDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QPrinter;
class QWidget;

namespace windows {
namespace druckmodul {
class Drucker;
}

struct DateiWahl {
    QString titel;
    QStringList filter;  // "Label (patterns)" entries, in order
    QFileDialog::FileMode modus = QFileDialog::ExistingFile;
    QFileDialog::Options optionen;
    bool speichern = false;  // a dialog for saving: the name may be new, the button says so
};

class DateiDialog {
  public:
    // The chosen file with its full path; std::nullopt when the user cancelled.
    static std::optional<QString> DateiOeffnen(QWidget* besitzer, const DateiWahl& wahl);

    // Test hooks: the next DateiOeffnen returns this answer at once (std::nullopt: cancel).
    static void setNextFileName(std::optional<QString> name);
    // The settings of the last DateiOeffnen, whether shown or answered by the hook.
    static const DateiWahl& letzteWahl();
};

class DruckerDialog {
  public:
    // A new printer from the printing module, which is loaded at the first call; nullptr
    // when the module cannot be loaded, with the reason in `fehler`.
    static std::unique_ptr<druckmodul::Drucker> NeuerDrucker(std::string& fehler);
    // The printer setup dialog for `drucker`: the printers of the print system and "Drucken
    // in Datei (PDF)"; the choice holds for every later print job on `drucker`.
    static void Einrichten(QWidget* besitzer, druckmodul::Drucker& drucker);

    // Test hooks: replace the setup dialog, and prepare the printer before each print job
    // (for example to print into a PDF file).
    static void setEinrichtenErsatz(std::function<void(QPrinter&)> ersatz);
    static void setVorbereiten(std::function<void(QPrinter&)> vorbereiten);
    static void Vorbereiten(druckmodul::Drucker& drucker);
};

}  // namespace windows
