// The picture command button: a push button with an image and an optional caption.
#pragma once

#include <QPushButton>
#include <string>

namespace app {

QPushButton* Bildknopf(QWidget* eltern, const char* name, const std::string& text, const char* bild,
                       const QRect& twips);

}  // namespace app
