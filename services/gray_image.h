// A grey-scale picture in memory: what the offline recognition works on.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace vorbel {

struct GrayImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // row by row, top row first, one byte each

    std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// The luminance of an uncompressed 24- or 32-bit BMP file image (rows stored
// bottom row first or, with a negative height, top row first). Nothing for
// any other kind of image, a header that does not hold together, or pixel
// data shorter than the header says.
std::optional<GrayImage> gray_from_bmp(std::string_view bmp);

}  // namespace vorbel
