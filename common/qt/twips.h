// Positions and sizes of the original windows are in twips; here 15 twips make one
// logical pixel.
#pragma once

#include <QRect>

namespace common {

inline constexpr int kTwipsProPixel = 15;

constexpr int Px(int twips) {
    return twips / kTwipsProPixel;
}
constexpr int Twips(int px) {
    return px * kTwipsProPixel;
}
inline QRect PxRect(int left, int top, int width, int height) {
    return {Px(left), Px(top), Px(width), Px(height)};
}

}  // namespace common
