// Pale yellow backgrounds turn white on displays of 256 colours or fewer (or always).
#pragma once

namespace env {

// Red 255, green 255, blue 224..255, as a colour number red + 256 green + 65536 blue.
bool IstHellgelb(long farbe);

// Whether the rule applies: "ImmerWeiss", "Ignore256" of "Allgemein" and the colour count.
bool HintergrundWeissNoetig(double farbanzahl);

}  // namespace env
