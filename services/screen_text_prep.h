// Makes a selection of screen text look like what the recognizer reads best:
// dark letters on a light page, letters tall enough, some room around them.
// Screen text is small (11 to 16 pixels) and often light on dark; read as it
// is, its small letters are misread far more often than the same text scaled
// up.
#pragma once

#include <cstdint>

#include "services/gray_image.h"

namespace vorbel {

// Which steps prepare_screen_text takes; all of them normally. Benchmarks
// and tests switch single steps off to measure what each one buys.
struct ScreenTextSteps {
    bool invert = true;  // light text on a dark background becomes dark on light
    bool scale = true;   // small images are scaled up
    bool margin = true;  // a border of background colour around the text
};

// The largest scaled image: beyond it scaling costs more time than it buys.
inline constexpr int largest_scaled_side = 6000;
inline constexpr std::int64_t largest_scaled_area = 12'000'000;
// Margin added on every side, in pixels of the prepared image.
inline constexpr int text_margin = 12;

// 3 for images up to 100 pixels high (a few lines of text), 2 up to 300, 1
// above; lowered until the scaled image keeps within the limits above.
int upscale_factor(int width, int height);

// The most common grey value along the image's outer edge: the background
// of a selection that was drawn around text. 255 for an empty image.
std::uint8_t background_level(const GrayImage& image);

// The image inverted when its background is dark, then scaled up by
// upscale_factor with bilinear interpolation, then framed by text_margin
// pixels of the background colour.
GrayImage prepare_screen_text(const GrayImage& image, ScreenTextSteps steps = {});

}  // namespace vorbel
