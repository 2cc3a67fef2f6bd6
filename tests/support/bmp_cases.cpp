/*
 * Builds BMP file images for reader tests and pairs each with whether a reader should accept it.
 * bit_fields_bmp makes a 1 x 1, 32-bit bit-field image whose mask placement depends on the header
 * size. Most broken cases in bmp_reader_cases copy one valid 7 x 5 image from build_bmp and
 * overwrite a single header field with set_field at that field's byte offset.
 */
#include "tests/support/bmp_cases.h"

#include <cstdint>

#include "tests/support/bmp_builder.h"

namespace vorbel::test {

std::string bit_fields_bmp(std::size_t header_size) {
    // Only a 40-byte header gets 12 bytes of masks after it. For example, a 40-byte header puts
    // the pixel at 14 + 40 + 12 = 66, while a 108-byte header puts it at 14 + 108 = 122.
    const std::size_t masks_after = header_size == 40 ? 12 : 0;
    const std::size_t pixel_offset = 14 + header_size + masks_after;
    // The file is headers, then any trailing masks, then the four pixel bytes, all filled with
    // 0x55 at first. The next line zeroes only the two headers, so any mask bytes that are not
    // written stay 0x55.
    std::string image(pixel_offset + 4, '\x55');
    image.replace(0, 14 + header_size, 14 + header_size, '\0');
    image[0] = 'B';
    image[1] = 'M';
    set_field(image, 2, 4, static_cast<std::uint32_t>(image.size()));
    set_field(image, 10, 4, static_cast<std::uint32_t>(pixel_offset));
    set_field(image, 14, 4, static_cast<std::uint32_t>(header_size));
    set_field(image, 18, 4, 1);
    set_field(image, 22, 4, 1);
    set_field(image, 26, 2, 1);
    set_field(image, 28, 2, 32);
    set_field(image, 30, 4, 3);  // bit fields
    // Masks go at bytes 54 to 65 only where that room exists: right after a 40-byte header, or
    // inside a header of 52 bytes or more. For headers of 41 to 51 bytes they are left unwritten.
    if (header_size == 40 || header_size >= 52) {
        set_field(image, 54, 4, 0x00FF0000);
        set_field(image, 58, 4, 0x0000FF00);
        set_field(image, 62, 4, 0x000000FF);
    }
    return image;
}

std::vector<BmpReaderCase> bmp_reader_cases() {
    const std::string good = build_bmp(7, 5);
    // Copies `good`, or `base` when one is given, and overwrites one field. An empty `base` means
    // `good`, which is how the last case chains two changes onto the 8-bit image.
    auto with = [&](std::size_t offset, int size, std::uint32_t value, std::string base = {}) {
        std::string b = base.empty() ? good : base;
        set_field(b, offset, size, value);
        return b;
    };
    // Field offsets follow the BMP layout: 10 pixel offset, 14 info header size, 18 width, 22
    // height, 26 planes, 28 bits per pixel, 30 compression, 46 colour count. Storing -5 as a
    // 32-bit height gives the top-down case.
    std::vector<BmpReaderCase> cases = {
        {"24 bits", good, true},
        {"8 bits with colour table", build_bmp(9, 3, 8), true},
        {"32 bits", build_bmp(4, 4, 32), true},
        {"top-down", with(22, 4, static_cast<std::uint32_t>(-5)), true},
        {"bit fields after a 40-byte header", bit_fields_bmp(40), true},
        {"bit fields inside a 52-byte header", bit_fields_bmp(52), true},
        {"bit fields inside a 108-byte header", bit_fields_bmp(108), true},
        {"empty", "", false},
        {"headers only", good.substr(0, 54), false},
        {"pixel data cut short", good.substr(0, good.size() - 1), false},
        {"not BM", with(0, 2, 0x4D42 + 1), false},
        {"zero width", with(18, 4, 0), false},
        {"zero height", with(22, 4, 0), false},
        {"huge width", with(18, 4, 0x7FFFFFFF), false},
        {"two planes", with(26, 2, 2), false},
        {"RLE compression", with(30, 4, 1), false},
        {"7 bits per pixel", with(28, 2, 7), false},
        {"pixel offset past the end", with(10, 4, 0xFFFFFFF0u), false},
        {"pixel offset inside the header", with(10, 4, 50), false},
        {"info header too large", with(14, 4, 0x1000), false},
        {"colour table past the pixels", with(46, 4, 256, with(10, 4, 54, build_bmp(9, 3, 8))), false},
    };
    // Headers of 41 to 51 bytes end inside the masks: the masks can be
    // neither after the header nor inside it, and the file may end before
    // byte 66.
    for (std::size_t size = 41; size <= 51; ++size) {
        // The header's own comment promises the masks only after a 40-byte header or inside one
        // with room for them, so each of these is expected to be refused.
        cases.push_back({"bit fields with a " + std::to_string(size) + "-byte header", bit_fields_bmp(size), false});
    }
    return cases;
}

}  // namespace vorbel::test
