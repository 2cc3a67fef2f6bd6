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

TEST(UpscaleFactor, ThreeForAFewLinesTwoForAParagraphOneForAPageAndWithinTheCaps) {
    struct Case {
        int width, height, want;
    };
    const Case cases[] = {
        {300, 20, 3},     {300, 100, 3},   {300, 101, 2},    {800, 300, 2},   {800, 301, 1},
        {1920, 1080, 1},  {2500, 60, 2},   {6000, 60, 1},    {2100, 90, 2},   {5000, 250, 1},
        {2000, 100, 3},   {1, 1, 3},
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
    // One dark column on a light background, 6 pixels high: factor 3.
    GrayImage image = filled(3, 6, 250);
    for (int y = 0; y < 6; ++y) set(image, 1, y, 10);
    const GrayImage out = prepare_screen_text(image, {.invert = true, .scale = true, .margin = false});
    ASSERT_EQ(out.width, 9);
    ASSERT_EQ(out.height, 18);
    for (int y = 0; y < out.height; ++y) {
        EXPECT_EQ(out.at(0, y), 250);  // the edge column's outer third lies on the source pixel
        EXPECT_EQ(out.at(4, y), 10);   // the centre of the dark column
        EXPECT_EQ(out.at(8, y), 250);
        // Between them the values blend, from light to dark, symmetric.
        EXPECT_GT(out.at(2, y), out.at(3, y));
        EXPECT_GT(out.at(3, y), out.at(4, y));
        EXPECT_NEAR(out.at(3, y), out.at(5, y), 1);
        EXPECT_NEAR(out.at(2, y), out.at(6, y), 1);
    }
}

TEST(PrepareScreenText, AnEmptyImageStaysEmpty) {
    const GrayImage out = prepare_screen_text(GrayImage{});
    EXPECT_EQ(out.width, 0);
    EXPECT_TRUE(out.pixels.empty());
}

}  // namespace
}  // namespace vorbel
