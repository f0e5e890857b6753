#pragma once
// Extended precision as the x87 keeps it: a sign, a 15-bit exponent biased by
// 16383 and a 64-bit significand with an explicit integer bit. Every operation
// gives the value the x87 gives at 64-bit precision with all exceptions masked:
// round to nearest, ties to even; a tiny result is rounded once to a subnormal;
// an overflow gives infinity; an invalid operation gives the default NaN.
//
// The arithmetic is plain integer arithmetic, so every processor computes the
// same bits. Conversions in (integers, float, double) are exact and implicit;
// conversions out (to float, to a 64-bit integer) are explicit.

#include <bit>
#include <compare>
#include <concepts>
#include <cstdint>
#include <type_traits>

namespace grifograf {

// std::bit_cast, which the WebAssembly build's library lacks.
template <typename To, typename From>
requires(sizeof(To) == sizeof(From)) constexpr To bitCast(From from) {
    return __builtin_bit_cast(To, from);
}

class ExtendedReciprocal;

class Extended {
public:
    static constexpr int Bias = 16383;
    static constexpr uint16_t MaxExponent = 0x7FFF;  // infinities and NaNs
    static constexpr uint64_t IntegerBit = uint64_t{1} << 63;
    static constexpr uint64_t QuietBit = uint64_t{1} << 62;

    constexpr Extended() = default;  // +0

    template <std::integral I>
    requires(!std::same_as<I, bool>) constexpr Extended(
        I value) {  // NOLINT(google-explicit-constructor): exact
        if constexpr (std::is_signed_v<I>) {
            const auto wide = static_cast<int64_t>(value);
            const uint64_t magnitude =
                wide < 0 ? uint64_t{0} - static_cast<uint64_t>(wide) : static_cast<uint64_t>(wide);
            *this = fromInteger(wide < 0, magnitude);
        } else {
            *this = fromInteger(false, static_cast<uint64_t>(value));
        }
    }
    constexpr Extended(float value)  // NOLINT(google-explicit-constructor): exact
        : Extended(fromIeee(bitCast<uint32_t>(value), 8, 23)) {}
    constexpr Extended(double value)  // NOLINT(google-explicit-constructor): exact
        : Extended(fromIeee(bitCast<uint64_t>(value), 11, 52)) {}

    // The value stored as the x87 stores it: sign and biased exponent, then the
    // significand. Only canonical encodings are accepted as operands: the
    // integer bit is set exactly when the exponent is neither 0 nor 0x7FFF
    // (infinities and NaNs have it set too).
    static constexpr Extended fromBits(uint16_t signExponent, uint64_t significand) {
        Extended x;
        x.signExponent_ = signExponent;
        x.significand_ = significand;
        return x;
    }
    static constexpr Extended infinity() { return fromBits(MaxExponent, IntegerBit); }
    // The x87's "real indefinite", the result of an invalid operation.
    static constexpr Extended defaultNaN() {
        return fromBits(0x8000 | MaxExponent, IntegerBit | QuietBit);
    }
    static constexpr Extended max() { return fromBits(MaxExponent - 1, ~uint64_t{0}); }
    // 2^n, exactly, for n in the range of normal values.
    static constexpr Extended powerOfTwo(int32_t n) {
        return fromBits(static_cast<uint16_t>(Bias + n), IntegerBit);
    }

    constexpr uint16_t signExponent() const { return signExponent_; }
    constexpr uint64_t significand() const { return significand_; }
    // The exponent of the significand's lowest bit, for a finite value:
    // |value| = significand() * 2^scale().
    constexpr int32_t scale() const {
        const int32_t field = exponentField();
        return (field == 0 ? 1 : field) + MinScale - 1;
    }

    constexpr bool signBit() const { return (signExponent_ & 0x8000) != 0; }
    constexpr bool isNaN() const {
        return exponentField() == MaxExponent && (significand_ & ~IntegerBit) != 0;
    }
    constexpr bool isInf() const {
        return exponentField() == MaxExponent && (significand_ & ~IntegerBit) == 0;
    }
    constexpr bool isFinite() const { return exponentField() != MaxExponent; }
    constexpr bool isZero() const { return exponentField() == 0 && significand_ == 0; }

    // Rounds to single precision, to nearest with ties to even, straight from
    // the 64-bit significand; beyond the single range it gives infinity.
    explicit constexpr operator float() const;
    // The same to double precision, for the settings that need no single
    // rounding; beyond the double range an infinity.
    friend constexpr double toDouble(Extended value);

    // Truncates toward zero. A NaN or a value outside the 64-bit range gives
    // the x87's "integer indefinite", INT64_MIN.
    constexpr int64_t truncToInt64() const;

    friend constexpr Extended operator-(Extended x) {
        x.signExponent_ ^= 0x8000;
        return x;
    }
    friend constexpr Extended operator+(Extended a, Extended b) { return add(a, b, false); }
    friend constexpr Extended operator-(Extended a, Extended b) { return add(a, b, true); }
    friend constexpr Extended operator*(Extended a, Extended b);
    friend constexpr Extended operator/(Extended a, Extended b);
    friend class ExtendedReciprocal;

    // The order of the values: -0 equals +0, a NaN is unordered with everything.
    friend constexpr std::partial_ordering operator<=>(Extended a, Extended b);
    friend constexpr bool operator==(Extended a, Extended b) {
        return (a <=> b) == std::partial_ordering::equivalent;
    }

private:
    using u128 = unsigned __int128;

    // The exponent of a significand's lowest bit: value = significand * 2^scale.
    static constexpr int32_t MinScale = 1 - Bias - 63;

    uint64_t significand_ = 0;
    uint16_t signExponent_ = 0;

    constexpr uint16_t exponentField() const { return signExponent_ & MaxExponent; }
    // Neither zero, subnormal, infinite nor NaN: the operands that need no
    // special case.
    constexpr bool isNormal() const {
        return static_cast<uint16_t>(exponentField() - 1) < MaxExponent - 1;
    }
    constexpr uint16_t signField() const { return signExponent_ & 0x8000; }

    // The value rounded once to the IEEE format of that many exponent and
    // fraction bits, as its bits.
    template <typename Bits, int ExponentBits, int FractionBits>
    constexpr Bits roundToIeee() const;

    // The one rounding rule of every operation: to nearest, ties to even.
    // `dropped` compares the bits dropped with half a unit of the last place
    // kept; the answer says whether the kept significand goes up by one.
    static constexpr bool roundsUp(std::strong_ordering dropped, uint64_t kept) {
        return dropped > 0 || (dropped == 0 && (kept & 1) != 0);
    }

    static constexpr int countLeadingZeros(u128 x) {
        const auto high = static_cast<uint64_t>(x >> 64);
        return high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<uint64_t>(x));
    }
    // Shifts right, keeping in the lowest bit whether any 1 was shifted out.
    static constexpr u128 shiftRightJam(u128 x, int32_t count) {
        if (count <= 0) {
            return x;
        }
        if (count >= 128) {
            return x != 0 ? 1 : 0;
        }
        const u128 lost = x & ((u128{1} << count) - 1);
        return (x >> count) | (lost != 0 ? 1 : 0);
    }

    // (high * 2^64 + low) / divisor for high < divisor, with its remainder.
    // On x86-64 one instruction does it; elsewhere the compiler's 128-bit
    // division. Both are exact, so the results are the same.
    static constexpr uint64_t divideWide(uint64_t high, uint64_t low, uint64_t divisor,
                                         uint64_t& remainder) {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
        if (!std::is_constant_evaluated()) {
            uint64_t quotient = 0;
            asm("divq %4" : "=a"(quotient), "=d"(remainder) : "a"(low), "d"(high), "rm"(divisor));
            return quotient;
        }
#endif
        const u128 numerator = (u128{high} << 64) | low;
        remainder = static_cast<uint64_t>(numerator % divisor);
        return static_cast<uint64_t>(numerator / divisor);
    }

    // The same by a precomputed reciprocal of the normalized divisor, with one
    // multiplication and at most two corrections.
    static constexpr uint64_t divideByInverse(uint64_t high, uint64_t low, uint64_t divisor,
                                              uint64_t inverse, uint64_t& remainder) {
        u128 q = u128{inverse} * high;
        q += (u128{high} << 64) | low;
        auto q1 = static_cast<uint64_t>(q >> 64) + 1;
        const auto q0 = static_cast<uint64_t>(q);
        uint64_t r = low - q1 * divisor;
        if (r > q0) {
            --q1;
            r += divisor;
        }
        if (r >= divisor) {
            ++q1;
            r -= divisor;
        }
        remainder = r;
        return q1;
    }

    static constexpr bool divideSpecial(Extended a, Extended b, Extended& result);
    static constexpr Extended divideFinite(Extended a, uint16_t sign, uint64_t divisor,
                                           int32_t divisorScale, uint64_t inverse);

    static constexpr Extended fromInteger(bool negative, uint64_t magnitude) {
        const uint16_t sign = negative ? 0x8000 : 0;
        if (magnitude == 0) {
            return fromBits(sign, 0);
        }
        const int shift = std::countl_zero(magnitude);
        return fromBits(static_cast<uint16_t>(sign | (Bias + 63 - shift)), magnitude << shift);
    }

    // An IEEE binary format of the given field widths, widened exactly; a
    // signalling NaN comes out quiet, as a load into the x87 makes it.
    static constexpr Extended fromIeee(uint64_t bits, int exponentBits, int fractionBits) {
        const uint16_t sign = (bits >> (exponentBits + fractionBits)) & 1 ? 0x8000 : 0;
        const uint64_t fraction = bits & ((uint64_t{1} << fractionBits) - 1);
        const auto field =
            static_cast<int32_t>((bits >> fractionBits) & ((uint64_t{1} << exponentBits) - 1));
        const int32_t maxField = (1 << exponentBits) - 1;
        const int32_t bias = maxField >> 1;
        if (field == maxField) {
            const uint64_t payload = fraction << (63 - fractionBits);
            return fromBits(sign | MaxExponent,
                            IntegerBit | (fraction != 0 ? QuietBit : 0) | payload);
        }
        if (field == 0 && fraction == 0) {
            return fromBits(sign, 0);
        }
        // value = significand * 2^(lowest), significand nonzero.
        const uint64_t significand =
            field == 0 ? fraction : fraction | (uint64_t{1} << fractionBits);
        const int32_t lowest = (field == 0 ? 1 : field) - bias - fractionBits;
        const int shift = std::countl_zero(significand);
        return fromBits(static_cast<uint16_t>(sign | (lowest + 63 - shift + Bias)),
                        significand << shift);
    }

    // Rounds significand * 2^scale (significand nonzero, its lowest bit a
    // sticky bit where bits were dropped below it) to the format.
    static constexpr Extended roundPack(uint16_t sign, int32_t scale, u128 significand) {
        const int lead = countLeadingZeros(significand);
        significand <<= lead;
        scale -= lead;
        // Now value = (significand / 2^64) * 2^(scale + 64), its top bit set.
        int32_t field = scale + 64 + 63 + Bias;
        if (field < 1) {
            significand = shiftRightJam(significand, 1 - field);
            field = 1;
        }
        auto kept = static_cast<uint64_t>(significand >> 64);
        const auto rest = static_cast<uint64_t>(significand);
        if (roundsUp(rest <=> uint64_t{1} << 63, kept)) {
            ++kept;
            if (kept == 0) {
                kept = IntegerBit;
                ++field;
            }
        }
        if (field >= MaxExponent) {
            return fromBits(sign | MaxExponent, IntegerBit);
        }
        if ((kept & IntegerBit) == 0) {
            field = 0;  // subnormal or zero
        }
        return fromBits(static_cast<uint16_t>(sign | field), kept);
    }

    // The result of an operation with a NaN operand: the NaN, quiet; of two,
    // the one with the larger significand.
    static constexpr Extended propagateNaN(Extended a, Extended b) {
        Extended chosen = a;
        if (a.isNaN() && b.isNaN()) {
            const bool aQuiet = (a.significand_ & QuietBit) != 0;
            const bool bQuiet = (b.significand_ & QuietBit) != 0;
            if (aQuiet != bQuiet) {
                chosen = aQuiet ? a : b;
            } else if (b.significand_ > a.significand_ ||
                       (b.significand_ == a.significand_ && !b.signBit())) {
                chosen = b;
            }
        } else if (b.isNaN()) {
            chosen = b;
        }
        chosen.significand_ |= QuietBit;
        return chosen;
    }

    static constexpr Extended add(Extended a, Extended b, bool subtract) {
        if (subtract && !b.isNaN()) {
            b = -b;
        }
        if (!a.isNormal() || !b.isNormal()) {
            Extended result;
            if (addSpecial(a, b, result)) {
                return result;
            }
        }
        // The operand of the larger scale goes first; the other is aligned to
        // it, 63 bits of room below, its dropped bits kept as a sticky bit.
        if (a.scale() < b.scale() || (a.scale() == b.scale() && a.significand_ < b.significand_)) {
            const Extended t = a;
            a = b;
            b = t;
        }
        const u128 big = u128{a.significand_} << 63;
        const u128 small = shiftRightJam(u128{b.significand_} << 63, a.scale() - b.scale());
        const int32_t scale = a.scale() - 63;
        if (a.signBit() == b.signBit()) {
            return roundPack(a.signField(), scale, big + small);
        }
        const u128 difference = big - small;
        if (difference == 0) {
            return Extended();  // an exact zero difference is +0
        }
        return roundPack(a.signField(), scale, difference);
    }

    // The sums with a NaN, an infinity or a zero; false for the others.
    static constexpr bool addSpecial(Extended a, Extended b, Extended& result) {
        if (a.isNaN() || b.isNaN()) {
            result = propagateNaN(a, b);
            return true;
        }
        if (a.isInf() || b.isInf()) {
            result = a.isInf() && b.isInf() && a.signBit() != b.signBit() ? defaultNaN()
                     : a.isInf()                                          ? a
                                                                          : b;
            return true;
        }
        if (a.isZero() || b.isZero()) {
            if (a.isZero() && b.isZero()) {
                result = fromBits(a.signField() & b.signField(), 0);
            } else {
                result = a.isZero() ? b : a;
            }
            return true;
        }
        return false;
    }
};

template <typename Bits, int ExponentBits, int FractionBits>
constexpr Bits Extended::roundToIeee() const {
    constexpr int32_t IeeeBias = (1 << (ExponentBits - 1)) - 1;
    constexpr int32_t LeastQuantum = 1 - IeeeBias - FractionBits;  // 2^-149, 2^-1074
    constexpr Bits Infinity = Bits{(Bits{1} << ExponentBits) - 1} << FractionBits;
    constexpr Bits FractionMask = (Bits{1} << FractionBits) - 1;
    const Bits sign = signBit() ? Bits{1} << (ExponentBits + FractionBits) : 0;
    if (exponentField() == MaxExponent) {
        if (isInf()) {
            return sign | Infinity;
        }
        // A NaN keeps the top of its payload, made quiet.
        const auto payload = static_cast<Bits>(significand_ >> (63 - FractionBits)) & FractionMask;
        return sign | Infinity | Bits{1} << (FractionBits - 1) | payload;
    }
    if (significand_ == 0) {
        return sign;
    }
    // value = significand * 2^scale; the result keeps FractionBits + 1 bits
    // from the top, or fewer where its lowest bit would fall below the least
    // subnormal: one rounding, also in the subnormal range.
    const int lead = std::countl_zero(significand_);
    const uint64_t normalized = significand_ << lead;
    const int32_t top = scale() - lead + 63;  // exponent of the leading bit
    if (top > IeeeBias) {
        return sign | Infinity;
    }
    const int32_t quantum = top - FractionBits > LeastQuantum ? top - FractionBits : LeastQuantum;
    // Keep normalized / 2^(quantum - top + 63), rounding the bits shifted out.
    const u128 shifted = shiftRightJam(u128{normalized} << 64, quantum - top + 63);
    uint64_t kept = static_cast<uint64_t>(shifted >> 64);
    const auto rest = static_cast<uint64_t>(shifted);
    if (roundsUp(rest <=> uint64_t{1} << 63, kept)) {
        ++kept;
    }
    // kept * 2^quantum in the IEEE layout: the exponent field and the hidden
    // bit add up, so a carry into the next power of two moves the exponent by
    // itself.
    const uint64_t bits =
        static_cast<uint64_t>(quantum - LeastQuantum) * (uint64_t{1} << FractionBits) + kept;
    if (bits >= Infinity) {
        return sign | Infinity;
    }
    return sign | static_cast<Bits>(bits);
}

constexpr Extended::operator float() const {
    return bitCast<float>(roundToIeee<uint32_t, 8, 23>());
}

constexpr double toDouble(Extended value) {
    return bitCast<double>(value.roundToIeee<uint64_t, 11, 52>());
}

constexpr int64_t Extended::truncToInt64() const {
    constexpr int64_t indefinite = INT64_MIN;
    if (exponentField() == MaxExponent) {
        return indefinite;
    }
    if (significand_ == 0 || exponentField() < Bias) {
        return 0;  // |value| < 1
    }
    const int32_t top = exponentField() - Bias;  // exponent of the integer bit
    if (top >= 63) {
        return indefinite;  // -2^63 truncates to itself, which is the same bits
    }
    const uint64_t magnitude = significand_ >> (63 - top);
    return signBit() ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
}

constexpr Extended operator*(Extended a, Extended b) {
    const uint16_t sign = a.signField() ^ b.signField();
    if (!a.isNormal() || !b.isNormal()) {
        if (a.isNaN() || b.isNaN()) {
            return Extended::propagateNaN(a, b);
        }
        if (a.isInf() || b.isInf()) {
            if (a.isZero() || b.isZero()) {
                return Extended::defaultNaN();
            }
            return Extended::fromBits(sign | Extended::MaxExponent, Extended::IntegerBit);
        }
        if (a.isZero() || b.isZero()) {
            return Extended::fromBits(sign, 0);
        }
    }
    const Extended::u128 product = Extended::u128{a.significand_} * b.significand_;
    return Extended::roundPack(sign, a.scale() + b.scale(), product);
}

constexpr bool Extended::divideSpecial(Extended a, Extended b, Extended& result) {
    const uint16_t sign = a.signField() ^ b.signField();
    if (a.isNaN() || b.isNaN()) {
        result = propagateNaN(a, b);
    } else if (a.isInf()) {
        result = b.isInf() ? defaultNaN() : fromBits(sign | MaxExponent, IntegerBit);
    } else if (b.isInf()) {
        result = fromBits(sign, 0);
    } else if (b.isZero()) {
        result = a.isZero() ? defaultNaN() : fromBits(sign | MaxExponent, IntegerBit);
    } else if (a.isZero()) {
        result = fromBits(sign, 0);
    } else {
        return false;
    }
    return true;
}

constexpr Extended Extended::divideFinite(Extended a, uint16_t sign, uint64_t divisor,
                                          int32_t divisorScale, uint64_t inverse) {
    // Both significands normalized to [2^63, 2^64); the dividend is placed so
    // that the quotient has exactly 64 bits, and the remainder gives a guard
    // bit and a sticky bit below them.
    const int lead = std::countl_zero(a.significand_);
    const uint64_t dividend = a.significand_ << lead;
    const int shift = dividend < divisor ? 64 : 63;
    const u128 numerator = u128{dividend} << shift;
    const auto high = static_cast<uint64_t>(numerator >> 64);
    const auto low = static_cast<uint64_t>(numerator);
    uint64_t remainder = 0;
    const uint64_t quotient = inverse != 0 ? divideByInverse(high, low, divisor, inverse, remainder)
                                           : divideWide(high, low, divisor, remainder);
    // The remainder against half the divisor: above, at or below the half.
    const u128 twiceRemainder = u128{remainder} << 1;
    const uint64_t guard = twiceRemainder >= divisor ? 1 : 0;
    const uint64_t sticky = twiceRemainder != 0 && twiceRemainder != divisor ? 1 : 0;
    const int32_t scale = (a.scale() - lead) - divisorScale - shift;
    const int32_t field = scale + 63 + Bias;
    if (field >= 1 && field < MaxExponent - 1) {
        // A normal result: the quotient is the significand, rounded by the
        // remainder alone (it cannot carry into the exponent's maximum).
        uint64_t kept = quotient;
        if (roundsUp(twiceRemainder <=> u128{divisor}, kept)) {
            ++kept;
            if (kept == 0) {
                return fromBits(static_cast<uint16_t>(sign | (field + 1)), IntegerBit);
            }
        }
        return fromBits(static_cast<uint16_t>(sign | field), kept);
    }
    return roundPack(sign, scale - 2, (u128{quotient} << 2) | (guard << 1) | sticky);
}

constexpr Extended operator/(Extended a, Extended b) {
    Extended result;
    if ((!a.isNormal() || !b.isNormal()) && Extended::divideSpecial(a, b, result)) {
        return result;
    }
    const int lead = std::countl_zero(b.significand_);
    return Extended::divideFinite(a, a.signField() ^ b.signField(), b.significand_ << lead,
                                  b.scale() - lead, 0);
}

// A divisor prepared for many divisions: with its reciprocal (Moeller and
// Granlund's, for dividing 128 bits by 64) a division takes a multiplication
// instead of the processor's division. The quotients are exactly those of
// dividing by the value itself.
class ExtendedReciprocal {
public:
    constexpr explicit ExtendedReciprocal(Extended divisor) : divisor_(divisor) {
        if (divisor.isFinite() && !divisor.isZero()) {
            const int lead = std::countl_zero(divisor.significand_);
            normalized_ = divisor.significand_ << lead;
            scale_ = divisor.scale() - lead;
            inverse_ = static_cast<uint64_t>(~Extended::u128{0} / normalized_);
        }
    }
    constexpr Extended divisor() const { return divisor_; }

    friend constexpr Extended operator/(Extended a, const ExtendedReciprocal& b) {
        return divide(a, b);
    }

private:
    Extended divisor_;
    uint64_t normalized_ = 0;
    int32_t scale_ = 0;
    uint64_t inverse_ = 0;  // floor((2^128 - 1) / normalized) - 2^64, never 0

    static constexpr Extended divide(Extended a, const ExtendedReciprocal& b) {
        if (b.inverse_ == 0) {
            return a / b.divisor_;
        }
        Extended result;
        if (!a.isNormal() && Extended::divideSpecial(a, b.divisor_, result)) {
            return result;
        }
        return Extended::divideFinite(a, a.signField() ^ b.divisor_.signField(), b.normalized_,
                                      b.scale_, b.inverse_);
    }
};

constexpr std::partial_ordering operator<=>(Extended a, Extended b) {
    if (a.isNaN() || b.isNaN()) {
        return std::partial_ordering::unordered;
    }
    if (a.isZero() && b.isZero()) {
        return std::partial_ordering::equivalent;
    }
    // Finite values and infinities order as sign-magnitude integers of
    // (exponent, significand), since the encodings are canonical.
    auto key = [](Extended x) {
        const Extended::u128 magnitude = (Extended::u128{x.exponentField()} << 64) | x.significand_;
        return x.signBit() ? -static_cast<__int128>(magnitude) : static_cast<__int128>(magnitude);
    };
    const __int128 ka = key(a);
    const __int128 kb = key(b);
    if (ka < kb) {
        return std::partial_ordering::less;
    }
    return ka > kb ? std::partial_ordering::greater : std::partial_ordering::equivalent;
}

}  // namespace grifograf
