#include <gtest/gtest.h>

#include <sstream>

#include "template_files.h"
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

}  // namespace
}  // namespace grifograf
