#include "code_page.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <unordered_map>

#include "exceptions.h"
#include "utf8.h"

namespace grifograf {

namespace {

constexpr char32_t Replacement = 0xFFFD;

// What iconv decodes each of the 256 bytes to, as a map from character to byte.
class CodePage {
public:
    CodePage() {
        iconv_t decoder = iconv_open("UTF-32LE", "WINDOWS-1251");
        if (decoder == reinterpret_cast<iconv_t>(-1)) {
            return;
        }
        for (int value = 0; value < 256; ++value) {
            char in = static_cast<char>(value);
            std::array<unsigned char, 8> out{};
            char* inPointer = &in;
            auto* outPointer = reinterpret_cast<char*>(out.data());
            size_t inLeft = 1;
            size_t outLeft = out.size();
            iconv(decoder, nullptr, nullptr, nullptr, nullptr);
            const size_t done = iconv(decoder, &inPointer, &inLeft, &outPointer, &outLeft);
            if (done != static_cast<size_t>(-1) && inLeft == 0 && outLeft == out.size() - 4) {
                const char32_t character =
                    out[0] | (out[1] << 8) | (out[2] << 16) | (static_cast<char32_t>(out[3]) << 24);
                bytes_.emplace(character, static_cast<unsigned char>(value));
            }
        }
        iconv_close(decoder);
        // The one byte the code page leaves unassigned, read by Windows and by
        // the browsers' encoding standard as the control character of its value.
        bytes_.emplace(0x98, 0x98);
        available_ = true;
    }

    void requireAvailable() const {
        if (!available_) {
            throw Exception("The Windows-1251 encoding is not available");
        }
    }

    std::optional<unsigned char> byteOf(char32_t character) const {
        requireAvailable();
        if (character < 0x80) {
            return static_cast<unsigned char>(character);
        }
        const auto found = bytes_.find(character);
        if (found == bytes_.end()) {
            return std::nullopt;
        }
        return found->second;
    }

private:
    bool available_ = false;
    std::unordered_map<char32_t, unsigned char> bytes_;
};

const CodePage& codePage() {
    static const CodePage page;
    return page;
}

}  // namespace

std::optional<unsigned char> windows1251Byte(char32_t character) {
    return codePage().byteOf(character);
}

std::string windows1251Text(std::string_view utf8,
                            const std::function<void(std::string&, char32_t)>& standIn) {
    const CodePage& page = codePage();
    page.requireAvailable();
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {  // the common case: ASCII is itself
            out += static_cast<char>(lead);
            ++i;
            continue;
        }
        const Utf8Character next = utf8CharacterAt(utf8, i);
        const char32_t character = next.length == 0 ? Replacement : next.character;
        i += next.length == 0 ? 1 : next.length;
        if (const auto byte = page.byteOf(character)) {
            out += static_cast<char>(*byte);
        } else {
            standIn(out, character);
        }
    }
    return out;
}

}  // namespace grifograf
