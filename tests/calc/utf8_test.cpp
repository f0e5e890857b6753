// The one reading of UTF-8 that the code page, the SVG's XML text, the pages'
// font measure and the batch command's separator all take.
#include "utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace grifograf {
namespace {

TEST(Utf8, ReadsOneWellFormedSequenceOrNone) {
    const struct {
        std::string text;
        size_t at;
        char32_t character;
        size_t length;
    } cases[] = {
        {"a", 0, U'a', 1},
        {std::string(1, '\0'), 0, 0, 1},
        {"\x7f", 0, 0x7F, 1},
        {"\xc2\x80", 0, 0x80, 2},  // the shortest forms at each length's bounds
        {"\xdf\xbf", 0, 0x7FF, 2},
        {"\xe0\xa0\x80", 0, 0x800, 3},
        {"\xed\x9f\xbf", 0, 0xD7FF, 3},
        {"\xee\x80\x80", 0, 0xE000, 3},
        {"\xef\xbf\xbf", 0, 0xFFFF, 3},
        {"\xf0\x90\x80\x80", 0, 0x10000, 4},
        {"\xf4\x8f\xbf\xbf", 0, 0x10FFFF, 4},
        {"x\xd0\x96", 1, 0x416, 2},
        {"\xd0\x96", 1, 0, 0},          // a continuation byte alone
        {"\xc0\xaf", 0, 0, 0},          // overlong: '/' in two bytes
        {"\xc1\xbf", 0, 0, 0},          // overlong
        {"\xe0\x9f\xbf", 0, 0, 0},      // overlong: U+07FF in three bytes
        {"\xf0\x8f\xbf\xbf", 0, 0, 0},  // overlong: U+FFFF in four bytes
        {"\xed\xa0\x80", 0, 0, 0},      // the surrogate U+D800
        {"\xed\xbf\xbf", 0, 0, 0},      // the surrogate U+DFFF
        {"\xf4\x90\x80\x80", 0, 0, 0},  // U+110000
        {"\xf5\x80\x80\x80", 0, 0, 0},  // a lead byte beyond the range
        {"\xff", 0, 0, 0},
        {"\xe2\x82", 0, 0, 0},   // cut short by the text's end
        {"\xe2\x82x", 0, 0, 0},  // cut short by a byte that continues nothing
        {"\xf0\x9f\x8e", 0, 0, 0},
    };
    for (const auto& c : cases) {
        const Utf8Character read = utf8CharacterAt(c.text, c.at);
        EXPECT_EQ(read.character, c.character) << ::testing::PrintToString(c.text);
        EXPECT_EQ(read.length, c.length) << ::testing::PrintToString(c.text);
    }
}

TEST(Utf8, DecodesWithOneReplacementPerInvalidByte) {
    const struct {
        const char* utf8;
        std::u32string characters;
    } cases[] = {
        {"a\xd0\x96z", U"a\u0416z"},
        {"\xf0\x9f\x8e\xb8", U"\U0001F3B8"},
        {"\xff", U"\uFFFD"},
        {"x\xe2\x82y", U"x\uFFFD\uFFFDy"},
        {"\xed\xa0\x80", U"\uFFFD\uFFFD\uFFFD"},            // an encoded surrogate
        {"\xc0\x80", U"\uFFFD\uFFFD"},                      // overlong
        {"\xf4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
        {"\xef\xbb\xbf", U"\uFEFF"},
        {"", U""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decodeUtf8(c.utf8), c.characters) << c.utf8;
    }
}

}  // namespace
}  // namespace grifograf
