// The help engine: the program's own help window showing the German help document.
#pragma once

#include <functional>

class QWidget;

namespace common {

// HELP_CONTENTS: open at the contents. The help window belongs to `besitzer` from now on, so
// that it stays usable while that window is shown modally. `platzieren` places the window
// before it appears (the caller's window placement; a window already open stays where
// the user has it).
void HilfeInhalt(QWidget* besitzer, const std::function<void(QWidget*)>& platzieren = {});
void HilfeBeenden();  // HELP_QUIT: close the help window if open

}  // namespace common
