// The PNG encoder's files decoded by libpng: the same pixels.
#include <png.h>

#include <gtest/gtest.h>

#include <vector>

#include "services/png_file.h"
#include "services/upload_image.h"

namespace vorbel {
namespace {

// Runs for both efforts on a 37 by 11 image whose neighbouring bytes all differ.
TEST(PngEncoder, LibpngDecodesBackToTheSamePixels) {
    for (const PngEffort effort : {PngEffort::fast, PngEffort::smaller}) {
        RgbImage image{37, 11, {}};
        for (int i = 0; i < 37 * 11 * 3; ++i) image.bgr.push_back(static_cast<std::uint8_t>(i * 31 + i / 7));
        const Bytes png = encode_png(rows_of(image), effort);

        png_image decoded{};
        // version must be set before begin_read, which reads the header into decoded; format is
        // changed only afterwards, to BGR, so the output lines up with RgbImage byte for byte.
        decoded.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_memory(&decoded, png.data(), png.size()));
        decoded.format = PNG_FORMAT_BGR;
        std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(decoded));
        // A row stride of 0 asks for rows packed with no padding.
        ASSERT_TRUE(png_image_finish_read(&decoded, nullptr, pixels.data(), 0, nullptr));
        EXPECT_EQ(decoded.width, 37u);
        EXPECT_EQ(decoded.height, 11u);
        EXPECT_EQ(pixels, image.bgr);
    }
}

}  // namespace
}  // namespace vorbel
