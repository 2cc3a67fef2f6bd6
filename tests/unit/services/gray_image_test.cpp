#include "services/gray_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace vorbel {
namespace {

void put(std::string& out, std::size_t at, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

constexpr std::uint32_t standard_masks[] = {0x00FF0000, 0x0000FF00, 0x000000FF};

// A BMP whose pixel (x, y), row 0 on top, has blue x, green y and red 200;
// `stored_height` negative stores the top row first. With bit fields
// (compression 3) the three masks follow the header.
std::string bmp(int width, int stored_height, int bits, std::uint32_t compression = 0,
                const std::uint32_t (&masks)[3] = standard_masks) {
    const int height = stored_height < 0 ? -stored_height : stored_height;
    const std::size_t stride = ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
    const std::size_t offset = compression == 3 ? 66 : 54;
    std::string out(offset + stride * height, '\0');
    out[0] = 'B';
    out[1] = 'M';
    put(out, 2, static_cast<std::uint32_t>(out.size()), 4);
    put(out, 10, static_cast<std::uint32_t>(offset), 4);
    put(out, 14, 40, 4);
    put(out, 18, static_cast<std::uint32_t>(width), 4);
    put(out, 22, static_cast<std::uint32_t>(stored_height), 4);
    put(out, 26, 1, 2);
    put(out, 28, static_cast<std::uint32_t>(bits), 2);
    put(out, 30, compression, 4);
    if (compression == 3) {
        for (int i = 0; i < 3; ++i) put(out, 54 + 4 * i, masks[i], 4);
    }
    for (int y = 0; y < height && bits >= 24; ++y) {
        const int stored_row = stored_height > 0 ? height - 1 - y : y;
        for (int x = 0; x < width; ++x) {
            char* pixel = out.data() + offset + stored_row * stride + x * (bits / 8);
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

// The header checks themselves belong to the BMP module; these are the
// images it accepts that hold no 24- or 32-bit colour pixels.
TEST(GrayFromBmp, RefusesWhatIsNotAWholeUncompressed24Or32BitImage) {
    const std::string full = bmp(4, 4, 24);
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"last row cut short", full.substr(0, full.size() - 1)},
        {"8-bit", bmp(4, 4, 8)},
        {"16-bit", bmp(4, 4, 16)},
        {"run-length compressed", bmp(4, 4, 24, 1)},
        {"bit fields in another order", bmp(4, 4, 32, 3, {0x000000FF, 0x0000FF00, 0x00FF0000})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(gray_from_bmp(c.bytes).has_value());
    }
}

}  // namespace
}  // namespace vorbel
