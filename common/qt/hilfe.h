// The help engine: the program's own help window showing the German help document.
#pragma once

class QWidget;

namespace common {

void HilfeInhalt(QWidget* besitzer);   // HELP_CONTENTS: open at the contents
void HilfeBeenden();                   // HELP_QUIT: close the help window if open

}  // namespace common
