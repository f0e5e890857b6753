#pragma once
// The calculations and settings the SVG and DXF are read back for: scales
// from 300 to 1100 mm, 2 to 50 frets, millimetres and inches, fret centre
// lines and slots. And the check that a template saves as every file does.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <algorithm>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "exceptions.h"
#include "file_support.h"
#include "template_geometry.h"

namespace grifograf::testing {

struct VectorCase {
    const char* M;
    const char* K;
    int frets;
    LengthUnit units;
    double slotWidth;
    double nutWidth = 43.0;
    double endWidth = 56.0;
    double endMargin = 6.0;

    TemplateSettings settings() const {
        TemplateSettings s;
        s.nutWidth = nutWidth;
        s.endWidth = endWidth;
        s.endMargin = endMargin;
        s.slotWidth = slotWidth;
        s.units = units;
        return s;
    }
};

inline void PrintTo(const VectorCase& c, std::ostream* out) {
    *out << "M " << c.M << ", K " << c.K << ", " << c.frets << " frets, "
         << (c.units == LengthUnit::Inches ? "in" : "mm") << ", slot " << c.slotWidth << ", widths "
         << c.nutWidth << "/" << c.endWidth << ", margin " << c.endMargin;
}

// The height of fret n's labels (from 1) in both vector files: 0.8 of the
// narrower of the two spacings beside the fret (the last fret has one), from
// 0.5 to 3 mm.
inline double labelHeightAt(const std::vector<float>& positions, size_t n) {
    const size_t i = n - 1;
    const double before = positions[i] - (i > 0 ? double{positions[i - 1]} : 0.0);
    const double after =
        i + 1 < positions.size() ? double{positions[i + 1]} - positions[i] : before;
    return std::clamp(0.8 * std::min(before, after), 0.5, 3.0);
}

inline const VectorCase VectorCases[] = {
    {"647.7", "1.05946", 21, LengthUnit::Millimetres, 0},
    {"300", "1.05946", 50, LengthUnit::Millimetres, 0},  // the narrowest spacing, under 1 mm
    {"300", "1.05946", 50, LengthUnit::Inches, 0.5},
    {"1100", "1.05946", 2, LengthUnit::Inches, 3},
    {"1100", "1.0594631", 50, LengthUnit::Millimetres, 0.6, 50, 70, 0},
    {"628.65", "1.0594631", 24, LengthUnit::Millimetres, 0.55},
    {"450.5", "1.05946", 12, LengthUnit::Inches, 0, 38, 38, 20},  // a board of one width
};

// Every 100 mm of scale from 300 to 1100 with 2, 5, 12, 24, 37 and 50 frets,
// in millimetres and inches by turns, every third with 0.4 mm slots.
inline std::vector<VectorCase> sweepCases() {
    static const char* const scales[] = {"300", "400", "500",  "600", "700",
                                         "800", "900", "1000", "1100"};
    std::vector<VectorCase> cases;
    for (const char* M : scales) {
        for (const int frets : {2, 5, 12, 24, 37, 50}) {
            const size_t i = cases.size();
            cases.push_back({M, "1.05946", frets,
                             i % 2 ? LengthUnit::Inches : LengthUnit::Millimetres,
                             i % 3 ? 0.0 : 0.4});
        }
    }
    return cases;
}

inline std::string vectorCaseName(const ::testing::TestParamInfo<VectorCase>& info) {
    std::string M = info.param.M;
    for (char& c : M) {
        c = c == '.' ? '_' : c;
    }
    return "M" + M + "_N" + std::to_string(info.param.frets) +
           (info.param.units == LengthUnit::Inches ? "_in" : "_mm") +
           (info.param.slotWidth > 0 ? "_slots" : "_lines") + "_" + std::to_string(info.index);
}

// `save` writes `bytes` under the name it is given, and fails as every save
// of the program fails, leaving a good file as it was.
inline void expectSavedAs(const std::string& bytes,
                          const std::function<void(const std::string&)>& save) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string folder = dir.path().toStdString();
    const std::string name = folder + "/template";
    save(name);
    EXPECT_EQ(readFile(name), bytes);

    const std::string missing = folder + "/missing/template";
    EXPECT_EQ(failureOf([&] { save(missing); }), "Cannot create file " + missing);
    const std::string kept = folder + "/kept";
    std::ofstream(kept) << "old";
    ASSERT_EQ(chmod(kept.c_str(), 0444), 0);
    EXPECT_EQ(failureOf([&] { save(kept); }), "Cannot create file " + kept);
    EXPECT_EQ(readFile(kept), "old");
    EXPECT_EQ(failureOf([&] { save("/dev/full"); }), "Stream write error");
    // Root may write into any folder; anyone else is refused.
    if (geteuid() != 0) {
        const std::string locked = folder + "/locked";
        ASSERT_EQ(mkdir(locked.c_str(), 0555), 0);
        EXPECT_EQ(failureOf([&] { save(locked + "/template"); }),
                  "Cannot create file " + locked + "/template");
        chmod(locked.c_str(), 0755);
    }
}

}  // namespace grifograf::testing
