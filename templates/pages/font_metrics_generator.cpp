// Writes the printed pages' font metrics from the font file they are printed
// with: the advance of each character the pages write, the ascent and the
// descent, all in units of the font's em. Run at build time:
//
//   font_metrics_generator FONT.ttf OUTPUT.inc
//
// Reads the TrueType tables head (units per em), hhea (ascender, descender,
// advance count), hmtx (advances) and cmap (format 4, Unicode BMP). Standard
// C++ only.

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

class Font {
public:
    explicit Font(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            throw std::runtime_error("cannot read " + path);
        }
        bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        const uint16_t tables = u16(4);
        for (uint16_t i = 0; i < tables; ++i) {
            const size_t record = 12 + 16 * size_t{i};
            check(record + 16);
            tables_[std::string(bytes_.data() + record, 4)] = u32(record + 8);
        }
    }

    uint32_t table(const std::string& tag) const {
        const auto found = tables_.find(tag);
        if (found == tables_.end()) {
            throw std::runtime_error("the font has no " + tag + " table");
        }
        return found->second;
    }
    uint16_t u16(size_t at) const {
        check(at + 2);
        return static_cast<uint16_t>(byte(at) << 8 | byte(at + 1));
    }
    int16_t s16(size_t at) const { return static_cast<int16_t>(u16(at)); }
    uint32_t u32(size_t at) const { return static_cast<uint32_t>(u16(at)) << 16 | u16(at + 2); }

    // The glyph of a BMP character, from the first format 4 subtable of a
    // Unicode encoding; 0 (the missing glyph) for a character it lacks.
    uint16_t glyph(uint32_t character) const {
        const uint32_t cmap = table("cmap");
        const uint16_t count = u16(cmap + 2);
        for (uint16_t i = 0; i < count; ++i) {
            const size_t record = cmap + 4 + 8 * size_t{i};
            const uint16_t platform = u16(record);
            const uint16_t encoding = u16(record + 2);
            const uint32_t sub = cmap + u32(record + 4);
            if (!(platform == 0 || (platform == 3 && encoding == 1)) || u16(sub) != 4) {
                continue;
            }
            const uint16_t segments = u16(sub + 6) / 2;
            const size_t ends = sub + 14;
            const size_t starts = ends + 2 * size_t{segments} + 2;
            const size_t deltas = starts + 2 * size_t{segments};
            const size_t offsets = deltas + 2 * size_t{segments};
            for (uint16_t s = 0; s < segments; ++s) {
                if (character > u16(ends + 2 * size_t{s})) {
                    continue;
                }
                const uint16_t start = u16(starts + 2 * size_t{s});
                if (character < start) {
                    return 0;
                }
                const uint16_t delta = u16(deltas + 2 * size_t{s});
                const uint16_t offset = u16(offsets + 2 * size_t{s});
                if (offset == 0) {
                    return static_cast<uint16_t>(character + delta);
                }
                const size_t at = offsets + 2 * size_t{s} + offset + 2 * (character - start);
                const uint16_t g = u16(at);
                return g == 0 ? 0 : static_cast<uint16_t>(g + delta);
            }
            return 0;
        }
        throw std::runtime_error("the font has no Unicode format 4 cmap");
    }

    uint16_t advance(uint16_t glyph) const {
        const uint16_t metrics = u16(table("hhea") + 34);
        const uint16_t index = glyph < metrics ? glyph : static_cast<uint16_t>(metrics - 1);
        return u16(table("hmtx") + 4 * size_t{index});
    }

private:
    unsigned byte(size_t at) const { return static_cast<unsigned char>(bytes_[at]); }
    void check(size_t end) const {
        if (end > bytes_.size()) {
            throw std::runtime_error("the font file ends too soon");
        }
    }

    std::vector<char> bytes_;
    std::map<std::string, uint32_t> tables_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: font_metrics_generator FONT.ttf OUTPUT.inc\n";
        return 2;
    }
    try {
        const Font font(argv[1]);
        const double em = font.u16(font.table("head") + 18);
        const uint32_t hhea = font.table("hhea");
        // The characters the pages write: ASCII, Cyrillic and a few signs.
        std::vector<uint32_t> characters;
        for (uint32_t c = 0x20; c <= 0x7E; ++c) {
            characters.push_back(c);
        }
        for (uint32_t c : {0xA0u, 0xABu, 0xB0u, 0xBBu, 0xD7u}) {
            characters.push_back(c);
        }
        for (uint32_t c = 0x400; c <= 0x45F; ++c) {
            characters.push_back(c);
        }
        for (uint32_t c : {0x2013u, 0x2014u, 0x2026u, 0x2116u}) {
            characters.push_back(c);
        }
        std::string out = "// Written by font_metrics_generator from " + std::string(argv[1]) +
                          "; do not edit.\n";
        char line[96];
        std::snprintf(line, sizeof line, "constexpr double FontAscent = %.17g;\n",
                      font.s16(hhea + 4) / em);
        out += line;
        std::snprintf(line, sizeof line, "constexpr double FontDescent = %.17g;\n",
                      -font.s16(hhea + 6) / em);
        out += line;
        std::snprintf(line, sizeof line, "constexpr double MissingAdvance = %.17g;\n",
                      font.advance(0) / em);
        out += line;
        out += "constexpr CharacterAdvance Advances[] = {\n";
        for (const uint32_t c : characters) {
            const uint16_t glyph = font.glyph(c);
            if (glyph == 0) {
                continue;
            }
            std::snprintf(line, sizeof line, "    {0x%04X, %.17g},\n", static_cast<unsigned>(c),
                          font.advance(glyph) / em);
            out += line;
        }
        out += "};\n";
        std::ofstream file(argv[2], std::ios::binary);
        file << out;
        if (!file.flush()) {
            throw std::runtime_error(std::string("cannot write ") + argv[2]);
        }
    } catch (const std::exception& e) {
        std::cerr << "font_metrics_generator: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
