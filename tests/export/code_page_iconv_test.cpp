// The code page's table held to the C library's iconv, natively (the
// WebAssembly build carries the same table and no iconv of glibc's): every
// character glibc writes as one Windows-1251 byte has that byte here, and no
// other character has one, but U+0098 for the byte the code page leaves
// unassigned.
#include <gtest/gtest.h>
#include <iconv.h>

#include <array>
#include <optional>

#include "code_page.h"

namespace grifograf {
namespace {

// glibc's encoding of one character, where it gives exactly one byte.
std::optional<unsigned char> iconvByte(iconv_t encoder, char32_t character) {
    std::array<unsigned char, 4> in = {
        static_cast<unsigned char>(character), static_cast<unsigned char>(character >> 8),
        static_cast<unsigned char>(character >> 16), static_cast<unsigned char>(character >> 24)};
    std::array<char, 8> out{};
    auto* inPointer = reinterpret_cast<char*>(in.data());
    char* outPointer = out.data();
    size_t inLeft = in.size();
    size_t outLeft = out.size();
    iconv(encoder, nullptr, nullptr, nullptr, nullptr);
    if (iconv(encoder, &inPointer, &inLeft, &outPointer, &outLeft) == static_cast<size_t>(-1) ||
        outLeft != out.size() - 1) {
        return std::nullopt;
    }
    return static_cast<unsigned char>(out[0]);
}

TEST(CodePageIconv, EncodesEveryCharacterAsGlibcDoes) {
    iconv_t encoder = iconv_open("WINDOWS-1251", "UTF-32LE");
    ASSERT_NE(encoder, reinterpret_cast<iconv_t>(-1));
    int upper = 0;
    for (char32_t c = 0; c < 0x110000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) {
            continue;  // no character: iconv refuses them, the decoder never makes one
        }
        const auto expected =
            c == 0x98 ? std::optional<unsigned char>(0x98) : iconvByte(encoder, c);
        ASSERT_EQ(windows1251Byte(c), expected) << std::hex << uint32_t(c);
        upper += expected && *expected >= 0x80;
    }
    iconv_close(encoder);
    EXPECT_EQ(upper, 128);
}

}  // namespace
}  // namespace grifograf
