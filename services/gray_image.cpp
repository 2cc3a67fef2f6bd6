#include "services/gray_image.h"

#include <cstdlib>

namespace vorbel {

namespace {

constexpr std::size_t headers_size = 54;  // file header and information header

std::uint32_t read_u32(std::string_view bytes, std::size_t offset) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<std::uint8_t>(bytes[offset + i]);
    return value;
}
std::uint16_t read_u16(std::string_view bytes, std::size_t offset) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[offset]) |
                                      (static_cast<std::uint8_t>(bytes[offset + 1]) << 8));
}
std::int32_t read_i32(std::string_view bytes, std::size_t offset) {
    return static_cast<std::int32_t>(read_u32(bytes, offset));
}

constexpr std::uint32_t bi_rgb = 0;
constexpr std::uint32_t bi_bitfields = 3;  // 32-bit images written with masks keep B, G, R, A order
// Larger sides are no screen; refusing them keeps width x height in range.
constexpr std::int64_t largest_side = 1 << 15;

std::uint8_t luminance(std::uint8_t blue, std::uint8_t green, std::uint8_t red) {
    return static_cast<std::uint8_t>((299 * red + 587 * green + 114 * blue + 500) / 1000);
}

}  // namespace

std::optional<GrayImage> gray_from_bmp(std::string_view bmp) {
    if (bmp.size() < headers_size || bmp.substr(0, 2) != "BM") return std::nullopt;
    const std::uint32_t info_size = read_u32(bmp, 14);
    if (info_size < 40) return std::nullopt;
    const std::int64_t width = read_i32(bmp, 18);
    const std::int64_t stored_height = read_i32(bmp, 22);
    const std::uint16_t bits = read_u16(bmp, 28);
    const std::uint32_t compression = read_u32(bmp, 30);
    const std::uint32_t offset = read_u32(bmp, 10);
    const std::int64_t height = std::llabs(stored_height);
    if (bits != 24 && bits != 32) return std::nullopt;
    if (compression != bi_rgb && !(bits == 32 && compression == bi_bitfields)) return std::nullopt;
    if (width <= 0 || height <= 0 || width > largest_side || height > largest_side) return std::nullopt;

    const std::uint64_t stride = ((static_cast<std::uint64_t>(width) * bits + 31) / 32) * 4;
    if (offset > bmp.size() || (bmp.size() - offset) / stride < static_cast<std::uint64_t>(height)) {
        return std::nullopt;
    }
    GrayImage image;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.pixels.resize(static_cast<std::size_t>(width * height));
    const std::size_t step = bits / 8;
    const bool bottom_up = stored_height > 0;
    for (int y = 0; y < image.height; ++y) {
        const std::int64_t stored_row = bottom_up ? height - 1 - y : y;
        const auto* row = reinterpret_cast<const std::uint8_t*>(bmp.data() + offset + stored_row * stride);
        std::uint8_t* out = image.pixels.data() + static_cast<std::size_t>(y) * image.width;
        for (int x = 0; x < image.width; ++x, row += step) out[x] = luminance(row[0], row[1], row[2]);
    }
    return image;
}

}  // namespace vorbel
