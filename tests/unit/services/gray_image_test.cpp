#include "services/gray_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace vorbel {
namespace {

void put(std::string& out, std::size_t at, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A BMP whose pixel (x, y), row 0 on top, has blue x, green y and red 200;
// `stored_height` negative stores the top row first.
std::string bmp(int width, int stored_height, int bits, std::uint32_t compression = 0) {
    const int height = stored_height < 0 ? -stored_height : stored_height;
    const std::size_t stride = ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
    std::string out(54 + stride * height, '\0');
    out[0] = 'B';
    out[1] = 'M';
    put(out, 2, static_cast<std::uint32_t>(out.size()), 4);
    put(out, 10, 54, 4);
    put(out, 14, 40, 4);
    put(out, 18, static_cast<std::uint32_t>(width), 4);
    put(out, 22, static_cast<std::uint32_t>(stored_height), 4);
    put(out, 26, 1, 2);
    put(out, 28, static_cast<std::uint32_t>(bits), 2);
    put(out, 30, compression, 4);
    for (int y = 0; y < height; ++y) {
        const int stored_row = stored_height > 0 ? height - 1 - y : y;
        for (int x = 0; x < width; ++x) {
            char* pixel = out.data() + 54 + stored_row * stride + x * (bits / 8);
            pixel[0] = static_cast<char>(x);
            pixel[1] = static_cast<char>(y);
            pixel[2] = static_cast<char>(200);
        }
    }
    return out;
}

std::uint8_t expected_luminance(int x, int y) {
    return static_cast<std::uint8_t>((299 * 200 + 587 * y + 114 * x + 500) / 1000);
}

TEST(GrayFromBmp, ReadsEveryPixelOfEachStoredLayout) {
    struct Case {
        const char* name;
        int stored_height;
        int bits;
        std::uint32_t compression;
    };
    const Case cases[] = {
        {"24-bit, bottom row first", 3, 24, 0},
        {"24-bit, top row first", -3, 24, 0},
        {"32-bit", 3, 32, 0},
        {"32-bit with colour masks", 3, 32, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Width 5: 24-bit rows carry padding, so a wrong stride shows.
        const auto image = gray_from_bmp(bmp(5, c.stored_height, c.bits, c.compression));
        ASSERT_TRUE(image.has_value());
        EXPECT_EQ(image->width, 5);
        EXPECT_EQ(image->height, 3);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 5; ++x) EXPECT_EQ(image->at(x, y), expected_luminance(x, y)) << x << "," << y;
        }
    }
}

TEST(GrayFromBmp, RefusesWhatIsNotAWholeUncompressed24Or32BitImage) {
    std::string wrong_magic = bmp(4, 4, 24);
    wrong_magic[0] = 'X';
    std::string zero_width = bmp(4, 4, 24);
    put(zero_width, 18, 0, 4);
    std::string pixels_beyond_end = bmp(4, 4, 24);
    put(pixels_beyond_end, 10, 60000, 4);
    std::string huge_width = bmp(4, 4, 24);
    put(huge_width, 18, 0x7FFFFFFF, 4);
    std::string small_info_header = bmp(4, 4, 24);
    put(small_info_header, 14, 12, 4);
    const std::string full = bmp(4, 4, 24);

    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"headers cut short", full.substr(0, 40)},
        {"last row cut short", full.substr(0, full.size() - 1)},
        {"not BM", wrong_magic},
        {"8-bit", bmp(4, 4, 8)},
        {"16-bit", bmp(4, 4, 16)},
        {"run-length compressed", bmp(4, 4, 24, 1)},
        {"bit fields at 24 bits", bmp(4, 4, 24, 3)},
        {"zero width", zero_width},
        {"pixel data beyond the end", pixels_beyond_end},
        {"width beyond any screen", huge_width},
        {"information header too small", small_info_header},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(gray_from_bmp(c.bytes).has_value());
    }
}

}  // namespace
}  // namespace vorbel
