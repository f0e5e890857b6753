#pragma once
// The key of a language, script and territory in the generated locale table:
// the three ids packed into one number. The generator that writes the table
// and the reader that searches it both pack them here.
#include <cstdint>

constexpr int LocaleIdBits = 10;
constexpr int MaxLocaleId = (1 << LocaleIdBits) - 1;

constexpr uint32_t localeKey(uint32_t language, uint32_t script, uint32_t territory) {
    return language << (2 * LocaleIdBits) | script << LocaleIdBits | territory;
}
