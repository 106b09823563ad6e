// The editor's printer, in a module of its own that the program loads with dlopen at the
// first print or printer set-up: Qt's print support and the print system's client library
// would otherwise be loaded at every start, though a start prints nothing. The program
// reaches the module through this interface only (virtual calls and one exported function),
// so that nothing of print support is linked into the program itself.
#pragma once

class QPagedPaintDevice;
class QPrinter;
class QWidget;

namespace windows::druckmodul {

class Drucker {
  public:
    virtual ~Drucker() = default;
    // The same printer, as the test hooks see it and as the painter paints on it.
    virtual QPrinter& Qt() = 0;
    virtual QPagedPaintDevice& Geraet() = 0;
    // Readies the next job: margins of at least `randMm` on every side, or the printer's own
    // unprintable border where that is wider, and the job options Qt does not pass on itself.
    virtual void AuftragVorbereiten(double randMm) = 0;
    // The set-up dialog; a cancelled set-up leaves the choice as it was.
    virtual void Einrichten(QWidget* besitzer, const char* titel) = 0;
};

// The module's one export: a new printer at high resolution, owned by the caller.
using Erzeugen = Drucker* (*)();
inline constexpr const char* kErzeugen = "memorato_drucker_neu";

}  // namespace windows::druckmodul
