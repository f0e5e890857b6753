#pragma once
// The picture's height, which the calculation sets before anything is drawn:
// standard C++, so that a program that draws nothing needs no Qt to know it.

#include <cstdint>

namespace grifograf {

// The nut's line and the space below the bridge, in pixels.
constexpr int32_t NutY = 350;
constexpr int32_t BottomMargin = 100;

// The picture's height for a scale length M: TruncToPixel(350 + M + 100),
// the sum formed in extended precision (1097 for the default 647.7).
int32_t pictureHeight(float scaleLength);

}  // namespace grifograf
