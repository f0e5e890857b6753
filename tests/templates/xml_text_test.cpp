/*
 * Checks XmlText against two rules. First, appendNumber must write exactly the digits fixedText
 * gives for every value and decimal count tried. Second, the builder must nest start, empty and
 * textElement one blank per level, escape attribute and text characters, and put the XML
 * declaration in front on finish. The number test mixes hand-picked ties and signed zeros with
 * many values from a seeded generator.
 */
#include "xml_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "template_geometry.h"

namespace grifograf {
namespace {

// Numbers are written exactly as fixedText writes them: correctly rounded
// from the exact value, never "-0.0000".
TEST(XmlText, NumbersAreFixedTextsDigits) {
    // Hand-picked cases: signed zeros, ties such as 0.5, 1.5 and 2.5, decimals like 1.23445 near a
    // tie, and tiny values like -0.00004 that round to zero at four decimals and must not keep
    // their minus sign.
    std::vector<double> values = {0,        -0.0,     0.5,       1.5,      2.5,     -0.5,
                                  0.00005,  -0.00005, 0.00004,   -0.00004, 1.23445, 1.23455,
                                  36.35125, 647.7,    -21.50005, 1e9,      -1e9,    123456789.98765,
                                  0.125,    0.0625,   2.00005};
    // A fixed seed keeps every run on the same 600000 generated values, three per iteration.
    std::mt19937_64 random(21);
    std::uniform_real_distribution<double> near(-1000, 1000);
    for (int i = 0; i < 200000; ++i) {
        values.push_back(near(random));
        // Exact halves at the fourth decimal, and their neighbours.
        const double half = (std::floor(near(random) * 1e4) + 0.5) / 1e4;
        values.push_back(half);
        // The nearest double toward zero sits just inside the tie, so a rounding that drifts
        // across the half shows up as a mismatch.
        values.push_back(std::nextafter(half, 0.0));
    }
    for (const double value : values) {
        for (const int decimals : {0, 1, 3, 4}) {
            std::string text;
            XmlText::appendNumber(text, value, decimals);
            ASSERT_EQ(text, fixedText(value, decimals)) << value << " " << decimals;
        }
    }
}

TEST(XmlText, ElementsIndentOneBlankALevel) {
    XmlText xml;
    xml.start("a").attribute("k", "<\"&\t\n>");
    // -0.00001 rounds to zero at four decimals and must print with no minus sign; the unit follows
    // the digits directly.
    xml.empty("b").attribute("n", -0.00001, 4, "mm");
    xml.start("c").end();
    xml.textElement("t", "x & y");
    xml.end();
    EXPECT_EQ(xml.finish(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<a k=\"&lt;&quot;&amp;&#9;&#10;&gt;\">\n"
              " <b n=\"0.0000mm\"/>\n"
              " <c/>\n"
              " <t>x &amp; y</t>\n"
              "</a>\n");
}

}  // namespace
}  // namespace grifograf
