// The program's pictures: SVG documents in the resources, drawn once at the size needed.
#pragma once

#include <QIcon>
#include <QSize>

namespace app {

// Draws the SVG resource directly, without the icon plugins, for sharp pictures at `groesse`
// on screens of any pixel ratio.
QIcon Bild(const char* pfad, QSize groesse);

// The same picture, drawn only when it is first painted: a window that is built but not yet
// on the screen does not pay for its pictures, and the pixels are those of `Bild`.
QIcon BildBeimZeigen(const char* pfad, QSize groesse);

}  // namespace app
