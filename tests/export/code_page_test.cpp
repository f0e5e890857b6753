// The one code page of the table page and the template's DXF texts, without
// Qt: so it runs in the WebAssembly build too, with the table the native
// build wrote. Its agreement with Qt's codec is held by export_tests, with
// glibc's iconv by code_page_iconv_test.cpp.
#include "code_page.h"

#include <gtest/gtest.h>

#include <string>

#include "table_page.h"

namespace grifograf {
namespace {

// The characters of bytes 0x80..0xFF, as Windows and the browsers read them.
constexpr char32_t UpperHalf[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  //
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  //
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  //
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  //
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  //
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  //
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  //
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  //
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  //
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  //
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  //
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  //
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  //
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

TEST(CodePage, HoldsAsciiAndExactlyTheUpperHalfOfWindows1251) {
    int held = 0;
    for (char32_t c = 0; c < 0x110000; ++c) {
        const auto byte = windows1251Byte(c);
        if (c < 0x80) {
            ASSERT_EQ(byte, static_cast<unsigned char>(c)) << std::hex << uint32_t(c);
        } else if (byte) {
            ASSERT_GE(*byte, 0x80) << std::hex << uint32_t(c);
            ASSERT_EQ(UpperHalf[*byte - 0x80], c) << std::hex << uint32_t(c);
        }
        held += byte.has_value();
    }
    EXPECT_EQ(held, 256);
}

TEST(CodePage, CharactersOutsideItTakeTheCallersStandIn) {
    const auto marked = [](std::string& out, char32_t c) { out += "<" + std::to_string(c) + ">"; };
    EXPECT_EQ(windows1251Text("Лады ♪ 🎸 \xff\x98", marked),
              "\xcb\xe0\xe4\xfb <9834> <127928> <65533><65533>");
    EXPECT_EQ(windows1251Text("\xc2\x98", marked), "\x98");
}

TEST(CodePage, TablePageWritesReferences) {
    EXPECT_EQ(encodeTablePage({"✓ 🎸 €", "x\xe2\x82"}),
              "&#10003; &#127928; \x88\r\nx&#65533;&#65533;\r\n");
}

}  // namespace
}  // namespace grifograf
