#pragma once
// Windows-1251, the code page of the table page and of the template's DXF
// texts: one rule for both.
//
//   UTF-8 text ──decodeUtf8──► characters (invalid bytes: U+FFFD each)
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

// The characters of a UTF-8 text. A byte that starts no valid sequence (a
// stray continuation byte, an overlong form, an encoded surrogate, beyond
// U+10FFFF, a sequence cut short) stands for U+FFFD by itself, and decoding
// goes on at the next byte.
std::u32string decodeUtf8(std::string_view utf8);

// The Windows-1251 byte of a character, where it has one.
std::optional<unsigned char> windows1251Byte(char32_t character);

// The text in Windows-1251: each character the code page holds as its byte,
// any other as what `standIn` appends for it (which must be ASCII).
std::string windows1251Text(std::string_view utf8,
                            const std::function<void(std::string&, char32_t)>& standIn);

}  // namespace grifograf
