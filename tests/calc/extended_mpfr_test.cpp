// Extended against GNU MPFR, an independent reference on any processor: 64-bit
// precision, the x87's exponent range and subnormals, rounding to nearest.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <bit>
#include <cstdio>
#include <cstring>
#include <string>

#include "extended.h"
#include "extended_operands.h"

namespace grifograf {
namespace {

using testing::OperandSource;

using testing::hex;

// MPFR's exponent is that of a significand in [1/2, 1): the largest extended
// value is just below 2^16384, the smallest subnormal 2^-16445 = 2^-16444 / 2.
class MpfrExtended : public ::testing::Test {
protected:
    void SetUp() override {
        savedMin_ = mpfr_get_emin();
        savedMax_ = mpfr_get_emax();
        mpfr_set_emin(-16444);
        mpfr_set_emax(16384);
        mpfr_inits2(64, a_, b_, r_, static_cast<mpfr_ptr>(nullptr));
    }
    void TearDown() override {
        mpfr_clears(a_, b_, r_, static_cast<mpfr_ptr>(nullptr));
        mpfr_set_emin(savedMin_);
        mpfr_set_emax(savedMax_);
    }

    // An Extended as an MPFR number (exact: 64 bits fit).
    static void set(mpfr_t target, Extended x) {
        const bool negative = x.signBit();
        const int field = x.signExponent() & Extended::MaxExponent;
        if (x.isNaN()) {
            mpfr_set_nan(target);
        } else if (x.isInf()) {
            mpfr_set_inf(target, negative ? -1 : 1);
        } else if (x.isZero()) {
            mpfr_set_zero(target, negative ? -1 : 1);
        } else {
            mpfr_set_uj_2exp(target, x.significand(), (field == 0 ? 1 : field) - 16383 - 63,
                             MPFR_RNDN);
            if (negative) {
                mpfr_neg(target, target, MPFR_RNDN);
            }
        }
    }

    // An MPFR result (already rounded to the format) as an Extended; a NaN
    // as the default NaN, since MPFR keeps no payload.
    static Extended get(const mpfr_t value) {
        const uint16_t sign = mpfr_signbit(value) ? 0x8000 : 0;
        if (mpfr_nan_p(value)) {
            return Extended::defaultNaN();
        }
        if (mpfr_inf_p(value)) {
            return Extended::fromBits(sign | Extended::MaxExponent, Extended::IntegerBit);
        }
        if (mpfr_zero_p(value)) {
            return Extended::fromBits(sign, 0);
        }
        // value = 0.1xxx * 2^e; the x87 field is e - 1 + 16383, or 0 below 1.
        const long e = mpfr_get_exp(value);
        long field = e - 1 + 16383;
        if (field < 1) {
            field = 0;  // a subnormal: the significand counts units of 2^-16445
        }
        mpz_t integer;
        mpz_init(integer);
        const long exponent = mpfr_get_z_2exp(integer, value);  // value = integer * 2^exponent
        mpz_abs(integer, integer);
        // Significand * 2^(max(field, 1) - 16383 - 63) = value.
        const long target = (field == 0 ? 1 : field) - 16383 - 63;
        if (exponent > target) {
            mpz_mul_2exp(integer, integer, static_cast<mp_bitcnt_t>(exponent - target));
        } else {
            mpz_tdiv_q_2exp(integer, integer, static_cast<mp_bitcnt_t>(target - exponent));
        }
        uint64_t significand = 0;
        mpz_export(&significand, nullptr, -1, sizeof significand, 0, 0, integer);
        mpz_clear(integer);
        return Extended::fromBits(static_cast<uint16_t>(sign | field), significand);
    }

    // Rounds r_ (given MPFR's ternary value) to the subnormals as the format has them.
    Extended finish(int ternary) {
        mpfr_subnormalize(r_, ternary, MPFR_RNDN);
        return get(r_);
    }

    static bool sameValue(Extended ours, Extended reference) {
        if (ours.isNaN() || reference.isNaN()) {
            return ours.isNaN() && reference.isNaN();
        }
        return ours.signExponent() == reference.signExponent() &&
               ours.significand() == reference.significand();
    }

    mpfr_t a_, b_, r_;

private:
    mpfr_exp_t savedMin_ = 0;
    mpfr_exp_t savedMax_ = 0;
};

TEST_F(MpfrExtended, ArithmeticGivesTheCorrectlyRoundedResults) {
    OperandSource source(0x5EED0101);
    int mismatches = 0;
    for (int i = 0; i < 400'000; ++i) {
        const auto [a, b] = source.operands();
        set(a_, a);
        set(b_, b);
        const struct {
            const char* op;
            Extended ours;
            int (*reference)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);
        } cases[] = {{"+", a + b, mpfr_add},
                     {"-", a - b, mpfr_sub},
                     {"*", a * b, mpfr_mul},
                     {"/", a / b, mpfr_div}};
        for (const auto& c : cases) {
            const Extended expected = finish(c.reference(r_, a_, b_, MPFR_RNDN));
            if (!sameValue(c.ours, expected) && ++mismatches <= 10) {
                ADD_FAILURE() << hex(a) << " " << c.op << " " << hex(b) << ": " << hex(c.ours)
                              << ", MPFR " << hex(expected);
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST_F(MpfrExtended, ConversionsOutGiveTheCorrectlyRoundedResults) {
    OperandSource source(0x5EED0102);
    int mismatches = 0;
    for (int i = 0; i < 400'000; ++i) {
        Extended x = source.any();
        if (source.coin()) {
            const auto field = static_cast<uint16_t>(Extended::Bias - 160 + source.below(300));
            x = source.withSign(field, source.significand());
        }
        set(a_, x);
        // mpfr_get_flt rounds to single precision with its subnormals.
        const float expected = mpfr_get_flt(a_, MPFR_RNDN);
        const float ours = static_cast<float>(x);
        const bool bothNaN = ours != ours && expected != expected;
        if (!bothNaN && std::bit_cast<uint32_t>(ours) != std::bit_cast<uint32_t>(expected) &&
            ++mismatches <= 10) {
            ADD_FAILURE() << "to float " << hex(x);
        }
        const int64_t truncated = x.truncToInt64();
        const int64_t expectedTruncated = mpfr_nan_p(a_) || !mpfr_fits_intmax_p(a_, MPFR_RNDZ)
                                              ? INT64_MIN
                                              : static_cast<int64_t>(mpfr_get_sj(a_, MPFR_RNDZ));
        if (truncated != expectedTruncated && ++mismatches <= 10) {
            ADD_FAILURE() << "truncate " << hex(x);
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// One rounding to double, also where the result is subnormal: rounding the
// significand to 53 bits first and then to the subnormal's fewer bits gives
// another double for some of those values.
TEST_F(MpfrExtended, ToDoubleRoundsOnceAlsoInTheSubnormalRange) {
    OperandSource source(0x5EED0104);
    int mismatches = 0;
    for (int i = 0; i < 400'000; ++i) {
        Extended x = source.any();
        const uint64_t region = source.below(4);
        if (region == 0) {  // the subnormals, down to half the least of them
            const auto field = static_cast<uint16_t>(Extended::Bias - 1076 + source.below(54));
            x = source.withSign(field, source.significand());
        } else if (region == 1) {  // the top of the range and beyond it
            const auto field = static_cast<uint16_t>(Extended::Bias + 1020 + source.below(8));
            x = source.withSign(field, source.significand());
        }
        set(a_, x);
        // mpfr_get_d rounds to double precision with its subnormals.
        const double expected = mpfr_get_d(a_, MPFR_RNDN);
        const double ours = toDouble(x);
        const bool bothNaN = ours != ours && expected != expected;
        if (!bothNaN && std::bit_cast<uint64_t>(ours) != std::bit_cast<uint64_t>(expected) &&
            ++mismatches <= 10) {
            ADD_FAILURE() << "to double " << hex(x);
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST_F(MpfrExtended, ConversionsInAreExact) {
    OperandSource source(0x5EED0103);
    int mismatches = 0;
    for (int i = 0; i < 200'000; ++i) {
        const uint64_t bits = source.bits();
        const double d = std::bit_cast<double>(bits);
        const float f = std::bit_cast<float>(static_cast<uint32_t>(bits));
        const auto n = static_cast<int64_t>(bits >> source.below(64));
        mpfr_set_d(r_, d, MPFR_RNDN);
        mismatches += sameValue(Extended(d), get(r_)) ? 0 : 1;
        mpfr_set_flt(r_, f, MPFR_RNDN);
        mismatches += sameValue(Extended(f), get(r_)) ? 0 : 1;
        mpfr_set_sj(r_, n, MPFR_RNDN);
        mismatches += sameValue(Extended(n), get(r_)) ? 0 : 1;
    }
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace grifograf
