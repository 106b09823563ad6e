// Qt's own texts (the standard buttons of message boxes and dialogs) in German where the
// system language is German; the program's own texts are German always.
#pragma once

class QCoreApplication;
class QLocale;

namespace common {

// Returns true when a German translation was installed.
bool QtUebersetzungLaden(QCoreApplication& app, const QLocale& sprache);

}  // namespace common
