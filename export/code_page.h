#pragma once
// Windows-1251, the code page of the table page and of the template's DXF
// texts: one rule for both.
//
//   UTF-8 text ──decodeUtf8 (utf8.h)──► characters (invalid bytes: U+FFFD each)
//     ──windows1251Text──► Windows-1251 bytes; a character the code page
//       cannot hold is written as the caller's stand-in text (ASCII)
//
// The code page is glibc's iconv WINDOWS-1251, taken as a table of its upper
// half when the program is built (the same table in WebAssembly), with byte
// 0x98 for U+0098 as Windows and the browsers have it.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace grifograf {

// The Windows-1251 byte of a character, where it has one.
std::optional<unsigned char> windows1251Byte(char32_t character);

// The text in Windows-1251: each character the code page holds as its byte,
// any other as what `standIn` appends for it (which must be ASCII).
std::string windows1251Text(std::string_view utf8,
                            const std::function<void(std::string&, char32_t)>& standIn);

}  // namespace grifograf
