// Modal display of the program's own windows behind one seam, so that offscreen tests can
// show a window, press its buttons and go on without blocking in a modal loop.
#pragma once

#include <functional>

class QDialog;

namespace app {

// Shows `fenster` modally and returns when it is hidden again.
void ModalZeigen(QDialog& fenster);

// Tests: a handler that shows the window itself (non-modally) and drives it; nullptr
// restores the modal display.
using ModalHandler = std::function<void(QDialog&)>;
void SetzeModalHandler(ModalHandler handler);

}  // namespace app
