/*
 * Converts between a plain 24-bit BMP file image and 32-bit pixels with the top row first.
 * is_plain_bmp24 accepts only images that pixels_to_bmp24 can rebuild byte for byte from their
 * first 54 bytes and the pixels. bmp24_to_pixels reads fields without checking them, so it relies
 * on that test having passed. picture_bmp returns a file image whichever of the two forms a canvas
 * holds.
 */
#include "ui/bmp_pixels.h"

#include <cstdint>

#include "ui/bmp_file.h"

namespace vorbel {

bool is_plain_bmp24(std::string_view bmp) {
    bmp::Layout layout;
    if (!bmp::read_layout(bmp, layout)) return false;
    // Only headers that the 54 kept bytes reproduce exactly are accepted.
    if (layout.bits_per_pixel != 24 || layout.compression != bmp::compression_none || !layout.bottom_up ||
        layout.header_size != bmp::info_header_size || layout.pixel_offset != bmp::headers_size) {
        return false;
    }
    // Nothing may follow the rows, because the rebuilt image ends at the last row.
    if (bmp.size() != bmp::headers_size + layout.row_stride * static_cast<std::size_t>(layout.height)) return false;
    const std::size_t used = static_cast<std::size_t>(layout.width) * 3;
    // When width × 3 is a multiple of 4 there is no padding; width 4, for example, gives 12 bytes
    // a row.
    if (used == layout.row_stride) return true;
    for (std::size_t row = 0; row < static_cast<std::size_t>(layout.height); ++row) {
        const std::size_t start = bmp::headers_size + row * layout.row_stride;
        // The rebuilt image pads with zero bytes, so any other padding would not come back.
        for (std::size_t i = used; i < layout.row_stride; ++i) {
            if (bmp[start + i] != '\0') return false;
        }
    }
    return true;
}

// `bmp` must have passed is_plain_bmp24, and `out` must hold 4 × width × height bytes.
void bmp24_to_pixels(std::string_view bmp, unsigned char* out) {
    const int width = bmp::read_i32(bmp, 18);
    const int height = bmp::read_i32(bmp, 22);
    const std::size_t stride = bmp::row_stride(static_cast<std::uint64_t>(width), 24);
    const auto* rows = reinterpret_cast<const unsigned char*>(bmp.data()) + bmp::headers_size;
    for (int row = 0; row < height; ++row) {
        // Stored rows run bottom to top, so with height 3, output row 0 comes from stored row 2.
        const unsigned char* from = rows + static_cast<std::size_t>(height - 1 - row) * stride;
        unsigned char* to = out + static_cast<std::size_t>(row) * width * 4;
        for (int column = 0; column < width; ++column, from += 3, to += 4) {
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
            to[3] = 0;
        }
    }
}

std::string pixels_to_bmp24(std::string_view headers, const PicturePixels& pixels) {
    const std::size_t stride = bmp::row_stride(static_cast<std::uint64_t>(pixels.width), 24);
    std::string out(headers);
    // The headers are copied as given. Sizes come from `pixels`, and the zero fill from resize
    // becomes each row's padding.
    out.resize(bmp::headers_size + stride * static_cast<std::size_t>(pixels.height), '\0');
    auto* rows = reinterpret_cast<unsigned char*>(out.data()) + bmp::headers_size;
    for (int row = 0; row < pixels.height; ++row) {
        const unsigned char* from = pixels.bgrx + static_cast<std::size_t>(row) * pixels.width * 4;
        unsigned char* to = rows + static_cast<std::size_t>(pixels.height - 1 - row) * stride;
        for (int column = 0; column < pixels.width; ++column, from += 4, to += 3) {
            // The fourth byte of each pixel is dropped.
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
        }
    }
    return out;
}

std::string picture_bmp(const CanvasPictureView& picture) {
    if (picture.kept_as_pixels()) return pixels_to_bmp24(picture.headers, picture.pixels);
    return std::string(picture.bmp);
}

}  // namespace vorbel
