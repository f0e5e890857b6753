#pragma once
// The one reading of UTF-8, for every text the program takes in (the
// options, the settings, the labels) before it encodes, escapes or measures
// it. A sequence is well formed as Unicode defines it: the shortest form, no
// encoded surrogate, nothing beyond U+10FFFF, not cut short.

#include <cstddef>
#include <string>
#include <string_view>

namespace grifograf {

struct Utf8Character {
    char32_t character = 0;
    size_t length = 0;  // in bytes; 0 where no well-formed sequence starts
};

// The character whose sequence starts at `utf8[i]` (i < utf8.size()).
Utf8Character utf8CharacterAt(std::string_view utf8, size_t i);

// The characters of a UTF-8 text. A byte that starts no well-formed sequence
// (a stray continuation byte, an overlong form, an encoded surrogate, beyond
// U+10FFFF, a sequence cut short) stands for U+FFFD by itself, and decoding
// goes on at the next byte.
std::u32string decodeUtf8(std::string_view utf8);

}  // namespace grifograf
