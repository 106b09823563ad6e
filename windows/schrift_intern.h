// What the parts of the fonts and colours window share.
#pragma once

namespace windows::schriftintern {

constexpr int kZweiterRing = 20;  // colour boxes from here on set the background

}  // namespace windows::schriftintern
