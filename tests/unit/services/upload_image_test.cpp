/*
 * Tests upload_replacement, which leaves a BMP selection as it is when it fits the encoded upload
 * limit and otherwise replaces it by a padded, scaled-down or PNG-encoded version, together with
 * the padding, scaling, BMP and PNG helpers it relies on. numbered() builds images whose pixel
 * values record their position, so a test can tell which source pixels ended up where, and FakePng
 * stands in for the encoder with a chosen output size per pixel. The main table walks the size
 * boundaries from small selections to full screens and very wide strips.
 */
#include "services/upload_image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/bmp_file.h"

namespace vorbel {
namespace {

// Pixels whose colour tells where they came from.
RgbImage numbered(int width, int height) {
    RgbImage image{width, height, {}};
    // Tightly packed BGR, three bytes a pixel, row after row; the size_t cast keeps the product
    // from overflowing int.
    image.bgr.resize(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = image.bgr.data() + (static_cast<std::size_t>(y) * width + x) * 3;
            // Blue holds x and green y, each wrapping past 255, and red mixes both.
            p[0] = static_cast<std::uint8_t>(x);
            p[1] = static_cast<std::uint8_t>(y);
            p[2] = static_cast<std::uint8_t>(x * 7 + y * 3);
        }
    }
    return image;
}

// A PNG encoder whose output is `bytes_per_pixel` bytes per pixel at the
// fast effort and `smaller_bytes_per_pixel` at the smaller one, behind a
// marker; it keeps the last image and effort it was given.
struct FakePng {
    double bytes_per_pixel = 0.25;
    double smaller_bytes_per_pixel = -1;  // below 0: as the fast effort
    RgbImage last;
    PngEffort last_effort = PngEffort::fast;
    int calls = 0;
    PngEncoder encoder() {
        return [this](const BgrRows& rows, PngEffort effort) {
            last = RgbImage{rows.width, rows.height, {}};
            for (int y = 0; y < rows.height; ++y) {
                // Each row is read at top plus y times the stride and copied packed into last.
                const std::uint8_t* row = rows.top + y * rows.stride;
                last.bgr.insert(last.bgr.end(), row, row + rows.width * 3);
            }
            last_effort = effort;
            ++calls;
            const double per_pixel =
                effort == PngEffort::smaller && smaller_bytes_per_pixel >= 0 ? smaller_bytes_per_pixel : bytes_per_pixel;
            // For a 1920 by 1080 image at 0.25 bytes a pixel this is 518400 bytes after the
            // four-byte marker.
            const auto size = static_cast<std::size_t>(per_pixel * rows.width * rows.height);
            return Bytes("\x89PNG") + Bytes(size, 'p');
        };
    }
};

TEST(UploadImage, BmpWhenItFitsElsePngScaledOnlyWhenStillTooLargePaddedWhenTooSmall) {
    enum class Sent { bmp_as_it_is, bmp, png };
    struct Case {
        const char* name;
        int width, height;
        double png_bytes_per_pixel, smaller_png_bytes_per_pixel;
        Sent sent;
        int want_width, want_height;  // of what is sent
        int want_calls;
        PngEffort want_effort;
    };
    constexpr PngEffort fast = PngEffort::fast;
    constexpr PngEffort smaller = PngEffort::smaller;
    // 600 by 582 fits as a BMP and one row more needs PNG; 5000 by 20 scales by 4096/5000 to about
    // 16.4 rows, sent as 16; 5000 by 10 gives about 8.2, then padded up to 15; 5000 by 700 gives
    // about 573.4, sent as 573 and still too large for a BMP. The fast PNG at 3.0 bytes a pixel is
    // over six million bytes, so the smaller effort is tried; -1 marks sizes and counts left to
    // the proportion check.
    const Case cases[] = {
        {"a typical selection", 200, 150, 0.25, -1, Sent::bmp_as_it_is, 200, 150, 0, fast},
        {"largest BMP that fits", 600, 582, 0.25, -1, Sent::bmp_as_it_is, 600, 582, 0, fast},
        {"one row more: PNG", 600, 583, 0.25, -1, Sent::png, 600, 583, 1, fast},
        {"full screen: fast PNG of the same pixels", 1920, 1080, 0.25, -1, Sent::png, 1920, 1080, 1, fast},
        {"fast PNG too large: the smaller one, unscaled", 1920, 1080, 3.0, 0.4, Sent::png, 1920, 1080, 2, smaller},
        {"both PNGs too large: scaled", 1920, 1080, 3.0, 3.0, Sent::png, -1, -1, -1, smaller},
        {"narrow: padded to 15", 10, 40, 0.25, -1, Sent::bmp, 15, 40, 0, fast},
        {"tiny: padded both ways", 3, 2, 0.25, -1, Sent::bmp, 15, 15, 0, fast},
        {"exactly 15 stays", 15, 15, 0.25, -1, Sent::bmp_as_it_is, 15, 15, 0, fast},
        {"too wide: scaled to 4096", 5000, 20, 0.25, -1, Sent::bmp, 4096, 16, 0, fast},
        {"too wide and too low", 5000, 10, 0.25, -1, Sent::bmp, 4096, 15, 0, fast},
        {"too wide and too large: PNG of the scaled pixels", 5000, 700, 0.25, -1, Sent::png, 4096, 573, 1, fast},
    };
    for (const Case& c : cases) {
        const Bytes bmp = bmp_of(numbered(c.width, c.height));
        // Aggregate order: fast and smaller bytes per pixel, then an empty last image, fast effort
        // and no calls.
        FakePng png{c.png_bytes_per_pixel, c.smaller_png_bytes_per_pixel, {}, PngEffort::fast, 0};
        const std::optional<Bytes> sent = upload_replacement(bmp, png.encoder());

        // When nothing is replaced the BMP itself goes, and whatever goes must fit the encoded
        // limit in every case.
        const std::size_t sent_size = sent ? sent->size() : bmp.size();
        EXPECT_LE(encoded_upload_size(sent_size), upload_encoded_limit) << c.name;
        if (c.sent == Sent::bmp_as_it_is) {
            EXPECT_FALSE(sent.has_value()) << c.name;
            continue;
        }
        ASSERT_TRUE(sent.has_value()) << c.name;
        if (c.sent == Sent::bmp) {
            // Padded or scaled BMPs are read back for their size, and no PNG may have been tried.
            const RgbImage got = bmp_pixels(*sent);
            EXPECT_EQ(got.width, c.want_width) << c.name;
            EXPECT_EQ(got.height, c.want_height) << c.name;
            EXPECT_EQ(png.calls, 0) << c.name;
            continue;
        }
        EXPECT_EQ(sent->substr(0, 4), "\x89PNG") << c.name;
        EXPECT_EQ(png.last_effort, c.want_effort) << c.name;
        if (c.want_calls >= 0) {
            EXPECT_EQ(png.calls, c.want_calls) << c.name;
        }
        if (c.want_width == c.width && c.want_height == c.height) {
            EXPECT_EQ(png.last.width, c.want_width) << c.name;
            EXPECT_EQ(png.last.height, c.want_height) << c.name;
            // Same size means the PNG must hold exactly the source pixels, compared against a
            // freshly built copy.
            EXPECT_EQ(png.last.bgr, numbered(c.width, c.height).bgr) << c.name << ": the PNG holds the same pixels";
        } else if (c.want_width > 0) {
            EXPECT_EQ(png.last.width, c.want_width) << c.name;
            EXPECT_EQ(png.last.height, c.want_height) << c.name;
        } else {
            // Scaled to an unknown size: it must be narrower than the source and keep width over
            // height within 0.01.
            EXPECT_LT(png.last.width, c.width) << c.name;
            // The proportions stay within a pixel's rounding.
            EXPECT_NEAR(static_cast<double>(png.last.width) / png.last.height,
                        static_cast<double>(c.width) / c.height, 0.01)
                << c.name;
        }
    }
}

TEST(UploadImage, WhatIsNotABmpGoesAsItIs) {
    FakePng png;
    // An empty input, a bare "BM" and five million bytes of 'x' are all left as they are without
    // trying the encoder, however large.
    for (const Bytes& bytes : {Bytes(), Bytes("BM"), Bytes(5000000, 'x')}) {
        EXPECT_FALSE(upload_replacement(bytes, png.encoder()).has_value());
    }
    EXPECT_EQ(png.calls, 0);
}

TEST(UploadImage, PaddingRepeatsTheBorderPixels) {
    const RgbImage image = numbered(3, 2);
    // 3 by 2 padded to 15 by 15 places the selection at (15-3)/2 = 6 across and (15-2)/2 = 6 down,
    // the half row lost to integer division.
    const RgbImage padded = pad_to(image, 15);
    ASSERT_EQ(padded.width, 15);
    ASSERT_EQ(padded.height, 15);
    auto at = [](const RgbImage& i, int x, int y) {
        const std::uint8_t* p = i.bgr.data() + (static_cast<std::size_t>(y) * i.width + x) * 3;
        return std::vector<int>{p[0], p[1], p[2]};
    };
    // The selection sits in the middle: columns 6..8, rows 6..7.
    EXPECT_EQ(at(padded, 6, 6), at(image, 0, 0));
    EXPECT_EQ(at(padded, 8, 7), at(image, 2, 1));
    EXPECT_EQ(at(padded, 0, 0), at(image, 0, 0)) << "top-left corner takes the top-left pixel";
    EXPECT_EQ(at(padded, 14, 14), at(image, 2, 1)) << "bottom-right corner takes the bottom-right pixel";
    EXPECT_EQ(at(padded, 7, 0), at(image, 1, 0)) << "above the selection: its top row";
    EXPECT_EQ(at(padded, 0, 7), at(image, 0, 1)) << "left of it: its left column";
}

TEST(UploadImage, ScalingAveragesTheCoveredPixels) {
    // Each channel of the one output pixel averages the four inputs: blue (0+200+100+100)/4 = 100,
    // green 50, red 20.
    RgbImage image{2, 2, {0, 0, 0, 200, 100, 40, 100, 50, 20, 100, 50, 20}};
    const RgbImage one = scale_down(image, 1, 1);
    EXPECT_EQ(one.bgr, (std::vector<std::uint8_t>{100, 50, 20}));
}

TEST(UploadImage, BmpPixelsReadBackWhatWasWritten) {
    // Widths 1, 3 and 17 give rows of 3, 9 and 51 bytes, none a multiple of four, so the BMP row
    // padding is written and read back.
    for (const auto& size : {std::pair{1, 1}, std::pair{3, 2}, std::pair{17, 5}}) {
        const RgbImage image = numbered(size.first, size.second);
        const RgbImage back = bmp_pixels(bmp_of(image));
        EXPECT_EQ(back.width, image.width);
        EXPECT_EQ(back.height, image.height);
        EXPECT_EQ(back.bgr, image.bgr);
    }
}

TEST(UploadImage, ThePngOfAFullScreenIsSmallerThanItsBmp) {
    const RgbImage image = numbered(1920, 1080);
    // The real encoder rather than the fake; its output must begin with the eight-byte PNG
    // signature.
    const Bytes png = encode_png(rows_of(image));
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1A\n");
    EXPECT_LT(png.size(), bmp_of(image).size());
}

}  // namespace
}  // namespace vorbel
