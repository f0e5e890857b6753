#pragma once

#include <cstdint>

namespace grifograf {

// Converts an extended-precision expression to a whole pixel: truncates toward
// zero to a signed 64-bit integer and keeps its low 32 bits. A NaN or a value
// outside the 64-bit range gives 0. Never raises.
constexpr int32_t TruncToPixel(long double value) {
    constexpr long double two63 = 9223372036854775808.0L;
    if (!(value >= -two63 && value < two63)) {
        return 0;
    }
    const auto wide = static_cast<int64_t>(value);
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(wide)));
}

}  // namespace grifograf
