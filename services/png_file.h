// PNG files of 24-bit pixels, made with zlib the same way on every platform.
//
// A full-screen selection goes to the recognition service as a PNG, so the
// encoder is tuned for speed on screen pictures: zlib's fastest level and
// the same row filter (none) for every row, which on text and flat window
// colours compresses nearly as well as slower settings at a fraction of the
// time. The smaller effort, for a picture that does not fit the service's
// limit that way, spends more time for fewer bytes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "text/text_types.h"

namespace vorbel {

// Rows of pixels of three bytes each (blue, green, red) as they lie in
// memory: `top` is the first byte of the top row and `stride` the distance
// from one row to the row below it, negative for rows stored bottom row
// first (as in a BMP file).
struct BgrRows {
    const std::uint8_t* top = nullptr;
    std::ptrdiff_t stride = 0;
    int width = 0;
    int height = 0;
};

enum class PngEffort {
    fast,     // zlib level 1, no row filter
    smaller,  // zlib level 9, each row against the one above it
};

// A complete PNG file (8-bit RGB, not interlaced) of the rows; empty when
// the image is empty or zlib fails.
Bytes encode_png(const BgrRows& rows, PngEffort effort = PngEffort::fast);

}  // namespace vorbel
