// The whole calculation command with drawing, for any three texts and any
// fret and string count the lists offer. It either completes, with the table
// and the picture consistent with each other, or raises one of the
// calculation's failures with its exact message.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "exceptions.h"
#include "fretboard.h"
#include "grid_cells.h"
#include "image.h"
#include "number_text.h"
#include "picture_height.h"

namespace {

bool isConvertMessage(const std::string& message, const std::string& text) {
    return message == "'" + text + "' is not a valid floating point value";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) {
        return 0;
    }
    const int frets = 2 + data[0] % 49;
    const int strings = 4 + data[1] % 3;
    std::vector<std::string> texts(1);
    for (size_t i = 2; i < size; ++i) {
        if (data[i] == 0 && texts.size() < 2) {
            texts.emplace_back();
        } else {
            texts.back() += static_cast<char>(data[i]);
        }
    }
    texts.resize(2);
    const grifograf::CalculationInputs inputs{texts[0], texts[1], grifograf::IntToStr(frets),
                                              grifograf::IntToStr(strings)};

    grifograf::GridCells grid(2, 5);
    grifograf::Image image(grifograf::InitialPictureWidth, grifograf::InitialPictureHeight);
    grifograf::FretSpacing spacing{};
    try {
        const auto result = grifograf::runCalculationCommand(inputs, ",", grid, image, spacing);
        const grifograf::Bitmap* bitmap = image.drawnBitmap();
        const int32_t height = grifograf::pictureHeight(result.ScaleLength);
        if (bitmap == nullptr || image.width() != 500 || image.height() != height ||
            grid.rowCount() != frets + 1 || grid.cell(1, frets).empty()) {
            std::abort();
        }
        if (bitmap->hasPixels() && (bitmap->width() != 500 || bitmap->height() != height)) {
            std::abort();
        }
    } catch (const grifograf::Exception& e) {
        const std::string& m = e.message();
        if (m != "Floating point overflow" && m != "Floating point division by zero" &&
            m != "Out of system resources" && !isConvertMessage(m, texts[0]) &&
            !isConvertMessage(m, texts[1])) {
            std::abort();
        }
    }
    return 0;
}
