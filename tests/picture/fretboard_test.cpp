#include "fretboard.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "exceptions.h"
#include "grid_cells.h"
#include "pixel_probes.h"

namespace grifograf {
namespace {

constexpr uint32_t White = ColorWhite;
constexpr uint32_t Silver = ColorSilver;
constexpr uint32_t Black = ColorBlack;

// The fret lines of the defaults, from fret 1 to fret 21.
const int32_t DefaultFretY[] = {386, 420, 453, 483, 512, 539, 565, 589, 612, 634, 654,
                                673, 692, 709, 725, 740, 755, 768, 781, 793, 805};
// The top rows of the number cells of the defaults, from "0" to "21".
const int32_t DefaultCellY[] = {343, 379, 414, 446, 477, 505, 533, 558, 583, 606, 627,
                                648, 667, 685, 702, 718, 734, 748, 762, 775, 787, 798};
const int32_t SixStringX[] = {208, 224, 241, 258, 274, 291};

class FretboardTest : public ::testing::Test {
protected:
    Image image{InitialPictureWidth, InitialPictureHeight};
    GridCells table{TableColumns, InitialTableRows};
    FretSpacing spacing{};

    void run(const std::string& m = "647,7", const std::string& k = "1,05946",
             const std::string& n = "21", const std::string& strings = "6") {
        runCalculationCommand({m, k, n, strings}, ",", table, image, spacing);
    }
    const Bitmap& bitmap() const { return *image.drawnBitmap(); }
};

// The black columns of row y between x 195 and 305, left of the fingerboard to right of it.
std::set<int32_t> blackColumnsAround(const Bitmap& bitmap, int32_t y) {
    std::set<int32_t> columns;
    for (int32_t x = 195; x <= 305; ++x) {
        if (bitmap.pixel(x, y) == Black) {
            columns.insert(x);
        }
    }
    return columns;
}

// The black columns of the whole row y.
std::set<int32_t> blackColumns(const Bitmap& bitmap, int32_t y) {
    std::set<int32_t> columns;
    for (int32_t x = 0; x < bitmap.width(); ++x) {
        if (bitmap.pixel(x, y) == Black) {
            columns.insert(x);
        }
    }
    return columns;
}

std::set<int32_t> stringBands(const std::vector<int32_t>& xs) {
    std::set<int32_t> columns;
    for (int32_t x : xs) {
        columns.insert({x - 1, x, x + 1});
    }
    return columns;
}

// The string bands and the body's sides, as they cross a row below the shoulders.
std::set<int32_t> withBodySides(std::set<int32_t> columns) {
    columns.insert({50, 450});
    return columns;
}

bool samePixels(const Bitmap& a, const Bitmap& b) {
    if (a.width() != b.width() || a.height() != b.height()) {
        return false;
    }
    for (int32_t y = 0; y < a.height(); ++y) {
        if (!std::equal(a.scanLine(y), a.scanLine(y) + a.width(), b.scanLine(y))) {
            return false;
        }
    }
    return true;
}

TEST(PictureHeight, IsTheNutTheScaleAndTheBottomMarginTruncated) {
    const struct {
        float scaleLength;
        int32_t height;
    } cases[] = {
        {647.70001220703125f, 1097},
        {0.0f, 450},
        {-647.70001220703125f, -197},
        {-450.0f, 0},
        {1e30f, 0},
        {1000.0f, 1450},
        {133767.0f, 134217},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pictureHeight(c.scaleLength), c.height) << c.scaleLength;
    }
}

// The image takes its height as soon as M is read: a later failure leaves it.
TEST_F(FretboardTest, TheHeightIsSetBeforeTheCoefficientIsRead) {
    const struct {
        const char* m;
        const char* k;
        const char* n;
        int32_t height;
    } cases[] = {
        {"647,7", "abc", "21", 1097},
        {"1000", "0", "21", 1450},
        {"647,7", "1,05946", "51", 1097},
        {"x", "1,05946", "21", 310},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m);
        Image fresh(InitialPictureWidth, InitialPictureHeight);
        EXPECT_THROW(runCalculationCommand({c.m, c.k, c.n, "6"}, ",", table, fresh, spacing),
                     Exception);
        EXPECT_EQ(fresh.height(), c.height);
        EXPECT_EQ(fresh.width(), InitialPictureWidth);
        EXPECT_EQ(fresh.drawnBitmap(), nullptr);
    }
}

TEST_F(FretboardTest, DefaultsSizeTheImageAndItsBitmap) {
    run();
    EXPECT_EQ(image.width(), 500);
    EXPECT_EQ(image.height(), 1097);
    ASSERT_NE(image.drawnBitmap(), nullptr);
    EXPECT_EQ(bitmap().width(), 500);
    EXPECT_EQ(bitmap().height(), 1097);
}

TEST_F(FretboardTest, DefaultsBackgroundIsWhite) {
    run();
    // clang-format off
    expectProbes(bitmap(), {
        {0, 0, White}, {499, 0, White}, {0, 1096, White}, {499, 1096, White},
        {100, 600, White},   // inside the body, left of the fingerboard
        {400, 900, White},   // inside the body, right of the fingerboard
        {250, 1020, White},  // between the bridge and the body's bottom
        {250, 1080, White},  // below the body
        {30, 900, White}, {470, 900, White}, {300, 200, White},
    });
    // clang-format on
}

// Rows 350 and 804 lie under the nut and the 21st fret; the probes take the
// fingerboard's corners just inside them.
TEST_F(FretboardTest, DefaultsFingerboardIsSilverFromTheNutToItsEnd) {
    run();
    // clang-format off
    expectProbes(bitmap(), {
        {200, 352, Silver}, {299, 352, Silver}, {200, 803, Silver}, {299, 803, Silver},
        {203, 600, Silver}, {250, 600, Silver}, {299, 600, Silver},
        {199, 352, White}, {300, 352, White}, {199, 803, White}, {300, 803, White},
        {203, 807, White}, {250, 807, White}, {299, 807, White},
    });
    // clang-format on
}

TEST_F(FretboardTest, DefaultsBridgeIsBlack) {
    run();
    // clang-format off
    expectProbes(bitmap(), {
        {200, 997, Black}, {299, 997, Black}, {200, 1006, Black}, {299, 1006, Black},
        {250, 1000, Black},
        {199, 1000, White}, {300, 1000, White}, {203, 1007, White}, {250, 1007, White},
        {203, 996, White}, {250, 996, White},
    });
    // clang-format on
}

TEST_F(FretboardTest, DefaultsBodyOutline) {
    run();
    // clang-format off
    expectProbes(bitmap(), {
        // Left shoulder from (50, 805) to (200, 755), its end left out on the fingerboard's edge.
        {50, 805, Black}, {53, 804, Black}, {110, 785, Black}, {195, 757, Black},
        {199, 755, Black}, {110, 784, White}, {110, 786, White},
        // Right shoulder from (300, 755) to (450, 805).
        {300, 755, Black}, {360, 775, Black}, {449, 805, Black},
        {360, 774, White}, {360, 776, White},
        // Right side down to y 1047, the bottom to x 50, the left side up to the shoulder.
        {450, 805, Black}, {450, 900, Black}, {450, 1047, Black},
        {250, 1047, Black}, {50, 1047, Black}, {50, 900, Black},
        {449, 900, White}, {451, 900, White}, {250, 1046, White}, {250, 1048, White},
        {49, 900, White}, {51, 900, White}, {450, 804, White}, {50, 804, White},
        {50, 1048, White}, {450, 1048, White},
        // The cell of "17" covers the shoulder's upper end up to x 194.
        {194, 757, White},
        // Both ends of every side: its first pixel and the last before the next side's.
        {450, 806, Black}, {450, 1046, Black}, {449, 1047, Black}, {51, 1047, Black},
        {50, 1046, Black}, {50, 806, Black}, {301, 755, Black}, {449, 804, White},
    });
    // clang-format on
}

TEST_F(FretboardTest, DefaultsHeadstockOutline) {
    run();
    // clang-format off
    expectProbes(bitmap(), {
        {175, 325, Black}, {150, 300, Black}, {225, 175, Black}, {300, 50, Black},
        {325, 50, Black}, {350, 50, Black}, {375, 75, Black}, {400, 100, Black},
        {375, 125, Black}, {350, 150, Black}, {350, 225, Black}, {350, 300, Black},
        {325, 325, Black}, {301, 349, Black},
        {300, 200, White}, {349, 225, White}, {351, 225, White}, {325, 49, White},
        {325, 51, White}, {150, 299, White}, {149, 300, White},
    });
    // clang-format on
}

TEST_F(FretboardTest, DefaultsNutIsThreeRowsWithRoundCaps) {
    run();
    // clang-format off
    expectProbes(bitmap(), {
        {200, 349, Black}, {200, 350, Black}, {200, 351, Black},
        {250, 349, Black}, {250, 351, Black},
        {300, 349, Black}, {300, 350, Black}, {300, 351, Black},
        {199, 350, Black}, {301, 350, Black},
        {250, 348, White}, {250, 352, Silver},
        {198, 350, White}, {302, 350, White}, {199, 351, White}, {301, 351, White},
    });
    // clang-format on
}

TEST_F(FretboardTest, DefaultsFretLines) {
    run();
    for (size_t i = 0; i < std::size(DefaultFretY); ++i) {
        const int32_t y = DefaultFretY[i];
        SCOPED_TRACE(testing::Message() << "fret " << i + 1 << " at y " << y);
        const uint32_t below = i + 1 == std::size(DefaultFretY) ? White : Silver;
        // clang-format off
        expectProbes(bitmap(), {
            {200, y, Black}, {250, y - 1, Black}, {250, y, Black}, {250, y + 1, Black},
            {300, y - 1, Black}, {300, y, Black}, {300, y + 1, Black},
            {199, y, Black}, {301, y, Black},
            {250, y - 2, Silver}, {250, y + 2, below},
            {199, y - 1, White}, {199, y + 1, White}, {301, y - 1, White}, {301, y + 1, White},
            {198, y, White}, {302, y, White},
        });
        // clang-format on
    }
}

TEST_F(FretboardTest, DefaultsNumberCellsEndFiveColumnsLeftOfTheFingerboard) {
    run();
    ASSERT_EQ(std::size(DefaultCellY), 22u);
    EXPECT_EQ(DefaultCellY[0], 343);
    EXPECT_EQ(DefaultCellY[1], 379);
    EXPECT_EQ(DefaultCellY[21], 798);
    for (int32_t n = 0; n <= 21; ++n) {
        const std::string text = std::to_string(n);
        const int32_t width = n < 10 ? 7 : 14;
        const int32_t top = DefaultCellY[n];
        // A later cell covers the bottom rows of one that lies less than a cell above it.
        const int32_t rows = n < 21 ? std::min(13, DefaultCellY[n + 1] - top) : 13;
        SCOPED_TRACE(text);
        EXPECT_EQ(image.canvas().textWidth(text), width);
        expectTextCell(bitmap(), text, 195 - width, top, rows);
    }
}

TEST_F(FretboardTest, DefaultsStringsRunFromTheNutToTheBridge) {
    run();
    const std::set<int32_t> bands = stringBands({208, 224, 241, 258, 274, 291});
    for (int32_t y : {352, 600, 803, 900, 996}) {
        EXPECT_EQ(blackColumnsAround(bitmap(), y), bands) << "row " << y;
    }
    // Whole rows clear of the numbers and the shoulders: the strings and,
    // below the shoulders, the body's sides; nothing beside the fingerboard.
    EXPECT_EQ(blackColumns(bitmap(), 600), bands);
    for (int32_t y : {900, 996}) {
        EXPECT_EQ(blackColumns(bitmap(), y), withBodySides(bands)) << "row " << y;
    }
    for (int32_t x : SixStringX) {
        SCOPED_TRACE(testing::Message() << "string at x " << x);
        // clang-format off
        expectProbes(bitmap(), {
            {x, 352, Black}, {x - 2, 352, Silver}, {x + 2, 352, Silver},
            {x, 996, Black}, {x, 997, Black}, {x - 2, 996, White}, {x + 2, 996, White},
            {x, 348, White},
        });
        // clang-format on
    }
}

TEST_F(FretboardTest, PictureHoldsOnlyWhiteSilverBlackAndTheTextColour) {
    run();
    const std::set<uint32_t> allowed = {White, Silver, Black, ColorBlack};
    std::set<uint32_t> found;
    for (int32_t y = 0; y < bitmap().height(); ++y) {
        found.insert(bitmap().scanLine(y), bitmap().scanLine(y) + bitmap().width());
    }
    EXPECT_TRUE(std::includes(allowed.begin(), allowed.end(), found.begin(), found.end()));
    EXPECT_EQ(found, (std::set<uint32_t>{White, Silver, Black}));
}

TEST_F(FretboardTest, FourAndFiveStrings) {
    const struct {
        const char* count;
        std::vector<int32_t> xs;
    } cases[] = {
        {"4", {212, 237, 262, 287}},
        {"5", {210, 230, 250, 270, 290}},
        {"6", {208, 224, 241, 258, 274, 291}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " strings");
        run("647,7", "1,05946", "21", c.count);
        for (int32_t y : {352, 900}) {
            EXPECT_EQ(blackColumnsAround(bitmap(), y), stringBands(c.xs)) << "row " << y;
        }
        EXPECT_EQ(blackColumns(bitmap(), 600), stringBands(c.xs));
        EXPECT_EQ(blackColumns(bitmap(), 900), withBodySides(stringBands(c.xs)));
    }
}

TEST_F(FretboardTest, TwoFrets) {
    run("647,7", "1,05946", "2");
    // clang-format off
    expectProbes(bitmap(), {
        {250, 385, Black}, {250, 386, Black}, {250, 387, Black},
        {250, 419, Black}, {250, 420, Black}, {250, 421, Black},
        {250, 418, Silver}, {250, 422, White}, {250, 453, White},
        // neckEndY 420, shoulders at y 370.
        {50, 420, Black}, {50, 419, White}, {199, 370, Black}, {200, 370, Silver},
        {300, 370, Black}, {449, 420, Black}, {450, 420, Black}, {450, 419, White},
    });
    // clang-format on
    expectTextCell(bitmap(), "2", 188, 414);
    for (int32_t y = 430; y < 470; ++y) {
        for (int32_t x = 180; x < 195; ++x) {
            EXPECT_EQ(bitmap().pixel(x, y), White) << "no third number at " << x << ", " << y;
        }
    }
}

TEST_F(FretboardTest, FiftyFrets) {
    run("647,7", "1,05946", "50");
    // clang-format off
    expectProbes(bitmap(), {
        // neckEndY 961, shoulders at y 911.
        {50, 961, Black}, {50, 960, White}, {450, 961, Black}, {450, 960, White},
        {199, 911, Black}, {300, 911, Black},
        // The 50th fret on the fingerboard's end.
        {250, 960, Black}, {250, 961, Black}, {250, 962, Black}, {250, 963, White},
        {301, 961, Black}, {301, 962, White},
    });
    // clang-format on
    expectTextCell(bitmap(), "50", 181, 955);
}

TEST_F(FretboardTest, LongScaleSteepCoefficientPutsTheLastFretBelowTheFingerboardsEnd) {
    run("1905", "1,5", "38");
    EXPECT_EQ(image.height(), 2355);
    // clang-format off
    expectProbes(bitmap(), {
        // neckEndY 2254: the body's shoulders start there.
        {50, 2254, Black}, {50, 2253, White}, {450, 2254, Black}, {450, 2253, White},
        // The last fret line at y 2255: its right cap and its band past the bridge's right edge.
        {301, 2255, Black}, {300, 2256, Black}, {301, 2256, White}, {300, 2257, White},
        // bridgeY 2255: the bridge to y 2264, the body's bottom at 2305.
        {250, 2264, Black}, {250, 2265, White}, {203, 2260, Black},
        {250, 2305, Black}, {250, 2304, White}, {250, 2306, White},
        {207, 2100, Black}, {209, 2100, Black}, {206, 2100, Silver},
    });
    // clang-format on
}

TEST_F(FretboardTest, CoefficientOnePutsEveryFretOnTheNut) {
    run("647,7", "1");
    for (int32_t y = 0; y < bitmap().height(); ++y) {
        for (int32_t x = 0; x < bitmap().width(); ++x) {
            ASSERT_NE(bitmap().pixel(x, y), Silver)
                << "a fingerboard of no height at " << x << ", " << y;
        }
    }
    EXPECT_EQ(blackColumnsAround(bitmap(), 352), stringBands({208, 224, 241, 258, 274, 291}));
    // clang-format off
    expectProbes(bitmap(), {
        {250, 349, Black}, {250, 351, Black}, {250, 352, White}, {250, 348, White},
        // Shoulders at y 300.
        {50, 350, Black}, {199, 300, Black}, {300, 300, Black}, {449, 350, Black},
    });
    // clang-format on
    expectTextCell(bitmap(), "21", 181, 343);  // over every other number
}

TEST_F(FretboardTest, CoefficientBelowOneClimbsIntoTheHeadstock) {
    run("647,7", "0,95");
    EXPECT_EQ(image.height(), 1097);
    // clang-format off
    expectProbes(bitmap(), {
        // The fingerboard's corners come reversed, neckEndY -904: silver above the nut.
        {203, 5, Silver}, {299, 5, Silver}, {250, 348, Silver}, {203, 300, Silver},
        {199, 5, White}, {300, 5, White}, {203, 352, White}, {250, 600, White},
        // Frets above the nut.
        {250, 314, Black}, {250, 315, Black}, {250, 316, Black}, {250, 317, Silver},
        {250, 20, Black}, {250, 21, Black}, {250, 22, Black}, {250, 23, Silver},
        // The bridge and the body's bottom stay; the sides reach the top edge.
        {250, 1000, Black}, {250, 1047, Black}, {450, 0, Black}, {450, 500, Black},
        {50, 0, Black}, {50, 500, Black}, {208, 600, Black},
    });
    // clang-format on
    expectTextCell(bitmap(), "1", 188, 309);
    expectTextCell(bitmap(), "8", 188, 14);
}

TEST_F(FretboardTest, NotANumberPositionsAreDrawnAtTheTop) {
    run("0", "0");
    EXPECT_EQ(image.height(), 450);
    // clang-format off
    expectProbes(bitmap(), {
        // Every fret line at y 0, the fingerboard from the nut up to y 0.
        {250, 0, Black}, {250, 1, Black}, {250, 2, Silver}, {301, 0, Black}, {301, 1, White},
        {250, 348, Silver},
        // Shoulders along y 0; bridgeY 350, the body's bottom at 400.
        {100, 0, Black}, {375, 0, Black}, {450, 200, Black}, {50, 200, Black},
        {250, 400, Black}, {250, 355, Black}, {250, 359, Black}, {250, 360, White},
    });
    // clang-format on
    expectTextCell(bitmap(), "21", 181, 0);
}

TEST_F(FretboardTest, ScaleLengthOfMinus450GivesAnImageWithoutPixels) {
    run();
    run("-450", "1,05946");
    EXPECT_EQ(image.width(), 500);
    EXPECT_EQ(image.height(), 0);
    EXPECT_EQ(bitmap().width(), 500);
    EXPECT_EQ(bitmap().height(), 0);
    EXPECT_FALSE(bitmap().hasPixels());

    Image fresh(InitialPictureWidth, InitialPictureHeight);
    runCalculationCommand({"-450", "1,05946", "21", "6"}, ",", table, fresh, spacing);
    EXPECT_EQ(fresh.height(), 0);
    EXPECT_FALSE(fresh.drawnBitmap()->hasPixels());
}

TEST_F(FretboardTest, SameInputsGiveTheSamePicture) {
    run();
    const Bitmap first = bitmap();
    run("647,7", "0,95", "50", "4");
    EXPECT_FALSE(samePixels(bitmap(), first));
    run();
    EXPECT_TRUE(samePixels(bitmap(), first));

    Image fresh(InitialPictureWidth, InitialPictureHeight);
    runCalculationCommand({"647,7", "1,05946", "21", "6"}, ",", table, fresh, spacing);
    EXPECT_TRUE(samePixels(*fresh.drawnBitmap(), first));
}

TEST_F(FretboardTest, ChangingOnlyTheCountsKeepsTheSizeAndRepaints) {
    run();
    run("647,7", "1,05946", "12");
    EXPECT_EQ(bitmap().width(), 500);
    EXPECT_EQ(bitmap().height(), 1097);
    // clang-format off
    expectProbes(bitmap(), {
        {250, 673, Black}, {250, 675, White}, {250, 692, White}, {250, 805, White},
    });
    // clang-format on
    run("647,7", "1,05946", "12", "4");
    EXPECT_EQ(bitmap().height(), 1097);
    expectProbes(bitmap(), {{208, 900, White}, {212, 900, Black}});
    run("1000", "1,05946", "12", "4");
    EXPECT_EQ(bitmap().height(), 1450);
}

// A shorter picture keeps the taller one's top rows in place before it is
// drawn: the background must reach its last row and column. The last column
// is stained first, since no drawing reaches it.
TEST_F(FretboardTest, AShorterPictureIsWhiteToItsLastRowAndColumn) {
    run();
    for (int32_t y = 0; y < bitmap().height(); ++y) {
        image.bitmapForDrawing().setPixel(499, y, 0xFF0000);
    }
    const std::set<int32_t> stale = withBodySides(stringBands({208, 224, 241, 258, 274, 291}));
    ASSERT_EQ(blackColumns(bitmap(), 949), stale);
    run("500", "1,05946");
    ASSERT_EQ(bitmap().height(), 950);
    EXPECT_EQ(rows(bitmap())[949], std::string(500, '.'));
    for (int32_t y = 0; y < bitmap().height(); ++y) {
        ASSERT_EQ(bitmap().pixel(499, y), White) << "row " << y;
    }
}

TEST_F(FretboardTest, PenAndBrushCarryOverBetweenCommands) {
    run();
    const Bitmap reference = bitmap();
    Canvas& canvas = image.canvas();
    EXPECT_EQ(canvas.pen.color, Black);
    EXPECT_EQ(canvas.pen.width, 3);
    EXPECT_EQ(canvas.brush.color, White);

    // The next command starts with whatever the canvas holds and sets what it draws with.
    canvas.pen.color = 0xFF0000;
    canvas.pen.width = 7;
    canvas.brush.color = 0x0000FF;
    run();
    EXPECT_TRUE(samePixels(bitmap(), reference));
    EXPECT_EQ(&image.canvas(), &canvas);
    EXPECT_EQ(canvas.pen.width, 3);
}

TEST_F(FretboardTest, TooLargeABitmapKeepsTheOldOneAndTheNewSize) {
    run();
    const Bitmap before = bitmap();
    try {
        run("200000", "1,05946");
        ADD_FAILURE() << "a 500 x 200450 bitmap was made";
    } catch (const EOutOfResources& e) {
        EXPECT_EQ(e.message(), "Out of system resources");
    }
    EXPECT_EQ(image.width(), 500);
    EXPECT_EQ(image.height(), 200450);
    EXPECT_TRUE(samePixels(bitmap(), before));
    EXPECT_NE(table.cell(1, 1), "36,4");  // the table already shows the new values

    EXPECT_THROW(run("-1000", "1,05946"), EOutOfResources);
    EXPECT_EQ(image.height(), -550);
    EXPECT_TRUE(samePixels(bitmap(), before));

    Image fresh(InitialPictureWidth, InitialPictureHeight);
    EXPECT_THROW(
        runCalculationCommand({"200000", "1,05946", "21", "6"}, ",", table, fresh, spacing),
        EOutOfResources);
    EXPECT_EQ(fresh.width(), 500);
    EXPECT_EQ(fresh.height(), 200450);
    EXPECT_FALSE(fresh.drawnBitmap()->hasPixels());
}

TEST_F(FretboardTest, StringCountBeyondTheListIsRefused) {
    try {
        run("647,7", "1,05946", "21", "3");
        ADD_FAILURE() << "three strings drawn";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.message(), "'3' is not a string count from 4 to 6");
    }
    EXPECT_THROW(run("647,7", "1,05946", "21", "six"), EConvertError);
}

TEST_F(FretboardTest, WatchersHearOfTheFinishedPicture) {
    std::vector<uint32_t> seen;
    image.onChanged = [&] {
        seen.push_back(image.drawnBitmap() ? image.drawnBitmap()->pixel(250, 386) : White);
    };
    run();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), Black);  // the first fret, told after it was drawn
}

}  // namespace
}  // namespace grifograf
