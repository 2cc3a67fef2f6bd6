#include "services/screen_text_prep.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace vorbel {
namespace {

GrayImage filled(int width, int height, std::uint8_t value) {
    GrayImage image;
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<std::size_t>(width) * height, value);
    return image;
}

void set(GrayImage& image, int x, int y, std::uint8_t value) {
    image.pixels[static_cast<std::size_t>(y) * image.width + x] = value;
}

TEST(UpscaleFactor, TwoForAFewLinesOrAParagraphOneForAPageAndWithinTheCaps) {
    struct Case {
        int width, height, want;
    };
    const Case cases[] = {
        {300, 20, 2},     {300, 100, 2},   {300, 101, 2},    {800, 300, 2},   {800, 301, 1},
        {1920, 1080, 1},  {2500, 60, 2},   {3000, 60, 2},    {3001, 60, 1},   {6000, 60, 1},
        {5000, 250, 1},   {1, 1, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(upscale_factor(c.width, c.height), c.want) << c.width << "x" << c.height;
        const int f = upscale_factor(c.width, c.height);
        EXPECT_LE(static_cast<std::int64_t>(c.width) * f, largest_scaled_side);
    }
}

TEST(BackgroundLevel, IsTheMostCommonValueOnTheEdgeWhateverTheInsideHolds) {
    GrayImage image = filled(10, 6, 30);
    for (int y = 1; y < 5; ++y) {
        for (int x = 1; x < 9; ++x) set(image, x, y, 220);  // more inside than on the edge
    }
    set(image, 0, 0, 220);
    EXPECT_EQ(background_level(image), 30);
    EXPECT_EQ(background_level(GrayImage{}), 255);
}

TEST(PrepareScreenText, LightTextOnDarkBecomesDarkOnLightAndTheMarginTakesTheBackground) {
    GrayImage dark = filled(4, 4, 20);
    set(dark, 1, 1, 230);
    const GrayImage out = prepare_screen_text(dark, {.invert = true, .scale = false, .margin = true});
    ASSERT_EQ(out.width, 4 + 2 * text_margin);
    ASSERT_EQ(out.height, 4 + 2 * text_margin);
    EXPECT_EQ(out.at(0, 0), 235);                                // margin: inverted background
    EXPECT_EQ(out.at(text_margin, text_margin), 235);            // background inside
    EXPECT_EQ(out.at(text_margin + 1, text_margin + 1), 25);     // the letter, now dark

    GrayImage light = filled(4, 4, 240);
    set(light, 1, 1, 10);
    const GrayImage kept = prepare_screen_text(light, {.invert = true, .scale = false, .margin = true});
    EXPECT_EQ(kept.at(0, 0), 240);
    EXPECT_EQ(kept.at(text_margin + 1, text_margin + 1), 10);

    const GrayImage not_inverted = prepare_screen_text(dark, {.invert = false, .scale = false, .margin = false});
    EXPECT_EQ(not_inverted.pixels, dark.pixels);
}

TEST(PrepareScreenText, ScalesByTheFactorKeepingFlatAreasAndBlendingEdges) {
    // One dark column on a light background, 6 pixels high: factor 2.
    GrayImage image = filled(3, 6, 250);
    for (int y = 0; y < 6; ++y) set(image, 1, y, 10);
    const GrayImage out = prepare_screen_text(image, {.invert = true, .scale = true, .margin = false});
    ASSERT_EQ(out.width, 6);
    ASSERT_EQ(out.height, 12);
    for (int y = 0; y < out.height; ++y) {
        EXPECT_EQ(out.at(0, y), 250);  // the edge columns' outer halves lie on the source pixels
        EXPECT_EQ(out.at(5, y), 250);
        // The dark column's two target columns, a quarter pixel either side of
        // its centre: three parts dark, one part light. Outside them one part
        // dark, three parts light.
        EXPECT_EQ(out.at(2, y), 70);
        EXPECT_EQ(out.at(3, y), 70);
        EXPECT_EQ(out.at(1, y), 190);
        EXPECT_EQ(out.at(4, y), 190);
    }
}

TEST(DownscaleDivisor, OneUpToTheReadLimitsMarginIncludedThenTheSmallestThatFits) {
    struct Case {
        int width, height, margin, want;
    };
    const Case cases[] = {
        {3840, 2160, text_margin, 1},   // a whole 4K screen is read as it is
        {15976, 10, text_margin, 1},    // 16000 with the margin
        {15977, 10, text_margin, 2},    // one more: the margin would pass the side
        {32750, 40, text_margin, 3},    // the margin of a 32,750 pixel side
        {32767, 1, 0, 3},
        {3000, 3000, 0, 1},             // exactly the area
        {3001, 3000, 0, 2},
        {32768, 32768, text_margin, 12},
        {1, 1, text_margin, 1},
    };
    for (const Case& c : cases) {
        const int divisor = downscale_divisor(c.width, c.height, c.margin);
        EXPECT_EQ(divisor, c.want) << c.width << "x" << c.height << " + " << c.margin;
        const std::int64_t w = (c.width + divisor - 1) / divisor + 2 * c.margin;
        const std::int64_t h = (c.height + divisor - 1) / divisor + 2 * c.margin;
        EXPECT_LE(w, largest_read_side);
        EXPECT_LE(h, largest_read_side);
        EXPECT_LE(w * h, largest_read_area);
    }
}

TEST(PrepareScreenText, AnImageTooLargeForTheReaderIsScaledDownBlockByBlockAndKeepsItsMargin) {
    // 32,750 by 8: divided by 3, so that 10,917 columns and the margins fit.
    GrayImage image = filled(32750, 8, 250);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8190; ++x) set(image, x, y, 60);  // target columns 0 to 2729
    }
    set(image, 15000, 0, 0);                                 // one dark pixel of nine: target (5000, 0)
    for (int x = 18000; x < 18003; ++x) {
        set(image, x, 6, 100);                               // the last target row holds two source rows
        set(image, x, 7, 100);
    }
    for (int y = 0; y < 3; ++y) {
        set(image, 32748, y, 30);                            // the last target column holds two source columns
        set(image, 32749, y, 30);
    }
    const GrayImage out = prepare_screen_text(image);
    ASSERT_EQ(out.width, 10917 + 2 * text_margin);
    ASSERT_EQ(out.height, 3 + 2 * text_margin);
    auto inside = [&](int x, int y) { return out.at(text_margin + x, text_margin + y); };
    EXPECT_EQ(out.at(0, 0), 250);
    EXPECT_EQ(out.at(out.width - 1, out.height - 1), 250);
    EXPECT_EQ(inside(0, 0), 60);
    EXPECT_EQ(inside(2729, 2), 60);
    EXPECT_EQ(inside(2730, 0), 250);
    EXPECT_EQ(inside(5000, 0), 222);  // (0 + 8 * 250) / 9, rounded
    EXPECT_EQ(inside(6000, 2), 100);
    EXPECT_EQ(inside(10916, 0), 30);
}

TEST(PrepareScreenText, AnEmptyImageStaysEmpty) {
    const GrayImage out = prepare_screen_text(GrayImage{});
    EXPECT_EQ(out.width, 0);
    EXPECT_TRUE(out.pixels.empty());
}

}  // namespace
}  // namespace vorbel
