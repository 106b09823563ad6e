// What screen readers get beyond Qt's own accessibility: labels (the memorise text, the
// result, the grade, the counters) are offered as readable text, not only as a name.
#pragma once

class QWidget;

namespace app {

// Once, before the first window is created.
void ZugangEinrichten();

// The light grey background of the program's windows, with dark text on it: whatever
// palette the desktop sets (a dark one has light text), the captions stay readable.
void GrauerGrund(QWidget* fenster);

}  // namespace app
