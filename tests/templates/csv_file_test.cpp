#include "csv_file.h"

#include <gtest/gtest.h>

#include <sstream>

#include "template_support.h"

namespace grifograf {
namespace {

using testing::calculate;

TEST(TemplateCsv, WritesEachFretFromTheSinglePrecisionPositions) {
    // With K = 2 every fret halves what is left of the string, exactly.
    EXPECT_EQ(templateCsv(buildTemplate(calculate("1000", "2", 3).calculation, {})),
              "fret,from_nut_mm,from_previous_mm,to_saddle_mm\r\n"
              "1,500.000,500.000,500.000\r\n"
              "2,750.000,250.000,250.000\r\n"
              "3,875.000,125.000,125.000\r\n");
    EXPECT_EQ(templateCsv(buildTemplate(calculate("647.7", "1.05946", 3).calculation, {})),
              "fret,from_nut_mm,from_previous_mm,to_saddle_mm\r\n"
              "1,36.351,36.351,611.349\r\n"
              "2,70.662,34.311,577.038\r\n"
              "3,103.047,32.385,544.653\r\n");
}

TEST(TemplateCsv, InInchesNamesTheColumnsSoAndKeepsFourDecimals) {
    TemplateSettings settings;
    settings.units = LengthUnit::Inches;
    // 1270 mm is 50 in; with K = 2 the frets fall on 25, 37.5 and 43.75 in.
    EXPECT_EQ(templateCsv(buildTemplate(calculate("1270", "2", 3).calculation, settings)),
              "fret,from_nut_in,from_previous_in,to_saddle_in\r\n"
              "1,25.0000,25.0000,25.0000\r\n"
              "2,37.5000,12.5000,12.5000\r\n"
              "3,43.7500,6.2500,6.2500\r\n");
    std::istringstream csv(
        templateCsv(buildTemplate(calculate("647.7", "1.05946", 12).calculation, settings)));
    std::string line;
    std::getline(csv, line);
    EXPECT_EQ(line, "fret,from_nut_in,from_previous_in,to_saddle_in\r");
    for (int fret = 1; fret <= 12; ++fret) {
        std::getline(csv, line);
        EXPECT_EQ(line.substr(0, line.find(',')), std::to_string(fret));
    }
    EXPECT_EQ(line, "12,12.7496,0.7581,12.7504\r");
    EXPECT_FALSE(std::getline(csv, line));
}

// A fanned board has a column for each side of each distance, the treble
// side's (its own scale's calculation) first.
TEST(TemplateCsv, FannedBoardHasATrebleAndABassColumnForEachDistance) {
    TemplateSettings settings;
    settings.trebleScale = "800";
    EXPECT_EQ(templateCsv(buildTemplate(calculate("1000", "2", 3).calculation, settings)),
              "fret,from_nut_treble_mm,from_nut_bass_mm,from_previous_treble_mm,"
              "from_previous_bass_mm,to_saddle_treble_mm,to_saddle_bass_mm\r\n"
              "1,400.000,500.000,400.000,500.000,400.000,500.000\r\n"
              "2,600.000,750.000,200.000,250.000,200.000,250.000\r\n"
              "3,700.000,875.000,100.000,125.000,100.000,125.000\r\n");
    // 1016 mm is 40 in, 1270 mm 50 in; the perpendicular fret changes no
    // distance from the nut.
    settings.trebleScale = "1016";
    settings.units = LengthUnit::Inches;
    settings.perpendicularFret = 2;
    EXPECT_EQ(templateCsv(buildTemplate(calculate("1270", "2", 3).calculation, settings)),
              "fret,from_nut_treble_in,from_nut_bass_in,from_previous_treble_in,"
              "from_previous_bass_in,to_saddle_treble_in,to_saddle_bass_in\r\n"
              "1,20.0000,25.0000,20.0000,25.0000,20.0000,25.0000\r\n"
              "2,30.0000,37.5000,10.0000,12.5000,10.0000,12.5000\r\n"
              "3,35.0000,43.7500,5.0000,6.2500,5.0000,6.2500\r\n");
    // The treble side longer, in its own calculation's single-precision sums.
    settings = {};
    settings.trebleScale = "686";
    settings.perpendicularFret = 8;
    const auto treble = calculate("686", "1.05946", 24);
    const std::string csv =
        templateCsv(buildTemplate(calculate("648", "1.05946", 24).calculation, settings));
    std::istringstream lines(csv);
    std::string line;
    std::getline(lines, line);
    for (int fret = 1; fret <= 24; ++fret) {
        std::getline(lines, line);
        const float at = treble.tablePositions[static_cast<size_t>(fret - 1)];
        EXPECT_EQ(line.substr(0, line.find(',', line.find(',') + 1)),
                  std::to_string(fret) + "," + fixedText(at, 3));
    }
    EXPECT_FALSE(std::getline(lines, line));
}

// A treble scale that reads as M is no fan: the same file as without it.
TEST(TemplateCsv, ATrebleScaleEqualToMKeepsTheSquareBoardsColumns) {
    TemplateSettings settings;
    settings.trebleScale = "647.70";
    const auto run = calculate("647.7", "1.05946", 21);
    EXPECT_EQ(templateCsv(buildTemplate(run.calculation, settings)),
              templateCsv(buildTemplate(run.calculation, {})));
}

// The board as it is built: each side's distance to its outer string's
// compensated saddle point after the theoretical ones, how many strings each
// fret crosses beside a short string, and each string's marks after a blank
// line. With K = 2 every distance is exact.
TEST(TemplateCsv, MarksAddEachSidesCompensatedSaddleAndEachStringsValues) {
    TemplateSettings settings;
    settings.saddleSetbacks = {1.5, 2, 2.5, 3};
    settings.nutOffsets = {0.25};
    settings.shortString = TemplateSettings::ShortString{4, 2};
    EXPECT_EQ(templateCsv(buildTemplate(calculate("1000", "2", 3, 4).calculation, settings)),
              "fret,from_nut_mm,from_previous_mm,to_saddle_mm,"
              "to_compensated_saddle_treble_mm,to_compensated_saddle_bass_mm,strings_crossed\r\n"
              "1,500.000,500.000,500.000,501.500,503.000,3\r\n"
              "2,750.000,250.000,250.000,251.500,253.000,4\r\n"
              "3,875.000,125.000,125.000,126.500,128.000,4\r\n"
              "\r\n"
              "string,saddle_setback_mm,nut_offset_mm\r\n"
              "1,1.500,0.250\r\n"
              "2,2.000,0.250\r\n"
              "3,2.500,0.250\r\n"
              "4,3.000,0.250\r\n");
    // Fanned, in inches, one setback for all: 1270 mm is 50 in, the treble
    // side's 1016 mm 40 in; 2.54 mm is 0.1 in.
    settings = {};
    settings.units = LengthUnit::Inches;
    settings.trebleScale = "1016";
    settings.saddleSetbacks = {2.54};
    EXPECT_EQ(templateCsv(buildTemplate(calculate("1270", "2", 2, 4).calculation, settings)),
              "fret,from_nut_treble_in,from_nut_bass_in,from_previous_treble_in,"
              "from_previous_bass_in,to_saddle_treble_in,to_saddle_bass_in,"
              "to_compensated_saddle_treble_in,to_compensated_saddle_bass_in\r\n"
              "1,20.0000,25.0000,20.0000,25.0000,20.0000,25.0000,20.1000,25.1000\r\n"
              "2,30.0000,37.5000,10.0000,12.5000,10.0000,12.5000,10.1000,12.6000\r\n"
              "\r\n"
              "string,saddle_setback_in\r\n"
              "1,0.1000\r\n"
              "2,0.1000\r\n"
              "3,0.1000\r\n"
              "4,0.1000\r\n");
}

}  // namespace
}  // namespace grifograf
