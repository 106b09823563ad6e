// Where the program's windows stand: the stored placement of the training window ("Form_Höhe",
// ... with a prefix) and the one way every window is centred, by the frame the window has or
// will get, so that it stands centred from its first display on.
#pragma once

#include <string>

class QRect;
class QWidget;

namespace env {

// True when the window was centred (an edge was missing or did not fit): its frame is not
// known before its first display, so the owner centres it again by BildschirmZentrieren
// once the frame has come.
bool FensterPlatzieren(QWidget* hauptfenster, const std::string& praefix);

// Whether a centred window is moved back onto the screen where it would leave it.
enum class Rand { Frei, AufDemBildschirm };

// Centres `fenster` by its frame over the frame of `ueber`, or over the screen when `ueber`
// is not shown. With Rand::AufDemBildschirm it is kept on the screen: past the right or
// lower edge it moves back, and its top left corner never leaves the screen. Before its
// first display a window gets the frame of `ueber`, as the same window manager draws both.
void UeberFensterZentrieren(QWidget* fenster, const QWidget* ueber, Rand rand = Rand::Frei);

// Centres `fenster` by its frame (once it has one) on the area of the screen that windows
// may use.
void BildschirmZentrieren(QWidget* fenster);

// Centres `fenster` by its frame in `flaeche` (for a window that stands over everything,
// such as the title window, the whole screen).
void FlaecheZentrieren(QWidget* fenster, const QRect& flaeche);

}  // namespace env
