// The help engine: the program's own help window showing the German help document.
#pragma once

class QWidget;

namespace common {

// HELP_CONTENTS: open at the contents. The help window belongs to `besitzer` from now on, so
// that it stays usable while that window is shown modally.
void HilfeInhalt(QWidget* besitzer);
void HilfeBeenden();                   // HELP_QUIT: close the help window if open

}  // namespace common
