// Writes the table of Windows-1251's upper half, taken from the C library's
// iconv at build time, so that the program needs no iconv tables when it
// runs (in WebAssembly, musl's would bring every code page it knows):
//
//   each byte 0x80..0xFF ──iconv WINDOWS-1251 → UTF-32LE──► its character
//
// Byte 0x98, which the code page leaves unassigned, is U+0098, as Windows
// and the browsers' encoding standard read it. Any other byte that iconv
// cannot decode, or a code page it does not know, refuses the table.
//
// Usage: code_page_table_generator OUTPUT.inc

#include <iconv.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

namespace {

[[noreturn]] void fail(const std::string& why) {
    std::cerr << "code_page_table_generator: " << why << '\n';
    std::exit(1);
}

constexpr unsigned char Unassigned = 0x98;

char32_t characterOf(iconv_t decoder, unsigned char value) {
    if (value == Unassigned) {
        return Unassigned;
    }
    char in = static_cast<char>(value);
    std::array<unsigned char, 8> out{};
    char* inPointer = &in;
    auto* outPointer = reinterpret_cast<char*>(out.data());
    size_t inLeft = 1;
    size_t outLeft = out.size();
    iconv(decoder, nullptr, nullptr, nullptr, nullptr);
    if (iconv(decoder, &inPointer, &inLeft, &outPointer, &outLeft) == static_cast<size_t>(-1) ||
        inLeft != 0 || outLeft != out.size() - 4) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", value);
        fail(std::string("iconv decodes no single character for byte ") + hex);
    }
    return out[0] | (out[1] << 8) | (out[2] << 16) | (static_cast<char32_t>(out[3]) << 24);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        fail("usage: code_page_table_generator OUTPUT.inc");
    }
    iconv_t decoder = iconv_open("UTF-32LE", "WINDOWS-1251");
    if (decoder == reinterpret_cast<iconv_t>(-1)) {
        fail("iconv knows no WINDOWS-1251");
    }
    std::string text =
        "// Written by code_page_table_generator from the C library's iconv: the\n"
        "// characters of Windows-1251's bytes 0x80..0xFF, in byte order.\n";
    for (int value = 0x80; value < 0x100; ++value) {
        char entry[16];
        std::snprintf(entry, sizeof entry, "0x%04X,%c",
                      static_cast<unsigned>(characterOf(decoder, value)),
                      value % 8 == 7 ? '\n' : ' ');
        text += entry;
    }
    iconv_close(decoder);
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        fail(std::string("cannot write ") + argv[1]);
    }
    return 0;
}
