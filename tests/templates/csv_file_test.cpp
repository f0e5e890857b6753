#include <gtest/gtest.h>

#include <sstream>

#include "template_files.h"
#include "template_support.h"

namespace grifograf {
namespace {

using testing::calculate;

TEST(TemplateCsv, WritesEachFretFromTheSinglePrecisionPositions) {
    const auto run = calculate("647.7", "1.05946", 3);
    const auto& p = run.tablePositions;
    const double M = 647.7f;
    const std::string expected =
        "fret,from_nut_mm,from_previous_mm,to_saddle_mm\r\n"
        "1," +
        fixedText(p[0], 3) + "," + fixedText(p[0], 3) + "," + fixedText(M - p[0], 3) +
        "\r\n"
        "2," +
        fixedText(p[1], 3) + "," + fixedText(double(p[1]) - p[0], 3) + "," +
        fixedText(M - p[1], 3) +
        "\r\n"
        "3," +
        fixedText(p[2], 3) + "," + fixedText(double(p[2]) - p[1], 3) + "," +
        fixedText(M - p[2], 3) + "\r\n";
    EXPECT_EQ(templateCsv(buildTemplate(run.calculation, {})), expected);
    // The same numbers written out.
    EXPECT_EQ(templateCsv(buildTemplate(run.calculation, {})),
              "fret,from_nut_mm,from_previous_mm,to_saddle_mm\r\n"
              "1,36.351,36.351,611.349\r\n"
              "2,70.662,34.311,577.038\r\n"
              "3,103.047,32.385,544.653\r\n");
}

TEST(TemplateCsv, InInchesNamesTheColumnsSoAndKeepsFourDecimals) {
    const auto run = calculate("647.7", "1.05946", 12);
    TemplateSettings settings;
    settings.units = LengthUnit::Inches;
    std::istringstream csv(templateCsv(buildTemplate(run.calculation, settings)));
    std::string line;
    std::getline(csv, line);
    EXPECT_EQ(line, "fret,from_nut_in,from_previous_in,to_saddle_in\r");
    for (int fret = 1; fret <= 12; ++fret) {
        std::getline(csv, line);
        const double at = run.tablePositions[fret - 1];
        EXPECT_EQ(line.substr(0, line.find(',', line.find(',') + 1)),
                  std::to_string(fret) + "," + fixedText(at / 25.4, 4));
    }
    EXPECT_EQ(line, "12,12.7496,0.7581,12.7504\r");
    EXPECT_FALSE(std::getline(csv, line));
}

}  // namespace
}  // namespace grifograf
