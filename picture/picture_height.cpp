/*
 * Computes the picture's height from a scale length, truncated to whole pixels.
 */
#include "picture_height.h"

#include "extended.h"
#include "trunc_to_pixel.h"

namespace grifograf {

int32_t pictureHeight(float scaleLength) {
    return TruncToPixel(NutY + Extended(scaleLength) + BottomMargin);
}

}  // namespace grifograf
