// Restores the stored placement of the training window ("Form_Höhe", ... with a prefix).
#pragma once

#include <string>

class QWidget;

namespace env {

void FensterPlatzieren(QWidget* hauptfenster, const std::string& praefix);

// Centres `fenster` by its frame over the frame of `ueber`. Before its first display the
// window manager has not framed the window yet; it will get a frame like its owner's, so
// that one is counted in, and the window sits centred from its first display on.
void UeberFensterZentrieren(QWidget* fenster, const QWidget* ueber);

}  // namespace env
