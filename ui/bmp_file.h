// BMP file images: a 14-byte file header, an information header (40 bytes
// when written here), an optional colour table or bit masks, then the rows.
// The one place that writes and reads their headers; portable, so the crop,
// the screenshot, the drawn pictures and the tests share it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vorbel::bmp {

inline constexpr std::size_t file_header_size = 14;
inline constexpr std::size_t info_header_size = 40;
inline constexpr std::size_t headers_size = file_header_size + info_header_size;  // 54
inline constexpr std::size_t colour_table_size = 256 * 4;

// Compression values of the information header.
inline constexpr std::uint32_t compression_none = 0;  // BI_RGB
inline constexpr std::uint32_t compression_bit_fields = 3;  // BI_BITFIELDS

// Reads a little-endian field at `offset`; the caller guarantees that
// `bytes` holds it.
std::uint16_t read_u16(std::string_view bytes, std::size_t offset);
std::uint32_t read_u32(std::string_view bytes, std::size_t offset);
inline std::int16_t read_i16(std::string_view bytes, std::size_t offset) {
    return static_cast<std::int16_t>(read_u16(bytes, offset));
}
inline std::int32_t read_i32(std::string_view bytes, std::size_t offset) {
    return static_cast<std::int32_t>(read_u32(bytes, offset));
}

void put_u16(char* out, std::uint16_t value);
void put_u32(char* out, std::uint32_t value);

// Bytes one stored row of `width` pixels occupies: width x bits rounded up
// to whole 32-bit words. Exact for any width below 2^58.
inline std::uint64_t row_stride(std::uint64_t width, unsigned bits) {
    return ((width * bits + 31) >> 5) << 2;
}

struct Headers {
    std::uint32_t file_size = 0;
    std::uint32_t pixel_offset = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;  // positive: bottom row first
    std::uint16_t bits = 0;
    std::uint32_t image_size = 0;        // bytes of pixel data; 0 is allowed without compression
    std::uint32_t pixels_per_metre = 0;  // both resolutions; 0 when unknown
};

// Writes both headers (54 bytes) at `out`: "BM", the file size, the pixel
// data offset, an information header of size 40 with one plane, no
// compression, the image size and resolution given and every other field 0.
void write_headers(char* out, const Headers& headers);

// A whole file image of `rows` (bottom row first, each padded to
// row_stride) behind 54 bytes of headers; `headers.file_size` and
// `pixel_offset` are filled in. Empty when the sizes do not fit 32 bits.
std::string file_image(Headers headers, std::string_view rows);

// Where the parts of a BMP file image lie, once checked against its size.
struct Layout {
    int width = 0;
    int height = 0;                // always positive
    bool bottom_up = true;         // rows stored bottom row first
    int bits_per_pixel = 0;
    std::uint32_t compression = compression_none;
    std::size_t header_size = 0;   // the information header; the file header excluded
    std::size_t table_offset = 0;  // colour table or bit masks, from the start
    std::size_t table_size = 0;    // 0 when there is neither
    std::size_t pixel_offset = 0;
    std::size_t row_stride = 0;    // bytes per stored row, padded to 4
};

// Checks the headers of a BMP file image: "BM", an information header of at
// least 40 bytes, 1 plane, 1, 4, 8, 16, 24 or 32 bits per pixel, no
// compression (or bit fields for 16 and 32 bits, whose three masks follow a
// 40-byte header or lie inside one of at least 52 bytes), and every part
// inside `bytes`. Returns false for anything else, including sizes beyond
// 32768 pixels a side; `layout` is then unchanged. Safe for any input.
bool read_layout(std::string_view bytes, Layout& layout);

}  // namespace vorbel::bmp
