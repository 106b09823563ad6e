// Whether a window manager frames the program's windows, so that waiting for a frame pays.
#pragma once

namespace env {

// True only on X11 with a running window manager (one that announces itself on the root
// window). Without one, or on platforms where the program cannot place windows at all,
// no frame will ever come, and nothing should wait for it.
bool FensterWerdenGerahmt();

}  // namespace env
