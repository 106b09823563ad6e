// The program's pictures: SVG documents in the resources, drawn once at the size needed.
#pragma once

#include <QIcon>
#include <QSize>

namespace app {

// Draws the SVG resource directly, without the icon plugins, for sharp pictures at `groesse`
// on screens of any pixel ratio.
QIcon Bild(const char* pfad, QSize groesse);

}  // namespace app
