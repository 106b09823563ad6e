#pragma once

class QWidget;

namespace env {

// Works on the active window, every control in the window's order.
void HintergrundWeiss();
void HintergrundWeiss(QWidget* fenster);

// Tests pin the display's bits per pixel: a positive number is taken as the depth, 0 stands
// for a display whose depth cannot be read, kEchteFarbtiefe goes back to the real screen.
inline constexpr int kEchteFarbtiefe = -1;
void FarbtiefeVorgeben(int bitsProPixel);

}  // namespace env
