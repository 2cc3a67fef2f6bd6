/*
 * Writes and checks the headers of BMP file images. The little-endian readers and writers serve
 * both directions. write_headers lays out a fixed 54-byte header pair, and file_image puts that
 * pair in front of rows it is given. read_layout reads any image's headers and rejects any form
 * not supported or any part that runs past the end of the bytes; only then does it fill a Layout.
 * Every offset it reports has been checked against the size of the image.
 */
#include "ui/bmp_file.h"

namespace vorbel::bmp {

namespace {

// Bounds each side so that later products stay small. At 32768 pixels and 32 bits a row takes
// 131072 bytes, and 131072 × 32768 is 2^32, far inside 64 bits; width and height also fit an int.
constexpr std::int64_t max_side = 32768;
// A header with the three masks inside it (the version 2 header and later).
constexpr std::size_t masks_header_size = info_header_size + 12;

}  // namespace

std::uint16_t read_u16(std::string_view bytes, std::size_t offset) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + offset;
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t read_u32(std::string_view bytes, std::size_t offset) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + offset;
    // Each byte is widened before the shift, so a top byte of 0x80 or more never lands in the sign
    // bit of an int.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

void put_u16(char* out, std::uint16_t value) {
    out[0] = static_cast<char>(value & 0xFF);
    out[1] = static_cast<char>(value >> 8);
}

void put_u32(char* out, std::uint32_t value) {
    // Least significant byte first: 0x12345678 becomes 78 56 34 12.
    for (int i = 0; i < 4; ++i) out[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// `out` must hold 54 bytes. Width and height go out as their two's-complement bits, so a negative
// height (top row first) reads back as one.
void write_headers(char* out, const Headers& headers) {
    out[0] = 'B';
    out[1] = 'M';
    put_u32(out + 2, headers.file_size);
    put_u16(out + 6, 0);
    put_u16(out + 8, 0);
    put_u32(out + 10, headers.pixel_offset);
    put_u32(out + 14, static_cast<std::uint32_t>(info_header_size));
    put_u32(out + 18, static_cast<std::uint32_t>(headers.width));
    put_u32(out + 22, static_cast<std::uint32_t>(headers.height));
    put_u16(out + 26, 1);
    put_u16(out + 28, headers.bits);
    put_u32(out + 30, compression_none);
    put_u32(out + 34, headers.image_size);
    put_u32(out + 38, headers.pixels_per_metre);
    put_u32(out + 42, headers.pixels_per_metre);
    put_u32(out + 46, 0);  // colours used: all
    put_u32(out + 50, 0);  // important colours: all
}

std::string file_image(Headers headers, std::string_view rows) {
    // Keeps 54 + rows.size() within 32 bits; the largest accepted size gives a file size of
    // 0xFFFFFFFF. `image_size` is kept as the caller gave it.
    if (rows.size() > 0xFFFFFFFFu - headers_size) return {};
    headers.file_size = static_cast<std::uint32_t>(headers_size + rows.size());
    headers.pixel_offset = static_cast<std::uint32_t>(headers_size);
    std::string out(headers_size, '\0');
    write_headers(out.data(), headers);
    out.append(rows);
    return out;
}

bool read_layout(std::string_view bytes, Layout& layout) {
    // With at least 54 bytes, every fixed field read below (the last at 46..49) lies inside
    // `bytes`, and the subtraction on the next line cannot wrap.
    if (bytes.size() < headers_size) return false;
    if (bytes[0] != 'B' || bytes[1] != 'M') return false;
    const std::uint64_t pixel_offset = read_u32(bytes, 10);
    const std::uint64_t header_size = read_u32(bytes, 14);
    if (header_size < info_header_size || header_size > bytes.size() - file_header_size) return false;

    const std::int64_t width = read_i32(bytes, 18);
    const std::int64_t signed_height = read_i32(bytes, 22);
    // The sign is taken in 64 bits, so negating the smallest 32-bit value does not overflow.
    const std::int64_t height = signed_height < 0 ? -signed_height : signed_height;
    if (width <= 0 || height <= 0 || width > max_side || height > max_side) return false;
    if (read_u16(bytes, 26) != 1) return false;

    const int bits = read_u16(bytes, 28);
    const std::uint32_t compression = read_u32(bytes, 30);
    std::uint64_t table_offset = file_header_size + header_size;
    std::uint64_t table_size = 0;
    switch (bits) {
    case 1:
    case 4:
    case 8: {
        if (compression != compression_none) return false;
        // Gives the largest palette: 2, 16 or 256 entries. A "colours used" of 0 means all of
        // them, so 8 bits with 0 gives 1024 bytes and 8 bits with 16 gives 64 bytes.
        const std::uint64_t most = 1u << bits;
        const std::uint64_t used = read_u32(bytes, 46);
        if (used > most) return false;
        table_size = 4 * (used == 0 ? most : used);
        break;
    }
    case 16:
    case 24:
    case 32:
        // 24 bits with bit fields falls to the next branch and is refused there.
        if (compression == compression_bit_fields && bits != 24) {
            // The masks follow a 40-byte header; later versions hold them
            // inside. A size in between has room for only part of them.
            if (header_size == info_header_size) {
                table_size = 12;
            } else if (header_size >= masks_header_size) {
                // The masks sit at 54..65, the part of a header of 52 bytes or more that follows
                // its first 40 bytes.
                table_offset = headers_size;
                table_size = 12;
            } else {
                return false;
            }
        } else if (compression != compression_none) {
            return false;
        }
        break;
    default:
        return false;
    }

    // For example, width 3 at 24 bits gives (72 + 31) >> 5 = 3 words, so 12 bytes: 9 of pixels and
    // 3 of padding.
    const std::uint64_t stride = row_stride(static_cast<std::uint64_t>(width), static_cast<unsigned>(bits));
    // Pixel data may not begin inside the headers or the table.
    if (file_header_size + header_size > pixel_offset || table_offset + table_size > pixel_offset) return false;
    // pixel_offset is checked first so that the subtraction cannot wrap. Bytes after the last row
    // are allowed.
    if (pixel_offset > bytes.size() || stride * height > bytes.size() - pixel_offset) return false;

    // Fields are written only here, after every check, so a refused image leaves `layout` as it
    // was.
    layout.width = static_cast<int>(width);
    layout.height = static_cast<int>(height);
    layout.bottom_up = signed_height > 0;
    layout.bits_per_pixel = bits;
    layout.compression = compression;
    layout.header_size = static_cast<std::size_t>(header_size);
    layout.table_offset = static_cast<std::size_t>(table_offset);
    layout.table_size = static_cast<std::size_t>(table_size);
    layout.pixel_offset = static_cast<std::size_t>(pixel_offset);
    layout.row_stride = static_cast<std::size_t>(stride);
    return true;
}

}  // namespace vorbel::bmp
