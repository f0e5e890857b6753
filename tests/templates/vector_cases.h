#pragma once
// The calculations and settings the SVG and DXF are read back for: scales
// from 300 to 1100 mm, 2 to 50 frets, millimetres and inches, fret centre
// lines and slots; fanned boards, with where their lines must lie worked out
// from the two calculations alone. And the check that a template saves as
// every file does.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "exceptions.h"
#include "file_support.h"
#include "template_geometry.h"
#include "template_support.h"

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

// A fanned board: M (the last string's scale, the bass side) and the first
// string's, the fret square to the centre line, and the template's settings.
struct FannedCase {
    const char* M;
    const char* trebleScale;
    int32_t perpendicularFret;
    const char* K = "1.05946";
    int frets = 24;
    int strings = 6;
    LengthUnit units = LengthUnit::Millimetres;
    double slotWidth = 0;
    std::optional<double> nutStrings = std::nullopt;
    std::optional<double> saddleStrings = std::nullopt;
    double nutWidth = 43.0;
    double endWidth = 56.0;
    double endMargin = 6.0;

    TemplateSettings settings() const {
        TemplateSettings s =
            VectorCase{M, K, frets, units, slotWidth, nutWidth, endWidth, endMargin}.settings();
        s.nutStrings = nutStrings;
        s.saddleStrings = saddleStrings;
        s.trebleScale = trebleScale;
        s.perpendicularFret = perpendicularFret;
        return s;
    }
};

inline void PrintTo(const FannedCase& c, std::ostream* out) {
    *out << "M " << c.M << ", treble " << c.trebleScale << ", square fret " << c.perpendicularFret
         << ", K " << c.K << ", " << c.frets << " frets, " << c.strings << " strings, "
         << (c.units == LengthUnit::Inches ? "in" : "mm") << ", slot " << c.slotWidth;
}

inline const FannedCase FannedCases[] = {
    {"686", "648", 8},
    {"686", "648", 8, "1.05946", 21},
    {"686", "648", 8, "1.05946", 24, 6, LengthUnit::Inches, 0.6},
    {"648", "686", 7, "1.0594631", 22, 5},  // the treble side the longer
    {"686", "648", 0},                      // a square nut
    {"686", "648", 24},                     // the last fret square
    {"864", "810", 7, "1.05946", 24, 4, LengthUnit::Millimetres, 0.5, 36.0, 60.0, 45, 70},
    {"647.7", "647.7", 5},  // two equal scales: a square board
};

// Where each line of a fanned board lies, from the two calculations alone
// and the board's construction, mm (x along the board, y across, the treble
// side y < 0); every line runs from the treble side to the bass side.
struct ExpectedBoard {
    std::vector<float> treble;  // fret 1..N's distances as each side's table shows them
    std::vector<float> bass;
    float trebleScale = 0;
    float bassScale = 0;
    Line nut;
    std::vector<Line> frets;
    Line saddle;
    std::vector<Line> strings;  // nut end to saddle end, the first (treble) string first
    Line centre;
};

// The point where the line through a and b meets the line through c and d.
inline Point meeting(Point a, Point b, Point c, Point d) {
    const double rx = b.x - a.x, ry = b.y - a.y;
    const double sx = d.x - c.x, sy = d.y - c.y;
    const double t = ((c.x - a.x) * sy - (c.y - a.y) * sx) / (rx * sy - ry * sx);
    return {a.x + t * rx, a.y + t * ry};
}

inline Point between(Point a, Point b, double share) {
    return {a.x + (b.x - a.x) * share, a.y + (b.y - a.y) * share};
}

// Each side's distance d is measured along the centre line's direction from
// its outer string's nut end to a point on that string; fret n is the line
// through the treble string's point at its fret n and the bass string's at
// its, the nut and the saddle likewise (0 and the full scales), the
// perpendicular fret's two points at one x. The edges run from the nut
// width, where the nut crosses the centre line, to the end width, where the
// last fret does; every line across the board ends on them, the saddle on
// the end width. The drawing then begins on x = 0.
inline ExpectedBoard expectedBoard(const FannedCase& c) {
    ExpectedBoard e;
    const auto bass = calculate(c.M, c.K, c.frets, c.strings);
    const auto treble = calculate(c.trebleScale, c.K, c.frets, c.strings);
    e.bass = bass.tablePositions;
    e.treble = treble.tablePositions;
    e.bassScale = bass.calculation.scaleLength;
    e.trebleScale = treble.calculation.scaleLength;
    const double nutSpread = c.nutStrings.value_or(c.nutWidth - 8);
    const double saddleSpread = c.saddleStrings.value_or(52);
    const auto distance = [&](const std::vector<float>& sums, float scale, int n) {
        return n == 0 ? 0.0 : n <= c.frets ? double{sums[static_cast<size_t>(n - 1)]} : scale;
    };
    // The bass string's nut end on x = 0 for now; the treble string's where
    // the two meet the perpendicular fret at one x.
    const double trebleNut = distance(e.bass, e.bassScale, c.perpendicularFret) -
                             distance(e.treble, e.trebleScale, c.perpendicularFret);
    const auto onTreble = [&](int n) {
        const double d = distance(e.treble, e.trebleScale, n);
        return Point{trebleNut + d,
                     -(nutSpread + (saddleSpread - nutSpread) * d / e.trebleScale) / 2};
    };
    const auto onBass = [&](int n) {
        const double d = distance(e.bass, e.bassScale, n);
        return Point{d, (nutSpread + (saddleSpread - nutSpread) * d / e.bassScale) / 2};
    };
    const auto acrossCentre = [&](int n) {
        return meeting(onTreble(n), onBass(n), {0, 0}, {1, 0}).x;
    };
    const double nutX = acrossCentre(0);
    const double lastX = acrossCentre(c.frets);
    const Point trebleEdge[] = {{nutX, -c.nutWidth / 2}, {lastX, -c.endWidth / 2}};
    const Point bassEdge[] = {{nutX, c.nutWidth / 2}, {lastX, c.endWidth / 2}};
    const auto across = [&](int n) {
        return Line{meeting(onTreble(n), onBass(n), trebleEdge[0], trebleEdge[1]),
                    meeting(onTreble(n), onBass(n), bassEdge[0], bassEdge[1])};
    };
    e.nut = across(0);
    for (int n = 1; n <= c.frets; ++n) {
        e.frets.push_back(across(n));
    }
    const int saddle = c.frets + 1;
    e.saddle = {
        meeting(onTreble(saddle), onBass(saddle), {0, -c.endWidth / 2}, {1, -c.endWidth / 2}),
        meeting(onTreble(saddle), onBass(saddle), {0, c.endWidth / 2}, {1, c.endWidth / 2})};
    for (int s = 0; s < c.strings; ++s) {
        const double share = static_cast<double>(s) / (c.strings - 1);
        e.strings.push_back({between(onTreble(0), onBass(0), share),
                             between(onTreble(saddle), onBass(saddle), share)});
    }
    e.centre = {{nutX, 0}, {acrossCentre(saddle), 0}};
    const double nearest = std::min({e.nut.from.x, e.nut.to.x, e.saddle.from.x, e.saddle.to.x,
                                     e.strings.front().from.x, e.strings.back().from.x});
    const auto move = [nearest](Line& line) {
        line.from.x -= nearest;
        line.to.x -= nearest;
    };
    move(e.nut);
    move(e.saddle);
    move(e.centre);
    for (Line& line : e.frets) {
        move(line);
    }
    for (Line& line : e.strings) {
        move(line);
    }
    return e;
}

// A board as it is built: a fanned (or square) case with marks on it.
struct MarkedCase {
    FannedCase board;
    std::vector<double> saddleSetbacks;
    std::vector<double> nutOffsets;
    std::optional<double> zeroFret;
    std::optional<TemplateSettings::ShortString> shortString;

    TemplateSettings settings() const {
        TemplateSettings s = board.settings();
        s.saddleSetbacks = saddleSetbacks;
        s.nutOffsets = nutOffsets;
        s.zeroFret = zeroFret;
        s.shortString = shortString;
        return s;
    }
    TemplateGeometry geometry() const {
        return buildTemplate(calculate(board.M, board.K, board.frets, board.strings).calculation,
                             settings());
    }
};

inline void PrintTo(const MarkedCase& c, std::ostream* out) {
    PrintTo(c.board, out);
    *out << ", " << c.saddleSetbacks.size() << " setbacks, " << c.nutOffsets.size()
         << " nut offsets, zero fret " << c.zeroFret.value_or(-1) << ", short string "
         << (c.shortString ? c.shortString->string : 0) << "@"
         << (c.shortString ? c.shortString->fret : 0);
}

inline const MarkedCase MarkedCases[] = {
    {{"686", "648", 8}, {1, 1.5, 2, 2.5, 3, 3.5}, {0.4}, 2.5, std::nullopt},
    {{"647.7", "647.7", 0, "1.05946", 21, 5, LengthUnit::Inches, 0.5},
     {2},
     {},
     3,
     TemplateSettings::ShortString{5, 5}},
    {{"686", "648", 8, "1.05946", 24, 6, LengthUnit::Inches, 0.6},
     {},
     {0.3, 0.4, 0.5, 0.6, 0.7, 0.8},
     std::nullopt,
     TemplateSettings::ShortString{1, 3}},
};

// Where each mark must lie, from the board's lines worked out above: a
// saddle or nut point on its string's line, its setback or offset along the
// centre line's direction from the string's end; each tick 3 mm long and
// square to its string, from its treble side; a zero fret on the nut's line
// and the guide that far behind it; a short string's peg where its fret
// meets it, the frets below running to the string beside it.
struct ExpectedMarks {
    std::vector<Point> saddlePoints;
    std::vector<Line> saddleTicks;
    std::vector<Point> nutPoints;
    std::vector<Line> nutTicks;
    std::optional<Line> guide;
    Line zeroFret;  // as drawn and cut, with a zero fret
    std::optional<Point> peg;
    std::vector<Line> frets;    // 1..N as drawn and cut
    std::vector<Line> strings;  // as drawn
};

inline ExpectedMarks expectedMarks(const MarkedCase& c) {
    const ExpectedBoard e = expectedBoard(c.board);
    ExpectedMarks m;
    m.frets = e.frets;
    m.strings = e.strings;
    m.zeroFret = e.nut;
    const auto along = [](const Line& string, const Point& from, double d) {
        const double k = d / (string.to.x - string.from.x);
        return Point{from.x + k * (string.to.x - string.from.x),
                     from.y + k * (string.to.y - string.from.y)};
    };
    const auto tick = [](const Line& string, const Point& at) {
        const double dx = string.to.x - string.from.x;
        const double dy = string.to.y - string.from.y;
        const double n = std::hypot(dx, dy);
        return Line{{at.x + 1.5 * dy / n, at.y - 1.5 * dx / n},
                    {at.x - 1.5 * dy / n, at.y + 1.5 * dx / n}};
    };
    const size_t strings = e.strings.size();
    if (c.shortString) {
        const size_t s = static_cast<size_t>(c.shortString->string - 1);
        const Line& fret = e.frets[static_cast<size_t>(c.shortString->fret - 1)];
        m.peg = meeting(fret.from, fret.to, e.strings[s].from, e.strings[s].to);
        m.strings[s].from = *m.peg;
        const Line& beside = e.strings[s == 0 ? 1 : strings - 2];
        for (int n = 0; n < c.shortString->fret; ++n) {
            Line& f = n == 0 ? m.zeroFret : m.frets[static_cast<size_t>(n - 1)];
            (s == 0 ? f.from : f.to) = meeting(f.from, f.to, beside.from, beside.to);
        }
    }
    for (size_t s = 0; s < strings && !c.saddleSetbacks.empty(); ++s) {
        const double d = c.saddleSetbacks.size() == 1 ? c.saddleSetbacks[0] : c.saddleSetbacks[s];
        m.saddlePoints.push_back(along(e.strings[s], e.strings[s].to, d));
        m.saddleTicks.push_back(tick(e.strings[s], m.saddlePoints.back()));
    }
    for (size_t s = 0; s < strings && !c.nutOffsets.empty(); ++s) {
        const double d = c.nutOffsets.size() == 1 ? c.nutOffsets[0] : c.nutOffsets[s];
        m.nutPoints.push_back(along(e.strings[s], m.strings[s].from, d));
        m.nutTicks.push_back(tick(e.strings[s], m.nutPoints.back()));
    }
    if (c.zeroFret) {
        m.guide = Line{{e.nut.from.x - *c.zeroFret, e.nut.from.y},
                       {e.nut.to.x - *c.zeroFret, e.nut.to.y}};
    }
    return m;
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

// A point read back from a file where the geometry puts it, to 0.001 mm.
inline void expectNear(const Point& read, const Point& expected, const std::string& what) {
    EXPECT_NEAR(read.x, expected.x, 0.001) << what;
    EXPECT_NEAR(read.y, expected.y, 0.001) << what;
}

}  // namespace grifograf::testing
