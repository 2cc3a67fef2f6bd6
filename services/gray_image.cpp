#include "services/gray_image.h"

#include "ui/bmp_file.h"

namespace vorbel {

namespace {

std::uint8_t luminance(std::uint8_t blue, std::uint8_t green, std::uint8_t red) {
    return static_cast<std::uint8_t>((299 * red + 587 * green + 114 * blue + 500) / 1000);
}

// 32-bit pixels with bit fields are read as blue, green, red bytes only
// when the masks say they are laid out that way.
bool plain_masks(std::string_view bmp, const bmp::Layout& layout) {
    if (layout.compression != bmp::compression_bit_fields) return true;
    if (layout.table_size < 12) return false;
    return bmp::read_u32(bmp, layout.table_offset) == 0x00FF0000 &&
           bmp::read_u32(bmp, layout.table_offset + 4) == 0x0000FF00 &&
           bmp::read_u32(bmp, layout.table_offset + 8) == 0x000000FF;
}

}  // namespace

std::optional<GrayImage> gray_from_bmp(std::string_view bmp) {
    bmp::Layout layout;
    if (!bmp::read_layout(bmp, layout)) return std::nullopt;
    if (layout.bits_per_pixel != 24 && layout.bits_per_pixel != 32) return std::nullopt;
    if (!plain_masks(bmp, layout)) return std::nullopt;

    GrayImage image;
    image.width = layout.width;
    image.height = layout.height;
    image.pixels.resize(static_cast<std::size_t>(layout.width) * layout.height);
    const std::size_t step = static_cast<std::size_t>(layout.bits_per_pixel) / 8;
    for (int y = 0; y < image.height; ++y) {
        const std::size_t stored_row = layout.bottom_up ? image.height - 1 - y : y;
        const auto* row =
            reinterpret_cast<const std::uint8_t*>(bmp.data() + layout.pixel_offset + stored_row * layout.row_stride);
        std::uint8_t* out = image.pixels.data() + static_cast<std::size_t>(y) * image.width;
        for (int x = 0; x < image.width; ++x, row += step) out[x] = luminance(row[0], row[1], row[2]);
    }
    return image;
}

}  // namespace vorbel
