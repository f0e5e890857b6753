#pragma once
// What a person might type or paste into the window's edit boxes, drawn from a
// seeded source so that a run can be replayed from its seed alone.

#include <QString>
#include <cstdint>
#include <random>
#include <vector>

namespace grifograf::test {

// mt19937_64's output is fixed by the C++ standard, and the draws below use
// only that output, so a seed gives the same run with any standard library.
class RandomSource {
public:
    explicit RandomSource(uint64_t seed) : engine_(seed) {}

    // 0 <= result < n, for n > 0.
    uint64_t below(uint64_t n) { return engine_() % n; }
    int between(int low, int high) { return low + static_cast<int>(below(high - low + 1)); }
    // True `perMille` times in a thousand.
    bool chance(int perMille) { return below(1000) < static_cast<uint64_t>(perMille); }
    template <typename T>
    const T& pick(const std::vector<T>& items) {
        return items[below(items.size())];
    }

private:
    std::mt19937_64 engine_;
};

// A number the separator in force reads, in one of the forms a person writes
// it (fraction, exponent, leading or trailing separator, blanks, sign), its
// integer part at most `maxInteger`.
QString numberText(RandomSource& random, const QString& separator, int maxInteger,
                   bool mayBeNegative);

// Texts at the edges of what the program reads: empty, blanks, a lone
// separator, zero, -450, values at and beyond the single and extended ranges,
// exponents at the reading limit, markup, Cyrillic, other digit systems.
QString edgeText(RandomSource& random, const QString& separator);

// Any characters at all, of every plane and category (surrogates excluded, so
// that the text stays valid UTF-8), up to `maxLength` of them.
QString anyCharacters(RandomSource& random, int maxLength);

// Characters of numbers mixed with a few others, in random order.
QString numberNoise(RandomSource& random, const QString& separator);

// A long run of digits, sometimes with a separator or an exponent in it.
QString longDigits(RandomSource& random, const QString& separator);

// A scale length for scaleLengthEdit and an interval coefficient for intervalCoefEdit, mostly
// numbers that read, the rest from the kinds above.
QString scaleLengthText(RandomSource& random, const QString& separator);
QString intervalCoefText(RandomSource& random, const QString& separator);

// A scale length whose picture lies just within or just beyond the bitmap's
// pixel budget.
QString scaleLengthNearBudget(RandomSource& random, const QString& separator, bool fits);

// The text with every character outside printable ASCII written as \u{hex},
// for reading a failed action in the log.
std::string printable(const QString& text);

}  // namespace grifograf::test
