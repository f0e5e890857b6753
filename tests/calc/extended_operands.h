#pragma once
// Seeded operands for checking Extended against a reference, weighted toward
// where rounding is hard: ties, subnormal results, the overflow boundary,
// cancellation, NaN payloads. The same seed gives the same operands on every
// platform and compiler: only the raw output of std::mt19937_64 is used,
// which the standard fixes (its distributions it does not).

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <utility>

#include "extended.h"

namespace grifograf::testing {

// The value's 80 bits as text, sign and exponent then significand, for
// comparing results exactly and reading them in a failure.
inline std::string hex(Extended x) {
    char text[32];
    std::snprintf(text, sizeof text, "%04x:%016llx", x.signExponent(),
                  static_cast<unsigned long long>(x.significand()));
    return text;
}

class OperandSource {
public:
    explicit OperandSource(uint64_t seed) : random_(seed) {}

    uint64_t bits() { return random_(); }
    uint64_t below(uint64_t n) { return bits() % n; }
    bool coin() { return (bits() & 1) != 0; }

    // A significand of one of the shapes that make rounding hard.
    uint64_t significand() {
        switch (below(8)) {
            case 0:
                return ~uint64_t{0};
            case 1:
                return Extended::IntegerBit | below(4);
            case 2: {  // few significant bits, so that products and sums are exact or tie
                const uint64_t high = bits();
                return Extended::IntegerBit | (high << (1 + below(63)) >> 1);
            }
            case 3:
                return ~uint64_t{0} - below(4);
            case 4:  // 33 significant bits: products of two have at most 66
                return Extended::IntegerBit | ((bits() >> 32) << 31);
            default:
                return Extended::IntegerBit | bits();
        }
    }

    // An exponent field for a normal number, mostly near 1.
    uint16_t normalField() {
        switch (below(8)) {
            case 0:
                return static_cast<uint16_t>(1 + below(80));  // just above the subnormals
            case 1:
                return static_cast<uint16_t>(Extended::MaxExponent - 1 -
                                             below(80));  // near overflow
            case 2:
                return static_cast<uint16_t>(1 + below(Extended::MaxExponent - 1));
            default:
                return static_cast<uint16_t>(Extended::Bias - 80 + below(161));
        }
    }

    // Each call to the source is a statement of its own: the order in which
    // operands of one expression are evaluated differs between compilers.
    Extended withSign(uint16_t field, uint64_t significand) {
        return Extended::fromBits(static_cast<uint16_t>(field | (coin() ? 0x8000 : 0)),
                                  significand);
    }

    Extended special() {
        switch (below(9)) {
            case 0:
                return withSign(0, 0);
            case 1:
                return withSign(Extended::MaxExponent, Extended::IntegerBit);
            case 2:  // quiet NaN, any payload
                return withSign(Extended::MaxExponent,
                                Extended::IntegerBit | Extended::QuietBit | (bits() >> 2));
            case 3:  // signalling NaN
                return withSign(Extended::MaxExponent, Extended::IntegerBit | (bits() >> 2) | 1);
            case 4:
                return withSign(Extended::MaxExponent - 1, ~uint64_t{0});
            case 5:
                return withSign(0, 1);
            case 6:
                return withSign(1, Extended::IntegerBit);
            case 7:
                return withSign(0, Extended::IntegerBit - 1);
            default:
                return withSign(Extended::Bias, Extended::IntegerBit);
        }
    }

    Extended subnormal() {
        const uint64_t s = significand();
        return withSign(0, s >> (1 + below(63)));
    }

    Extended normal() {
        const uint16_t field = normalField();
        return withSign(field, significand());
    }

    Extended any() {
        const uint64_t kind = below(16);
        if (kind == 0) {
            return special();
        }
        if (kind <= 2) {
            return subnormal();
        }
        return normal();
    }

    // Two operands, often related so that the result lands on an edge.
    std::pair<Extended, Extended> pair() {
        const Extended a = any();
        if (!a.isFinite() || a.isZero()) {
            return {a, any()};
        }
        const uint16_t field = a.signExponent() & Extended::MaxExponent;
        const auto shifted = [&](int32_t offset) {
            const int32_t f = field + offset;
            return static_cast<uint16_t>(f < 1 ? 1 : f > 0x7FFE ? 0x7FFE : f);
        };
        switch (below(10)) {
            case 0: {  // cancellation: nearly equal magnitudes
                const uint64_t s = a.significand() + below(5) - 2;
                return {a, withSign(shifted(static_cast<int32_t>(below(2))),
                                    field == 0 ? s >> 1 : s | Extended::IntegerBit)};
            }
            case 1: {  // a half or a quarter unit of a's last place, and near it
                const uint16_t near = shifted(-63 - static_cast<int32_t>(below(4)));
                return {a, withSign(near, Extended::IntegerBit | below(3))};
            }
            case 2: {  // product or quotient near the subnormal range
                const bool product = coin();
                const uint64_t offset = below(120);
                const auto target =
                    static_cast<uint16_t>((product ? Extended::Bias - field + 40 - offset
                                                   : field + Extended::Bias - 40 + offset) &
                                          0x7FFF);
                return {a, withSign(target, significand())};
            }
            case 3: {  // product or quotient near the overflow boundary
                const bool product = coin();
                const uint64_t offset = below(5);
                const auto target =
                    static_cast<uint16_t>((product ? 0x7FFE + Extended::Bias - field - 2 + offset
                                                   : field - 0x7FFE + Extended::Bias - 2 + offset) &
                                          0x7FFF);
                return {a, withSign(target, significand())};
            }
            case 4: {  // a power of two: quotients that are shifts, rounded only as subnormals
                const uint16_t power = normalField();
                return {a, withSign(power, Extended::IntegerBit)};
            }
            case 5: {  // the same exponent
                const uint64_t s = significand();
                return {a, withSign(field, field == 0 ? s >> 1 : s)};
            }
            default:
                return {a, any()};
        }
    }

    // pair(), in canonical encodings: a computed field of 0 or 0x7FFF gets
    // the integer bit the format requires there.
    std::pair<Extended, Extended> operands() {
        const auto [a, b] = pair();
        return {canonical(a), canonical(b)};
    }

    static Extended canonical(Extended x) {
        const uint16_t field = x.signExponent() & Extended::MaxExponent;
        uint64_t significand = x.significand();
        if (field == 0) {
            significand &= ~Extended::IntegerBit;
        } else {
            significand |= Extended::IntegerBit;
        }
        return Extended::fromBits(x.signExponent(), significand);
    }

private:
    std::mt19937_64 random_;
};

}  // namespace grifograf::testing
