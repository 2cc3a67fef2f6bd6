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
// The largest image the reader is handed, margin included; a larger
// selection is scaled down to fit. The recognition library counts pixels in
// 16-bit numbers (32,767 a side at most), and its time grows with the area:
// a full 4K screen (3840 by 2160) still fits unscaled.
inline constexpr int largest_read_side = 16000;
inline constexpr std::int64_t largest_read_area = 9'000'000;

// The highest image that is scaled up: a paragraph of screen text.
inline constexpr int largest_scaled_height = 300;

// 2 for images up to largest_scaled_height (a few lines or a paragraph of
// text), 1 above; lowered until the scaled image keeps within the limits
// above. Twice the size reads small screen text at least as well as three
// times on the fixtures, and the recognizer's time grows with the area.
int upscale_factor(int width, int height);

// 1 when an image of `width` by `height` pixels, framed by `margin` pixels
// on every side, keeps within largest_read_side and largest_read_area;
// otherwise the smallest whole number the image's sides are divided by
// (rounded up) to keep within them.
int downscale_divisor(int width, int height, int margin);

// The most common grey value along the image's outer edge: the background
// of a selection that was drawn around text. 255 for an empty image.
std::uint8_t background_level(const GrayImage& image);

// The image inverted when its background is dark, then scaled up by
// upscale_factor with bilinear interpolation, then framed by text_margin
// pixels of the background colour. Whatever the steps, an image too large
// for the reader is first scaled down by downscale_divisor, each pixel the
// mean of the block it stands for.
GrayImage prepare_screen_text(const GrayImage& image, ScreenTextSteps steps = {});

}  // namespace vorbel
