#pragma once

class QWidget;

namespace env {

// Works on the active window, every control in the window's order.
void HintergrundWeiss();
void HintergrundWeiss(QWidget* fenster);

}  // namespace env
