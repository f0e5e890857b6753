#pragma once
// The picture file: the picture's bitmap as a Windows bitmap (BMP).
//
//   Bitmap (top row first, 0x00RRGGBB) ──encodeBitmapFile──► file header, info header,
//     rows bottom row first (blue, green, red, 0) ──saveFileReplacing──► the named file
//
// Always 32 bits a pixel, uncompressed, no colour table: every colour of the
// picture comes out exactly.

#include <string>

#include "bitmap.h"

namespace grifograf {

// The whole file: a 14-byte file header, a 40-byte info header and the pixel
// rows. A bitmap with no pixels (a width or height of 0) gives no bytes at all.
// Raises EOutOfResources when the memory for the file cannot be had.
std::string encodeBitmapFile(const Bitmap& bitmap);

// The message of the failure raised for a picture with no pixels.
inline constexpr const char* EmptyPictureMessage = "Cannot save an empty picture";

// Writes the file under exactly `fileName` (bytes, as for saveFileReplacing),
// replacing an existing one only once the new one is complete. The rows are
// encoded a block at a time while they are written, so the picture is never
// held twice. Failures as for saveFileReplacing; a bitmap with no pixels (a
// width or height of 0) is refused with EmptyPictureMessage before any file
// is touched, since no viewer opens an empty file and it would replace a good
// picture.
void savePictureFile(const std::string& fileName, const Bitmap& bitmap);

}  // namespace grifograf
