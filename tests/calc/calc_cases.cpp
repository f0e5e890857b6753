// Prints what the calculation gives on a seeded set of cases, one line each:
// number readings (the four hard kinds included), whole fret tables with the
// picture height, number writings and the extended operations themselves.
// The native and the WebAssembly builds must print the same bytes.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "exceptions.h"
#include "extended_operands.h"
#include "fret_table.h"
#include "number_cases.h"
#include "number_text.h"
#include "picture_height.h"
#include "trunc_to_pixel.h"

namespace grifograf {
namespace {

using testing::NumberTextSource;
using testing::OperandSource;

using testing::hex;

// The float's bit pattern as eight hex digits, read through memcpy. Lines then differ whenever the
// bits do, including the sign of zero and NaN payloads.
std::string hex(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    char text[16];
    std::snprintf(text, sizeof text, "%08x", bits);
    return text;
}

// Long texts are shown by their length, start and a hash.
std::string shown(const std::string& text) {
    // Texts of up to 60 characters are shown whole.
    if (text.size() <= 60) {
        return "'" + text + "'";
    }
    // 64-bit FNV-1a over the bytes, each taken as unsigned char so that the hash does not depend
    // on whether char is signed.
    uint64_t hash = 14695981039346656037ULL;
    for (const char c : text) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    }
    char tail[80];
    std::snprintf(tail, sizeof tail, "...' (%zu chars, %016llx)", text.size(),
                  static_cast<unsigned long long>(hash));
    // The first 30 characters, then the closing quote, the length and the hash.
    return "'" + text.substr(0, 30) + tail;
}

// One line per text: the extended reading's bits and then the single's. Narrowing sits in its own
// try, so a value that reads but does not fit a single keeps its extended bits and gets the
// message after them.
void printReading(const char* kind, const std::string& text, std::string_view separator) {
    std::string line = std::string("read ") + kind + " " + shown(text) + " ";
    try {
        const Extended value = StrToFloat(text, separator);
        line += hex(value);
        try {
            line += " " + hex(toSingle(value));
        } catch (const Exception& e) {
            line += " " + e.message();
        }
    } catch (const Exception& e) {
        // The reading itself failed, and only the message follows.
        line += e.message();
    }
    std::puts(line.c_str());
}

// Serves as both the table target and the scale-length listener, appending every callback to one
// line, so the output records the order of the calls as well as their values.
class Recorder : public FretTableTarget, public ScaleLengthListener {
public:
    std::string line;
    void setRowCount(int32_t rows) override { line += " rows " + std::to_string(rows); }
    void setCell(int32_t column, int32_t row, const std::string& text) override {
        line += " [" + std::to_string(column) + "," + std::to_string(row) + "]" + text;
    }
    // The fret index is ignored; spacing and position are printed as bits.
    void fretComputed(int32_t, float spacing, float position) override {
        line += " " + hex(spacing) + "/" + hex(position);
    }
    // The picture's height, which the calculation sets from M as read.
    void scaleLengthRead(float scaleLength) override {
        line += " height " + std::to_string(pictureHeight(scaleLength));
    }
};

// The fret count goes in as text next to the scale and coefficient, with "," as the separator. On
// an exception, the callbacks already recorded stay on the line before " ! " and the message.
void printCalculation(const std::string& scale, const std::string& coef, int32_t frets) {
    Recorder recorder;
    FretSpacing spacing{};
    recorder.line = "calc " + shown(scale) + " " + shown(coef) + " " + std::to_string(frets);
    try {
        const FretCalcResult result = CalcFretTable({scale, coef, std::to_string(frets), "6"}, ",",
                                                    recorder, recorder, spacing);
        recorder.line += " = " + hex(result.ScaleLength) + " " + hex(result.LastFretPos);
    } catch (const Exception& e) {
        recorder.line += " ! " + e.message();
    }
    std::puts(recorder.line.c_str());
}

void run() {
    // A fixed seed, so every run and both builds draw the same texts.
    NumberTextSource texts(0xCA5E0001, ",");
    const struct {
        const char* name;
        NumberTextSource::Kind kind;
        int count;
    } kinds[] = {
        {"edge", NumberTextSource::SingleEdge, 500},
        {"tiny", NumberTextSource::TinyNegative, 400},
        {"max", NumberTextSource::NearExtendedMax, 200},
        {"ordinary", NumberTextSource::Ordinary, 2000},
    };
    for (const auto& k : kinds) {
        for (int i = 0; i < k.count; ++i) {
            printReading(k.name, texts.text(k.kind), ",");
        }
    }

    // Whole calculations: scales of each kind, coefficients mostly near the
    // semitone's.
    for (int i = 0; i < 2000; ++i) {
        // The scale kinds take turns, with i modulo KindCount.
        const auto kind = static_cast<NumberTextSource::Kind>(i % NumberTextSource::KindCount);
        std::string scale;
        if (kind == NumberTextSource::Ordinary) {
            // For example, if below(1500) gives 600 and digits gives "25", the scale is "650,25".
            scale = std::to_string(50 + texts.below(1500)) + ",";
            scale += texts.digits(texts.below(6));
        } else {
            scale = texts.text(kind);
        }
        // When below(4) is 0, the coefficient is an ordinary text; otherwise it is "1," followed
        // by digits, which stays near 1.
        const std::string coef =
            texts.below(4) == 0 ? texts.ordinary() : "1," + texts.digits(1 + texts.below(18));
        printCalculation(scale, coef, static_cast<int32_t>(2 + texts.below(49)));
    }

    OperandSource operands(0xCA5E0002);
    for (int i = 0; i < 20000; ++i) {
        const auto bits = static_cast<uint32_t>(operands.bits());
        float f;
        std::memcpy(&f, &bits, sizeof f);
        // Exponent fields within 200 of the bias keep most operands near 1 in magnitude.
        const auto field = static_cast<uint16_t>(Extended::Bias - 200 + operands.below(400));
        const Extended x =
            i % 20 == 0 ? operands.any() : operands.withSign(field, operands.significand());
        const int precision = 1 + static_cast<int>(operands.below(18));
        const int digits = static_cast<int>(operands.below(19));
        // Each line holds the float written with the comma and fixed arguments, then the extended
        // value written with "." and the drawn precision and digit count.
        std::printf("write %08x %s %s %d %d %s\n", bits, FloatToStrF(f, 4, 1, ",").c_str(),
                    hex(x).c_str(), precision, digits,
                    FloatToStrF(x, precision, digits, ".").c_str());
    }
    for (int i = 0; i < 20000; ++i) {
        const auto [a, b] = operands.operands();
        // Sums, differences, products, quotients and both conversions are all printed as bits or
        // integers, so the builds must agree bit for bit.
        std::printf("op %s %s + %s - %s * %s / %s float %s trunc %lld\n", hex(a).c_str(),
                    hex(b).c_str(), hex(a + b).c_str(), hex(a - b).c_str(), hex(a * b).c_str(),
                    hex(a / b).c_str(), hex(static_cast<float>(a)).c_str(),
                    static_cast<long long>(a.truncToInt64()));
    }
}

}  // namespace
}  // namespace grifograf

int main() {
    grifograf::run();
    return 0;
}
