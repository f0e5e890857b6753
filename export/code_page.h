#pragma once
// Windows-1251, the code page of the table page and of the template's DXF
// texts: one rule for both.
//
//   UTF-8 text ──decodeUtf8 (utf8.h)──► characters (invalid bytes: U+FFFD each)
//     ──windows1251Text──► Windows-1251 bytes; a character the code page
//       cannot hold is written as the caller's stand-in text (ASCII)
//
// The code page is iconv's WINDOWS-1251 (glibc natively, musl in
// WebAssembly), with byte 0x98 for U+0098 as Windows and the browsers have it.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace grifograf {

// The Windows-1251 byte of a character, where it has one. Raises Exception
// "The Windows-1251 encoding is not available" where iconv knows no such
// code page.
std::optional<unsigned char> windows1251Byte(char32_t character);

// The text in Windows-1251: each character the code page holds as its byte,
// any other as what `standIn` appends for it (which must be ASCII).
std::string windows1251Text(std::string_view utf8,
                            const std::function<void(std::string&, char32_t)>& standIn);

}  // namespace grifograf
