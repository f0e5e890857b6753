#pragma once
// The interval coefficient K of an equal temperament: `steps` equal steps of
// the interval `ratio` (12 steps of 2, the octave, give 2^(1/12)). The
// coefficient is the single-precision value nearest to the exact root, and
// its text reads back as exactly that value; the calculation then runs on it
// as on any coefficient the user types.

#include <string>
#include <string_view>

namespace grifograf {

constexpr int MinTemperamentSteps = 1;
constexpr int MaxTemperamentSteps = 1000;
// A whole number, so that the messages can write it as one.
constexpr double MaxTemperamentRatio = 1000;
static_assert(MaxTemperamentRatio == static_cast<int>(MaxTemperamentRatio));

// The float nearest to ratio^(1/steps), ties to even, decided exactly. Raises
// ETemperamentError for steps outside MinTemperamentSteps..MaxTemperamentSteps,
// a ratio that is not a number above 1 and at most MaxTemperamentRatio, and
// a root that rounds to 1.
float equalTemperamentCoefficient(int steps, double ratio);

// The fewest significant digits of K, written with the decimal separator,
// that StrToFloat reads back as exactly K.
std::string coefficientText(float K, std::string_view decimalSeparator);

// How far the frets of a board with coefficient K lie from the exact
// temperament, as the largest deviation in cents over frets 1..frets: fret n
// is off by n * 1200 * log2(K / ratio^(1/steps)), so the last fret is off the
// most. Never negative.
double largestDeviationCents(float K, int steps, double ratio, int frets);

}  // namespace grifograf
