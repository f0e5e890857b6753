#pragma once

#include <cstdint>

#include "extended.h"

namespace grifograf {

// Converts an extended-precision expression to a whole pixel: truncates toward
// zero to a signed 64-bit integer and keeps its low 32 bits. A NaN or a value
// outside the 64-bit range gives 0 (the truncation's INT64_MIN). Never raises.
constexpr int32_t TruncToPixel(Extended value) {
    const int64_t wide = value.truncToInt64();
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(wide)));
}

}  // namespace grifograf
