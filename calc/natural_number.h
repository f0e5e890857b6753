#pragma once
// Natural numbers of any size as 32-bit words, lowest first: the little
// arithmetic the exact decimal texts and the exact temperament roots need.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace grifograf {

using Natural = std::vector<uint32_t>;

inline void multiplyBy(Natural& n, uint32_t factor) {
    uint64_t carry = 0;
    for (uint32_t& word : n) {
        const uint64_t product = uint64_t{word} * factor + carry;
        word = static_cast<uint32_t>(product);
        carry = product >> 32;
    }
    if (carry != 0) {
        n.push_back(static_cast<uint32_t>(carry));
    }
}

// n * 2^bits, bits >= 0.
inline void shiftLeft(Natural& n, int64_t bits) {
    n.insert(n.begin(), static_cast<size_t>(bits / 32), 0U);
    if (bits % 32 != 0) {
        multiplyBy(n, uint32_t{1} << (bits % 32));
    }
}

}  // namespace grifograf
