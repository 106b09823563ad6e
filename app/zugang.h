// What screen readers get beyond Qt's own accessibility: labels (the memorise text, the
// result, the grade, the counters) are offered as readable text, not only as a name.
#pragma once

namespace app {

// Once, before the first window is created.
void ZugangEinrichten();

}  // namespace app
