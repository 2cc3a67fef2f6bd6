// The image sent to the recognition service, kept within its limits: the
// Base64 text of the file, percent-encoded, at most 4 MB, and each side
// from 15 to 4,096 pixels.
//
// The BMP of the selection is sent as it is when it fits. A selection
// narrower or lower than 15 pixels is first padded with its border colour;
// one with a side over 4,096 pixels is scaled down. A BMP that is then still
// too large goes as a PNG of the same pixels, made fast and, only when that
// is too large, made smaller; only a PNG that is still too large is scaled
// down further.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "services/png_file.h"
#include "text/text_types.h"

namespace vorbel {

inline constexpr std::size_t upload_encoded_limit = 4u * 1024u * 1024u;
inline constexpr int upload_min_side = 15;
inline constexpr int upload_max_side = 4096;

// Pixels with three bytes each (blue, green, red), top row first, rows not
// padded.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bgr;
};

// A PNG file of the rows; empty when it cannot be made.
using PngEncoder = std::function<Bytes(const BgrRows&, PngEffort)>;

// The length of "image=" and the percent-encoded Base64 text of `n` bytes,
// less the "image=": 3 characters per Base64 character.
std::size_t encoded_upload_size(std::size_t n);

// What goes to the service instead of the BMP file image `bmp` (as the crop
// makes it); nothing when the BMP itself goes, as it does when it is within
// the limits, and also when it is not a readable BMP (an empty image too).
// Without `png` a BMP that is too large goes padded or scaled as BMP. A
// 24-bit BMP within the sides is encoded from its own rows, not copied.
std::optional<Bytes> upload_replacement(const Bytes& bmp, const PngEncoder& png);

// The rows of `image` as the PNG encoder reads them.
BgrRows rows_of(const RgbImage& image);

// Reading and writing the pixels of a BMP file image (any kind the BMP
// module reads, written as 24 bits). Empty on a file it cannot read.
RgbImage bmp_pixels(const Bytes& bmp);
Bytes bmp_of(const RgbImage& image);

// `image` with each side at least `min_side`, the new pixels copying the
// nearest edge pixel.
RgbImage pad_to(const RgbImage& image, int min_side);

// `image` scaled to `width` x `height` (each at most the original), each new
// pixel the average of the pixels it covers.
RgbImage scale_down(const RgbImage& image, int width, int height);

}  // namespace vorbel
