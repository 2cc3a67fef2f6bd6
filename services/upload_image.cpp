/*
 * Fits a crop's BMP to the recognition service's limits. upload_replacement reads the BMP layout,
 * tries a PNG of the BMP's own stored rows, then decodes to an RgbImage, pads it, shrinks it and
 * tries BMP and PNG again, shrinking further by the measured overshoot. RgbImage (top row first,
 * unpadded) is the shared working form, and every size test goes through fits, which judges the
 * encoded length, not the file length.
 */
#include "services/upload_image.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "ui/bmp_file.h"

namespace vorbel {

namespace {

// A file of 1,048,575 bytes fits (4,194,300 characters); one of 1,048,576 does not (4,194,312).
bool fits(std::size_t file_size) { return encoded_upload_size(file_size) <= upload_encoded_limit; }

// The size of bmp_of(image), without making it.
std::size_t bmp_file_size(const RgbImage& image) {
    // Counts the headers plus padded 24-bit rows, as bmp_of lays them out, so the size test needs
    // no file; the width is widened first so a wide image cannot overflow.
    return bmp::headers_size + bmp::row_stride(static_cast<std::uint64_t>(image.width), 24) * image.height;
}

// 24 bits per pixel without compression: rows the PNG encoder reads as they are.
bool is_plain_24_bit(const bmp::Layout& layout) {
    return layout.bits_per_pixel == 24 && layout.compression == bmp::compression_none;
}

// Rows come top first whatever the file's order: bottom-up with height 3 and stride 12 starts at
// offset 24 with stride -12. They point into `bmp`, which must outlive them.
BgrRows stored_rows(const Bytes& bmp, const bmp::Layout& layout) {
    const auto* first = reinterpret_cast<const std::uint8_t*>(bmp.data()) + layout.pixel_offset;
    const auto stride = static_cast<std::ptrdiff_t>(layout.row_stride);
    if (!layout.bottom_up) return BgrRows{first, stride, layout.width, layout.height};
    return BgrRows{first + (layout.height - 1) * stride, -stride, layout.width, layout.height};
}

// The largest size with the image's proportions whose longer side is at most
// `max_side` and whose area is at most `factor` of the original's.
RgbImage shrink(const RgbImage& image, double factor, int max_side) {
    // Area goes with the square of the scale, so a factor of 0.25 gives 0.5; the side limit may
    // lower it further, so 8000 x 2000 with max_side 4096 becomes 4096 x 1024.
    double scale = std::sqrt(std::clamp(factor, 0.0, 1.0));
    scale = std::min(scale, static_cast<double>(max_side) / std::max(image.width, image.height));
    // A side is never taken below the service's smallest (when it had that much).
    const int width = std::clamp(static_cast<int>(image.width * scale), std::min(image.width, upload_min_side), image.width);
    const int height =
        std::clamp(static_cast<int>(image.height * scale), std::min(image.height, upload_min_side), image.height);
    return scale_down(image, width, height);
}

}  // namespace

// Four Base64 characters per started group of three bytes, three characters each: 10 bytes give 4
// groups and 48 characters.
std::size_t encoded_upload_size(std::size_t n) { return 3 * 4 * ((n + 2) / 3); }

RgbImage bmp_pixels(const Bytes& bmp) {
    RgbImage image;
    bmp::Layout layout;
    // Unreadable, compressed, or neither 24 nor 32 bits gives an image of width and height 0,
    // which callers test.
    if (!bmp::read_layout(bmp, layout)) return image;
    if (layout.bits_per_pixel != 24 && layout.bits_per_pixel != 32) return image;
    if (layout.compression != bmp::compression_none) return image;
    const std::size_t bytes_per_pixel = static_cast<std::size_t>(layout.bits_per_pixel / 8);
    image.width = layout.width;
    image.height = layout.height;
    image.bgr.resize(static_cast<std::size_t>(image.width) * image.height * 3);
    for (int y = 0; y < image.height; ++y) {
        // Bottom-up files store the top row last; for 32 bits the fourth byte of each pixel is
        // dropped.
        const int stored = layout.bottom_up ? image.height - 1 - y : y;
        const char* row = bmp.data() + layout.pixel_offset + static_cast<std::size_t>(stored) * layout.row_stride;
        std::uint8_t* out = image.bgr.data() + static_cast<std::size_t>(y) * image.width * 3;
        for (int x = 0; x < image.width; ++x) {
            const char* pixel = row + x * bytes_per_pixel;
            out[x * 3] = static_cast<std::uint8_t>(pixel[0]);
            out[x * 3 + 1] = static_cast<std::uint8_t>(pixel[1]);
            out[x * 3 + 2] = static_cast<std::uint8_t>(pixel[2]);
        }
    }
    return image;
}

Bytes bmp_of(const RgbImage& image) {
    const std::size_t stride = bmp::row_stride(static_cast<std::uint64_t>(image.width), 24);
    std::string rows(stride * image.height, '\0');
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* in = image.bgr.data() + static_cast<std::size_t>(y) * image.width * 3;
        // Written bottom-up, each row zero-padded to the 4-byte stride.
        char* out = rows.data() + static_cast<std::size_t>(image.height - 1 - y) * stride;
        std::copy(in, in + static_cast<std::size_t>(image.width) * 3, reinterpret_cast<std::uint8_t*>(out));
    }
    bmp::Headers headers;
    headers.width = image.width;
    headers.height = image.height;
    headers.bits = 24;
    headers.image_size = static_cast<std::uint32_t>(rows.size());
    return bmp::file_image(headers, rows);
}

RgbImage pad_to(const RgbImage& image, int min_side) {
    if (image.width <= 0 || image.height <= 0) return image;
    RgbImage padded;
    padded.width = std::max(image.width, min_side);
    padded.height = std::max(image.height, min_side);
    padded.bgr.resize(static_cast<std::size_t>(padded.width) * padded.height * 3);
    // The selection stays in the middle; the border pixels are repeated
    // outward, so the padding carries the colour the text stands on.
    const int left = (padded.width - image.width) / 2;
    // A 10 x 5 image with min_side 15 becomes 15 x 15, placed at left 2, top 5; clamped source
    // coordinates repeat the edge pixels outward.
    const int top = (padded.height - image.height) / 2;
    for (int y = 0; y < padded.height; ++y) {
        const int sy = std::clamp(y - top, 0, image.height - 1);
        for (int x = 0; x < padded.width; ++x) {
            const int sx = std::clamp(x - left, 0, image.width - 1);
            const std::uint8_t* in = image.bgr.data() + (static_cast<std::size_t>(sy) * image.width + sx) * 3;
            std::uint8_t* out = padded.bgr.data() + (static_cast<std::size_t>(y) * padded.width + x) * 3;
            std::copy(in, in + 3, out);
        }
    }
    return padded;
}

RgbImage scale_down(const RgbImage& image, int width, int height) {
    RgbImage scaled;
    scaled.width = std::clamp(width, 1, std::max(1, image.width));
    scaled.height = std::clamp(height, 1, std::max(1, image.height));
    scaled.bgr.resize(static_cast<std::size_t>(scaled.width) * scaled.height * 3);
    for (int y = 0; y < scaled.height; ++y) {
        // Each new row covers source rows [y0, y1), at least one: 5 rows to 2 gives [0, 2) and [2,
        // 5). Products are taken in long long against overflow.
        const int y0 = static_cast<int>(static_cast<long long>(y) * image.height / scaled.height);
        const int y1 = std::max(y0 + 1, static_cast<int>(static_cast<long long>(y + 1) * image.height / scaled.height));
        for (int x = 0; x < scaled.width; ++x) {
            const int x0 = static_cast<int>(static_cast<long long>(x) * image.width / scaled.width);
            const int x1 =
                std::max(x0 + 1, static_cast<int>(static_cast<long long>(x + 1) * image.width / scaled.width));
            unsigned long long sum[3] = {0, 0, 0};
            for (int sy = y0; sy < y1; ++sy) {
                const std::uint8_t* row = image.bgr.data() + static_cast<std::size_t>(sy) * image.width * 3;
                for (int sx = x0; sx < x1; ++sx) {
                    for (int c = 0; c < 3; ++c) sum[c] += row[sx * 3 + c];
                }
            }
            const unsigned long long count = static_cast<unsigned long long>(y1 - y0) * (x1 - x0);
            std::uint8_t* out = scaled.bgr.data() + (static_cast<std::size_t>(y) * scaled.width + x) * 3;
            // Adding half the count rounds the average to nearest.
            for (int c = 0; c < 3; ++c) out[c] = static_cast<std::uint8_t>((sum[c] + count / 2) / count);
        }
    }
    return scaled;
}

BgrRows rows_of(const RgbImage& image) {
    return BgrRows{image.bgr.data(), static_cast<std::ptrdiff_t>(image.width) * 3, image.width, image.height};
}

std::optional<Bytes> upload_replacement(const Bytes& bmp, const PngEncoder& png) {
    bmp::Layout layout;
    // nullopt sends the BMP unchanged: here when unreadable, below when it keeps every limit.
    if (!bmp::read_layout(bmp, layout)) return std::nullopt;
    const bool too_small = layout.width < upload_min_side || layout.height < upload_min_side;
    const bool too_wide = layout.width > upload_max_side || layout.height > upload_max_side;
    if (!too_small && !too_wide && fits(bmp.size())) return std::nullopt;

    PngEffort effort = PngEffort::fast;
    // If the encoder gives nothing, the loop stops and the pixel path runs; a PNG that never fits
    // leaves that path at the smaller effort.
    if (!too_small && !too_wide && png && is_plain_24_bit(layout)) {
        // The full-screen selection: a PNG of the BMP's own rows, without
        // the pixels being copied first.
        for (const PngEffort tried : {PngEffort::fast, PngEffort::smaller}) {
            Bytes encoded = png(stored_rows(bmp, layout), tried);
            if (encoded.empty()) break;
            if (fits(encoded.size())) return encoded;
            effort = PngEffort::smaller;
        }
    }

    RgbImage image = bmp_pixels(bmp);
    // A BMP that cannot be decoded also goes unchanged.
    if (image.width <= 0 || image.height <= 0) return std::nullopt;
    if (too_small) image = pad_to(image, upload_min_side);
    if (too_wide) image = shrink(image, 1.0, upload_max_side);

    // A fitting 24-bit BMP goes as BMP, as does any picture without an encoder.
    if (fits(bmp_file_size(image)) || !png) return bmp_of(image);

    // Each round scales the area by what the PNG must lose, with a tenth to
    // spare, so a few rounds at most are needed. A picture the fast PNG did
    // not fit is made with the smaller effort from then on.
    for (int round = 0; round < 8; ++round) {
        Bytes encoded = png(rows_of(image), effort);
        if (encoded.empty()) return bmp_of(image);
        if (fits(encoded.size())) return encoded;
        if (effort == PngEffort::fast) {
            effort = PngEffort::smaller;
            continue;
        }
        // A PNG of 2,000,000 bytes encodes to 8,000,004 characters: factor about 0.472, scale
        // about 0.687, so 4000 x 3000 becomes about 2747 x 2060.
        const double factor = 0.9 * static_cast<double>(upload_encoded_limit) / encoded_upload_size(encoded.size());
        const RgbImage smaller = shrink(image, factor, upload_max_side);
        // When shrink can no longer reduce either side, this PNG goes as it is.
        if (smaller.width == image.width && smaller.height == image.height) return encoded;
        image = smaller;
    }
    // After eight rounds the last encoding goes untested.
    return png(rows_of(image), effort);
}

}  // namespace vorbel
