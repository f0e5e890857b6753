#include "number_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "decimal_text.h"
#include "exceptions.h"
#include "natural_number.h"

namespace grifograf {
namespace {

using u128 = unsigned __int128;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

[[noreturn]] void rejectFloat(std::string_view text) {
    throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
}

// ---- Reading -------------------------------------------------------------

// A number text taken apart, before any arithmetic.
struct NumberText {
    bool negative = false;
    std::string_view integerDigits;
    std::string_view fractionDigits;
    int64_t exponent = 0;
};

// Splits a text into its parts; any other text is rejected. The exponent takes
// digits only while it is below 500; a digit left over makes the text invalid,
// since only blanks may follow.
NumberText parseNumberText(std::string_view text, std::string_view decimalSeparator) {
    NumberText parts;
    size_t i = 0;
    const size_t n = text.size();
    auto skipBlanks = [&] {
        while (i < n && text[i] == ' ') {
            ++i;
        }
    };
    auto takeDigits = [&] {
        const size_t first = i;
        while (i < n && isDigit(text[i])) {
            ++i;
        }
        return text.substr(first, i - first);
    };

    skipBlanks();
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        parts.negative = text[i] == '-';
        ++i;
    }
    parts.integerDigits = takeDigits();
    bool hasMantissa = !parts.integerDigits.empty();
    const bool atSeparator = decimalSeparator.size() == 1
                                 ? i < n && text[i] == decimalSeparator[0]
                                 : !decimalSeparator.empty() &&
                                       text.substr(i, decimalSeparator.size()) == decimalSeparator;
    if (atSeparator) {
        i += decimalSeparator.size();
        hasMantissa = true;
        parts.fractionDigits = takeDigits();
    }
    if (!hasMantissa) {
        rejectFloat(text);
    }

    if (i < n && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool exponentNegative = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            exponentNegative = text[i] == '-';
            ++i;
        }
        while (i < n && isDigit(text[i]) && parts.exponent < 500) {
            parts.exponent = parts.exponent * 10 + (text[i] - '0');
            ++i;
        }
        if (exponentNegative) {
            parts.exponent = -parts.exponent;
        }
    }
    skipBlanks();
    if (i != n) {
        rejectFloat(text);
    }
    return parts;
}

// All digits, those after the separator included, form one integer: each
// digit makes it digits * 10 + digit, both steps rounded in extended
// precision. While the integer fits 64 bits every step is exact, so it is
// kept as an integer until then.
class DigitAccumulator {
public:
    void append(std::string_view digits) {
        size_t i = 0;
        if (!wide_) {
            constexpr uint64_t limit = (UINT64_MAX - 9) / 10;
            for (; i < digits.size() && exact_ <= limit; ++i) {
                exact_ = exact_ * 10 + static_cast<uint64_t>(digits[i] - '0');
            }
            if (i == digits.size()) {
                return;
            }
        }
        appendWide(digits.substr(i));
    }
    Extended value() const { return wide_ ? value_ : Extended(exact_); }

private:
    uint64_t exact_ = 0;
    bool wide_ = false;
    Extended value_;

    void appendWide(std::string_view digits) {
        if (!wide_) {
            wide_ = true;
            value_ = exact_;
        }
        // Once infinite, the integer stays so.
        for (size_t i = 0; i < digits.size() && !value_.isInf(); ++i) {
            value_ = value_ * Extended(10) + Extended(digits[i] - '0');
        }
    }
};

// 10^(2^k) by repeated squaring, each square rounded; from k = 13 on infinite.
constexpr int SquareCount = 13;
constexpr std::array<Extended, SquareCount> TenSquares = [] {
    std::array<Extended, SquareCount> squares{};
    squares[0] = Extended(10);
    for (int k = 1; k < SquareCount; ++k) {
        squares[k] = squares[k - 1] * squares[k - 1];
    }
    return squares;
}();

// 10^n up to n = 27, where 10^n = 2^n 5^n fits the 64-bit significand: the
// rounded product of the squares is exact there, so it is this value. Kept
// with their reciprocals, since most texts divide by one of them.
constexpr int ExactPowerCount = 28;

constexpr Extended exactPowerOfTen(int n) {
    uint64_t fivePower = 1;
    for (int i = 0; i < n; ++i) {
        fivePower *= 5;
    }
    return Extended(fivePower) * Extended::powerOfTwo(n);
}

template <size_t... n>
constexpr std::array<ExtendedReciprocal, sizeof...(n)> exactPowersOfTen(std::index_sequence<n...>) {
    return {ExtendedReciprocal(exactPowerOfTen(static_cast<int>(n)))...};
}

constexpr auto ExactTenPowers = exactPowersOfTen(std::make_index_sequence<ExactPowerCount>{});

// 10^n as the product of the squares of n's bits, lowest first, rounded at
// each step; infinity beyond the range.
Extended powerOfTen(uint64_t n) {
    if (n < ExactPowerCount) {
        return ExactTenPowers[n].divisor();
    }
    if (n >= (uint64_t{1} << SquareCount)) {
        return Extended::infinity();
    }
    Extended result = 1;
    for (int k = 0; n != 0; ++k, n >>= 1U) {
        if ((n & 1U) != 0) {
            result = result * TenSquares[static_cast<size_t>(k)];
        }
    }
    return result;
}

// digits x 10^power in one rounded step.
Extended scaleByPowerOfTen(Extended digits, int64_t power) {
    if (digits.isZero() || power == 0) {
        return digits;  // times 10^0, exact
    }
    if (power > 0) {
        return digits * powerOfTen(static_cast<uint64_t>(power));
    }
    const uint64_t n = uint64_t{0} - static_cast<uint64_t>(power);
    return n < ExactPowerCount ? digits / ExactTenPowers[n] : digits / powerOfTen(n);
}

// ---- Writing -------------------------------------------------------------

constexpr int SignificantCount = 18;

// |x| = 0.d1..d18 x 10^exponent.
struct SignificantDigits {
    std::array<char, SignificantCount> digit;
    int32_t exponent;
};

// Decimal digits of v, most significant first, without leading zeros, written
// to end just before `end`; returns where they start.
char* writeDigits(uint64_t v, char* end) {
    do {
        *--end = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    return end;
}

// Exactly `width` decimal digits of v (< 10^width), zeros first.
char* writeDigits(uint64_t v, char* end, int width) {
    for (int i = 0; i < width; ++i) {
        *--end = static_cast<char>('0' + v % 10);
        v /= 10;
    }
    return end;
}

// Decimal digits of significand x 2^shift (shift >= 0) or of
// significand x 5^(-shift) (shift < 0), however long: little-endian 32-bit
// limbs, written out nine digits at a time. Only values far outside the
// single range need it.
std::string bigDecimalOf(uint64_t significand, int32_t shift) {
    Natural limbs{static_cast<uint32_t>(significand), static_cast<uint32_t>(significand >> 32)};
    if (shift >= 0) {
        shiftLeft(limbs, shift);
    } else {
        constexpr uint32_t fiveTo13 = 1'220'703'125U;
        int32_t remaining = -shift;
        for (; remaining >= 13; remaining -= 13) {
            multiplyBy(limbs, fiveTo13);
        }
        uint32_t rest = 1;
        for (; remaining > 0; --remaining) {
            rest *= 5;
        }
        multiplyBy(limbs, rest);
    }

    std::vector<uint32_t> chunks;  // nine digits each, least significant first
    while (!limbs.empty()) {
        uint64_t remainder = 0;
        for (size_t i = limbs.size(); i-- > 0;) {
            const uint64_t current = (remainder << 32) | limbs[i];
            limbs[i] = static_cast<uint32_t>(current / 1'000'000'000U);
            remainder = current % 1'000'000'000U;
        }
        chunks.push_back(static_cast<uint32_t>(remainder));
        while (!limbs.empty() && limbs.back() == 0) {
            limbs.pop_back();
        }
    }
    std::string text;
    char buffer[9];
    for (size_t i = chunks.size(); i-- > 0;) {
        const char* start = i + 1 == chunks.size() ? writeDigits(chunks[i], buffer + 9)
                                                   : writeDigits(chunks[i], buffer + 9, 9);
        text.append(start, static_cast<size_t>(buffer + 9 - start));
    }
    return text;
}

// Adds one unit in the last of the first `count` digits, carrying to the
// left. Where the carry runs out of the first digit, the digits become
// 1000... and the exponent grows by one; returns whether it did.
bool roundUp(SignificantDigits& d, int count) {
    int j = count - 1;
    for (; j >= 0 && d.digit[static_cast<size_t>(j)] == '9'; --j) {
        d.digit[static_cast<size_t>(j)] = '0';
    }
    if (j >= 0) {
        ++d.digit[static_cast<size_t>(j)];
        return false;
    }
    d.digit[0] = '1';
    ++d.exponent;
    return true;
}

// Rounds exact digits (value = 0.digits x 10^exponent, no leading zero) to 18
// significant ones, to nearest with ties to even.
SignificantDigits roundToSignificant(std::string_view exact, int32_t exponent) {
    SignificantDigits result{};
    result.digit.fill('0');
    const size_t count = std::min(exact.size(), size_t{SignificantCount});
    std::copy_n(exact.begin(), count, result.digit.begin());
    result.exponent = exponent;
    if (exact.size() <= SignificantCount) {
        return result;
    }
    const char next = exact[SignificantCount];
    const bool beyondHalf =
        next > '5' || (next == '5' && (exact.find_first_not_of('0', SignificantCount + 1) !=
                                           std::string_view::npos ||
                                       (result.digit[SignificantCount - 1] - '0') % 2 != 0));
    if (beyondHalf) {
        roundUp(result, SignificantCount);
    }
    return result;
}

// 5^k for every k whose power fits 128 bits.
constexpr std::array<u128, 56> FivePowers = [] {
    std::array<u128, 56> powers{};
    powers[0] = 1;
    for (size_t k = 1; k < powers.size(); ++k) {
        powers[k] = powers[k - 1] * 5;
    }
    return powers;
}();

// 10^k for every k whose power fits 128 bits.
constexpr std::array<u128, 39> TenPowers = [] {
    std::array<u128, 39> powers{};
    powers[0] = 1;
    for (size_t k = 1; k < powers.size(); ++k) {
        powers[k] = powers[k - 1] * 10;
    }
    return powers;
}();

int bitWidth(u128 v) {
    const auto high = static_cast<uint64_t>(v >> 64);
    return high != 0 ? 64 + std::bit_width(high) : std::bit_width(static_cast<uint64_t>(v));
}

// How many decimal digits v > 0 has. 1233 / 4096 lies just below log10(2),
// so the estimate from the bit width is the count or one short of it.
size_t decimalDigitCount(u128 v) {
    auto count = static_cast<size_t>(bitWidth(v) * 1233 >> 12);
    while (count < TenPowers.size() && v >= TenPowers[count]) {
        ++count;
    }
    return count;
}

// "00", "01", … "99", two digits at a time.
constexpr std::array<char, 200> DigitPairs = [] {
    std::array<char, 200> pairs{};
    for (size_t i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// Exactly nine decimal digits of v (< 10^9), zeros first.
void writeNineDigits(uint32_t v, char* out) {
    out[0] = static_cast<char>('0' + v / 100'000'000);
    v %= 100'000'000;
    for (char* pair = out + 7; pair > out; pair -= 2, v /= 100) {
        std::copy_n(&DigitPairs[2 * (v % 100)], 2, pair);
    }
}

// An integer v > 0 rounded to its first 18 digits, to nearest with ties to
// even, written out as value = 0.digits x 10^(its digit count + offset). The
// rest of v decides the rounding as a whole number below the unit of the
// 18th digit, so no digit beyond the 18th is ever written.
SignificantDigits roundedSignificantDigits(u128 v, int32_t offset) {
    const size_t count = decimalDigitCount(v);
    SignificantDigits result{};
    result.exponent = static_cast<int32_t>(count) + offset;
    uint64_t head;  // the 18 digits as one number, 10^17 <= head < 10^18
    if (count <= SignificantCount) {
        head =
            static_cast<uint64_t>(v) * static_cast<uint64_t>(TenPowers[SignificantCount - count]);
    } else {
        const u128 unit = TenPowers[count - SignificantCount];
        u128 rest;
        if ((v >> 64) == 0) {
            // 19 or 20 digits: 64 bits do, and a divisor the compiler knows
            // becomes a multiplication.
            const auto low = static_cast<uint64_t>(v);
            head = count == SignificantCount + 1 ? low / 10 : low / 100;
            rest = low - head * static_cast<uint64_t>(unit);
        } else {
            head = static_cast<uint64_t>(v / unit);
            rest = v - u128{head} * unit;
        }
        const u128 half = unit / 2;
        if (rest > half || (rest == half && head % 2 != 0)) {
            ++head;
            if (head == static_cast<uint64_t>(TenPowers[SignificantCount])) {
                head = static_cast<uint64_t>(TenPowers[SignificantCount - 1]);
                ++result.exponent;
            }
        }
    }
    writeNineDigits(static_cast<uint32_t>(head / 1'000'000'000), result.digit.data());
    writeNineDigits(static_cast<uint32_t>(head % 1'000'000'000), result.digit.data() + 9);
    return result;
}

// The 18 significant digits of a finite non-zero value, from its exact
// decimal form: significand x 2^scale is an integer times 10^-k, with k the
// number of binary places.
SignificantDigits significantDigitsOf(Extended x) {
    uint64_t significand = x.significand();
    int32_t scale = x.scale();
    const int zeros = std::countr_zero(significand);
    significand >>= zeros;
    scale += zeros;
    const int width = std::bit_width(significand);

    if (scale >= 0 && width + scale <= 128) {
        return roundedSignificantDigits(u128{significand} << scale, 0);
    }
    if (scale < 0 && -scale < static_cast<int32_t>(FivePowers.size())) {
        const u128 fivePower = FivePowers[static_cast<size_t>(-scale)];
        if (width + bitWidth(fivePower) <= 128) {
            return roundedSignificantDigits(fivePower * significand, scale);
        }
    }
    const std::string exact = bigDecimalOf(significand, scale);
    return roundToSignificant(exact, static_cast<int32_t>(exact.size()) + (scale < 0 ? scale : 0));
}

std::string zeroText(int digits, std::string_view decimalSeparator) {
    if (digits == 0) {
        return "0";
    }
    return "0" + std::string(decimalSeparator) + std::string(static_cast<size_t>(digits), '0');
}

// Keeps the first k digits; the next digit decides, so halves go away from
// zero. Returns the number kept without trailing zeros; exponent moves up
// where the rounding carries out of the first digit.
int keepDigits(SignificantDigits& d, int k) {
    int keptCount = std::min(k, SignificantCount);
    if (k < SignificantCount && d.digit[static_cast<size_t>(k)] >= '5' && roundUp(d, k)) {
        keptCount = 1;
    }
    while (keptCount > 0 && d.digit[static_cast<size_t>(keptCount - 1)] == '0') {
        --keptCount;
    }
    return keptCount;
}

// d1[,d2..]E<exponent - 1>.
void appendScientific(std::string& text, std::string_view kept, int32_t exponent,
                      std::string_view decimalSeparator) {
    text += kept[0];
    if (kept.size() > 1) {
        text += decimalSeparator;
        text.append(kept.substr(1));
    }
    text += 'E';
    text += std::to_string(exponent - 1);
}

// The integer part (at least "0") and `digits` decimals. Digit q counts from
// the first significant one; positions before it or beyond the kept digits
// read as "0".
void appendFixed(std::string& text, std::string_view kept, int32_t exponent, int digits,
                 std::string_view decimalSeparator) {
    auto digitAt = [&](int q) {
        return q >= 0 && q < static_cast<int>(kept.size()) ? kept[static_cast<size_t>(q)] : '0';
    };
    if (exponent <= 0) {
        text += '0';
    }
    for (int q = 0; q < exponent; ++q) {
        text += digitAt(q);
    }
    if (digits > 0) {
        text += decimalSeparator;
        for (int q = exponent; q < exponent + digits; ++q) {
            text += digitAt(q);
        }
    }
}

}  // namespace

Extended StrToFloat(std::string_view text, std::string_view decimalSeparator) {
    const NumberText parts = parseNumberText(text, decimalSeparator);
    DigitAccumulator digits;
    digits.append(parts.integerDigits);
    digits.append(parts.fractionDigits);
    const Extended value = scaleByPowerOfTen(
        digits.value(), parts.exponent - static_cast<int64_t>(parts.fractionDigits.size()));
    if (!value.isFinite()) {
        rejectFloat(text);
    }
    return parts.negative ? -value : value;
}

float toSingle(Extended value) {
    const auto single = static_cast<float>(value);
    if (std::isinf(single) && !value.isInf()) {
        throw EOverflow();
    }
    return single;
}

int32_t StrToInt(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const size_t first = i;
    int64_t magnitude = 0;
    while (i < text.size() && isDigit(text[i]) && magnitude <= 0x80000000LL) {
        magnitude = magnitude * 10 + (text[i] - '0');
        ++i;
    }
    const int64_t value = negative ? -magnitude : magnitude;
    if (i == first || i != text.size() || value < INT32_MIN || value > INT32_MAX) {
        throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
    }
    return static_cast<int32_t>(value);
}

std::string IntToStr(int32_t value) {
    return std::to_string(value);
}

std::string FloatToStrF(Extended x, int precision, int digits, std::string_view decimalSeparator) {
    if (x.isNaN()) {
        return "NAN";
    }
    if (x.isInf()) {
        return x.signBit() ? "-INF" : "INF";
    }
    if (x.isZero()) {
        return zeroText(digits, decimalSeparator);
    }
    SignificantDigits d = significantDigitsOf(x);
    const int k = std::min(precision, d.exponent + digits);
    if (k < 0) {
        return zeroText(digits, decimalSeparator);
    }
    const int keptCount = keepDigits(d, k);
    if (keptCount == 0) {
        return zeroText(digits, decimalSeparator);
    }
    const std::string_view kept(d.digit.data(), static_cast<size_t>(keptCount));
    std::string text = x.signBit() ? "-" : "";
    if (d.exponent > precision) {
        appendScientific(text, kept, d.exponent, decimalSeparator);
    } else {
        appendFixed(text, kept, d.exponent, digits, decimalSeparator);
    }
    return text;
}

std::string settingText(double value, std::string_view decimalSeparator) {
    std::string text = shortestText(value);
    if (const size_t point = text.find('.'); point != std::string::npos) {
        text.replace(point, 1, decimalSeparator);
    }
    return text;
}

}  // namespace grifograf
