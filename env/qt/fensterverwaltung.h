// Whether a window manager frames the program's windows, so that waiting for a frame pays.
#pragma once

#include <functional>

class QWidget;

namespace env {

// True only on X11 with a running window manager (one that announces itself on the root
// window). Without one, or on platforms where the program cannot place windows at all,
// no frame will ever come, and nothing should wait for it.
bool FensterWerdenGerahmt();

// Calls `weiter` once `fenster` (shown) has its frame: on the window manager's own events
// (the frame's extents, the reparenting, the move), never by polling. At once where no
// window manager frames windows; at the latest after `grenzeMs`, should the frame not come.
void NachDemRahmen(QWidget* fenster, std::function<void()> weiter, int grenzeMs = 1000);

}  // namespace env
