// Any bytes, any separator: StrToFloat either reads a finite value or raises
// exactly "'<text>' is not a valid floating point value".
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "exceptions.h"
#include "number_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte picks the separator: a few real ones, else itself.
    static const char* const separators[] = {",", ".", "\xD9\xAB", "\xC2\xB7"};
    const std::string separator =
        data[0] < 4 ? separators[data[0]] : std::string(1, static_cast<char>(data[0]));
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    try {
        const long double value = grifograf::StrToFloat(text, separator);
        if (!std::isfinite(value)) {
            std::abort();
        }
    } catch (const grifograf::EConvertError& e) {
        if (e.message() != "'" + text + "' is not a valid floating point value") {
            std::abort();
        }
    }
    return 0;
}
