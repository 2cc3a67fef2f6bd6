/*
 * Turns a grey selection of screen text into what the recognizer gets. prepare_screen_text does
 * the steps in a fixed order: it reads the background from the original edge, shrinks an oversized
 * image by downscale_divisor, and inverts the image when that background is dark. It then scales
 * the image up by upscale_factor and frames it. The background value is flipped along with the
 * pixels, so the frame matches the inverted page.
 */
#include "services/screen_text_prep.h"

#include <algorithm>
#include <array>

namespace vorbel {

namespace {

// A background below this counts as dark: 127 is inverted, 128 is not.
constexpr std::uint8_t darkest_light_background = 128;

GrayImage inverted(GrayImage image) {
    for (std::uint8_t& value : image.pixels) value = static_cast<std::uint8_t>(255 - value);
    return image;
}

// Bilinear interpolation between the four source pixels around each target
// pixel's centre, in 8-bit fixed point.
GrayImage scaled(const GrayImage& image, int factor) {
    if (factor <= 1) return image;
    GrayImage out;
    out.width = image.width * factor;
    out.height = image.height * factor;
    out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);

    // Per target column: the left source column and the right one's weight.
    std::vector<int> left(out.width);
    std::vector<int> weight(out.width);
    auto source_position = [factor](int target, int size, int& low, int& fraction) {
        // Maps the target pixel's centre back to source coordinates in 1/256 pixel. With factor 2,
        // targets 0 to 3 give -64 (clamped to 0), 64, 192 and 320: source 0, 0¼, 0¾ and 1¼.
        const int scaled = ((2 * target + 1) * 256) / (2 * factor) - 128;  // centre, in 1/256 pixel
        // Clamping pins edge targets to the first or last source pixel with weight 0, so low never
        // passes size - 1.
        const int clamped = std::clamp(scaled, 0, (size - 1) * 256);
        low = clamped / 256;
        fraction = clamped % 256;
    };
    for (int x = 0; x < out.width; ++x) source_position(x, image.width, left[x], weight[x]);

    for (int y = 0; y < out.height; ++y) {
        int top = 0;
        int down = 0;
        source_position(y, image.height, top, down);
        const int bottom = std::min(top + 1, image.height - 1);
        const std::uint8_t* upper = image.pixels.data() + static_cast<std::size_t>(top) * image.width;
        const std::uint8_t* lower = image.pixels.data() + static_cast<std::size_t>(bottom) * image.width;
        std::uint8_t* row = out.pixels.data() + static_cast<std::size_t>(y) * out.width;
        for (int x = 0; x < out.width; ++x) {
            const int l = left[x];
            const int r = std::min(l + 1, image.width - 1);
            const int across = weight[x];
            const int up = upper[l] * (256 - across) + upper[r] * across;
            const int low = lower[l] * (256 - across) + lower[r] * across;
            // The two weights each total 256, so the sum carries 16 fraction bits; adding 32768
            // rounds to nearest before the shift, keeping the result within 0..255.
            row[x] = static_cast<std::uint8_t>((up * (256 - down) + low * down + 32768) >> 16);
        }
    }
    return out;
}

// Each target pixel the rounded mean of the (up to) divisor by divisor
// block of source pixels it stands for.
GrayImage shrunk(const GrayImage& image, int divisor) {
    if (divisor <= 1) return image;
    GrayImage out;
    // Sizes round up, so a partial block at the right or bottom still gets a pixel: 10 pixels with
    // divisor 3 give 4.
    out.width = (image.width + divisor - 1) / divisor;
    out.height = (image.height + divisor - 1) / divisor;
    out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);
    std::vector<std::uint32_t> sums(out.width);
    for (int top = 0, y = 0; y < out.height; ++y, top += divisor) {
        const int rows = std::min(divisor, image.height - top);
        std::fill(sums.begin(), sums.end(), 0);
        for (int row = top; row < top + rows; ++row) {
            const std::uint8_t* source = image.pixels.data() + static_cast<std::size_t>(row) * image.width;
            for (int x = 0; x < image.width; ++x) sums[x / divisor] += source[x];
        }
        std::uint8_t* target = out.pixels.data() + static_cast<std::size_t>(y) * out.width;
        for (int x = 0; x < out.width; ++x) {
            // Divides by the pixels actually summed, so an edge block is a true mean: width 10
            // with divisor 3 leaves 1 column in the last block.
            const std::uint32_t count = static_cast<std::uint32_t>(rows) * std::min(divisor, image.width - x * divisor);
            target[x] = static_cast<std::uint8_t>((sums[x] + count / 2) / count);
        }
    }
    return out;
}

GrayImage framed(const GrayImage& image, int margin, std::uint8_t background) {
    GrayImage out;
    out.width = image.width + 2 * margin;
    out.height = image.height + 2 * margin;
    out.pixels.assign(static_cast<std::size_t>(out.width) * out.height, background);
    for (int y = 0; y < image.height; ++y) {
        std::copy_n(image.pixels.data() + static_cast<std::size_t>(y) * image.width, image.width,
                    out.pixels.data() + static_cast<std::size_t>(y + margin) * out.width + margin);
    }
    return out;
}

}  // namespace

int upscale_factor(int width, int height) {
    int factor = height <= largest_scaled_height ? 2 : 1;
    // 64-bit products keep large sizes from overflowing. For 4000 by 200, doubling gives 8000
    // wide, over 6000, so the factor drops to 1.
    while (factor > 1 && (static_cast<std::int64_t>(width) * factor > largest_scaled_side ||
                          static_cast<std::int64_t>(height) * factor > largest_scaled_side ||
                          std::int64_t{width} * height * factor * factor > largest_scaled_area)) {
        --factor;
    }
    return factor;
}

// A 3840 by 2160 screen with margin 12 becomes 3864 by 2184, which is 8,438,976 pixels, within
// 9,000,000, so the divisor is 1. The search stops at max(width, height), where the image is
// already one pixel, even if the margins alone still do not fit.
int downscale_divisor(int width, int height, int margin) {
    auto fits = [&](int divisor) {
        const std::int64_t w = (std::int64_t{width} + divisor - 1) / divisor + 2 * margin;
        const std::int64_t h = (std::int64_t{height} + divisor - 1) / divisor + 2 * margin;
        return w <= largest_read_side && h <= largest_read_side && w * h <= largest_read_area;
    };
    // Whole images of up to 2^31 pixels a side need a divisor of a few
    // hundred thousand at most; a margin alone too large stops the search.
    int divisor = 1;
    while (!fits(divisor) && divisor < std::max(width, height)) ++divisor;
    return divisor;
}

std::uint8_t background_level(const GrayImage& image) {
    if (image.width <= 0 || image.height <= 0) return 255;
    std::array<int, 256> count{};
    // Top and bottom rows, then left and right columns, so each corner is counted twice.
    for (int x = 0; x < image.width; ++x) {
        ++count[image.at(x, 0)];
        ++count[image.at(x, image.height - 1)];
    }
    for (int y = 0; y < image.height; ++y) {
        ++count[image.at(0, y)];
        ++count[image.at(image.width - 1, y)];
    }
    // max_element returns the first of equal counts, so a tie goes to the darker value.
    return static_cast<std::uint8_t>(std::max_element(count.begin(), count.end()) - count.begin());
}

GrayImage prepare_screen_text(const GrayImage& image, ScreenTextSteps steps) {
    if (image.width <= 0 || image.height <= 0) return image;
    std::uint8_t background = background_level(image);
    // The margin counts toward the size limit only when it will be added.
    GrayImage out = shrunk(image, downscale_divisor(image.width, image.height, steps.margin ? text_margin : 0));
    if (steps.invert && background < darkest_light_background) {
        out = inverted(std::move(out));
        background = static_cast<std::uint8_t>(255 - background);
    }
    if (steps.scale) out = scaled(out, upscale_factor(out.width, out.height));
    if (steps.margin) out = framed(out, text_margin, background);
    return out;
}

}  // namespace vorbel
