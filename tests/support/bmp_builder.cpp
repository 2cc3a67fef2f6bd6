/*
 * Builds BMP files for tests and reads them back. build_bmp writes bottom-up rows whose pixels
 * encode their own column and row through pixel_code, so pixel_at can fetch any pixel by position
 * and a test can check that a reader put each one in its place.
 */
#include "tests/support/bmp_builder.h"

#include "ui/bmp_file.h"

namespace vorbel::test {
namespace {

std::size_t stride(std::int64_t width, int bits) {
    return static_cast<std::size_t>(bmp::row_stride(static_cast<std::uint64_t>(width), static_cast<unsigned>(bits)));
}

}  // namespace

// Little-endian, `size` bytes; any byte past the end makes the whole value 0.
std::uint32_t field(std::string_view bmp, std::size_t offset, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        if (offset + i >= bmp.size()) return 0;
        value = (value << 8) | static_cast<unsigned char>(bmp[offset + i]);
    }
    return value;
}

// Little-endian; bytes past the end are dropped.
void set_field(std::string& bmp, std::size_t offset, int size, std::uint32_t value) {
    for (int i = 0; i < size && offset + i < bmp.size(); ++i) {
        bmp[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

std::string pixel_code(int column, int row, int bits) {
    const auto byte = [](int value) { return static_cast<char>(value & 0xFF); };
    switch (bits) {
    case 32: return {byte(column), byte(column >> 8), byte(row), byte(row >> 8)};
    // Low bytes of column and row, then their next four bits each: column 300, row 5 gives 0x2C,
    // 0x05, 0x01.
    case 24: return {byte(column), byte(row), byte(((column >> 8) & 0x0F) | (((row >> 8) & 0x0F) << 4))};
    case 16: return {byte(column), byte(row)};
    case 8: return {byte(column * 16 + row)};
    default: return {};
    }
}

std::string build_bmp(int width, int height, int bits) {
    // Eight bits need a palette of 256 four-byte entries; entry i holds i, 255-i, i/2 and 0.
    const std::size_t table = bits == 8 ? 1024 : 0;
    const std::size_t offset = 54 + table;
    const std::size_t row_bytes = stride(width, bits);
    std::string image(offset + row_bytes * height, '\0');
    bmp::Headers headers;
    headers.file_size = static_cast<std::uint32_t>(image.size());
    headers.pixel_offset = static_cast<std::uint32_t>(offset);
    headers.width = width;
    headers.height = height;
    headers.bits = static_cast<std::uint16_t>(bits);
    bmp::write_headers(image.data(), headers);
    for (std::size_t i = 0; i < table / 4; ++i) {
        image[54 + 4 * i] = static_cast<char>(i);
        image[54 + 4 * i + 1] = static_cast<char>(255 - i);
        image[54 + 4 * i + 2] = static_cast<char>(i / 2);
    }
    const std::size_t pixel_bytes = static_cast<std::size_t>(bits / 8);
    for (int stored = 0; stored < height; ++stored) {
        char* line = image.data() + offset + stored * row_bytes;
        const int row = height - 1 - stored;
        for (int column = 0; column < width; ++column) {
            pixel_code(column, row, bits).copy(line + column * pixel_bytes, pixel_bytes);
        }
        // Padding is non-zero, so padding taken for pixel data shows in a test.
        for (std::size_t pad = width * pixel_bytes; pad < row_bytes; ++pad) line[pad] = '\xEE';
    }
    return image;
}

std::string pixel_at(std::string_view bmp, int column, int row) {
    if (bmp.size() < 54) return {};
    const auto width = static_cast<std::int32_t>(field(bmp, 18, 4));
    const auto height = static_cast<std::int32_t>(field(bmp, 22, 4));
    const int bits = static_cast<int>(field(bmp, 28, 2));
    if (column < 0 || row < 0 || column >= width || row >= height || bits < 8) return {};
    const std::size_t pixel_bytes = static_cast<std::size_t>(bits / 8);
    // Assumes a bottom-up file, as build_bmp writes: picture row 0 is the last stored row.
    const std::size_t at = field(bmp, 10, 4) + stride(width, bits) * (height - 1 - row) + column * pixel_bytes;
    if (at + pixel_bytes > bmp.size()) return {};
    return std::string(bmp.substr(at, pixel_bytes));
}

}  // namespace vorbel::test
