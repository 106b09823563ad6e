// The one error report: records the error in section "Fehler" of the family settings file,
// shows one box with abort, retry and ignore, returns the choice.
#pragma once

#include <string>

#include "common/schritte.h"

namespace common {

// Returns 0 (no error), 3 (abort), 4 (retry) or 5 (ignore). `pos` is the failing step's
// number as the step runner reports it (0 when the operation is not numbered). `fehlertext`
// is the explanation the error itself carries; the box shows it between the description
// and the system text.
int Fehlermeldung(int nummer, const std::string& beschreibung, int pos = 0,
                  const std::string& fehlertext = {});

// A report for the step runner that goes to Fehlermeldung with this description and the
// failing step's own explanation.
Bericht MitFehlermeldung(std::string beschreibung);

}  // namespace common
