#include "capture/crop_bitmap.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "text/cpu_features.h"
#include "ui/bmp_file.h"

namespace vorbel {
namespace {

struct PixelFormat {
    unsigned bits;
    std::uint64_t bytes_per_pixel;
    std::uint64_t pixel_offset;
    std::uint64_t colour_table;
};

std::optional<PixelFormat> pixel_format(int bits) {
    switch (bits) {
    case 32: return PixelFormat{32, 4, 54, 0};
    case 24: return PixelFormat{24, 3, 54, 0};
    case 16: return PixelFormat{16, 2, 54, 0};
    case 8: return PixelFormat{8, 1, 54 + bmp::colour_table_size, bmp::colour_table_size};
    default: return std::nullopt;  // below 8 bits, and depths no valid file has
    }
}

constexpr std::uint64_t saturated = std::numeric_limits<std::uint64_t>::max();

// Headers may claim sizes whose products do not fit; such products only
// ever get compared with the source's length, so saturating is enough.
std::uint64_t multiply(std::uint64_t a, std::uint64_t b) {
    if (a != 0 && b > saturated / a) return saturated;
    return a * b;
}

std::uint64_t add(std::uint64_t a, std::uint64_t b) {
    return b > saturated - a ? saturated : a + b;
}

#if defined(__x86_64__) || defined(__i386__)
// Four pixels a step: sixteen bytes in, the twelve colour bytes out. Each
// store writes sixteen bytes, so a step runs only while the output still has
// room for them. Returns the pixels converted.
__attribute__((target("ssse3"))) std::size_t drop_unused_bytes_ssse3(const unsigned char* in, std::size_t count,
                                                                     unsigned char* out) {
    const __m128i pick = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    std::size_t done = 0;
    for (; (count - done) * 3 >= 16; done += 4, in += 16, out += 12) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(pixels, pick));
    }
    return done;
}

// Thirty-two pixels a step, eight a register: each half of a register
// shuffles its four pixels' colour bytes to its low twelve bytes, and a
// permutation of 32-bit lanes closes the gap between the halves, giving 24
// bytes out of 32. Each store writes 32 bytes, so a step runs only while the
// output has room for the last of them. Returns the pixels converted.
__attribute__((target("avx2"))) std::size_t drop_unused_bytes_avx2(const unsigned char* in, std::size_t count,
                                                                    unsigned char* out) {
    const __m256i pick = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1,
                                          0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    const __m256i close_gap = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 7, 7);
    std::size_t done = 0;
    for (; (count - done) * 3 >= 3 * 24 + 32; done += 32, in += 128, out += 96) {
        for (int k = 0; k < 4; ++k) {
            const __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 32 * k));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 24 * k),
                                _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(pixels, pick), close_gap));
        }
    }
    return done;
}
#endif

// The colour bytes of `count` 32-bit pixels, three a pixel, into exactly
// 3 x `count` bytes at `out`.
void drop_unused_bytes(const unsigned char* in, std::size_t count, unsigned char* out) {
    std::size_t done = 0;
#if defined(__x86_64__) || defined(__i386__)
    if (has_avx2()) {
        done = drop_unused_bytes_avx2(in, count, out);
    }
    if (has_ssse3()) {
        done += drop_unused_bytes_ssse3(in + done * 4, count - done, out + done * 3);
    }
#endif
    for (in += done * 4, out += done * 3; done < count; ++done, in += 4, out += 3) {
        out[0] = in[0];
        out[1] = in[1];
        out[2] = in[2];
    }
}

// Byte `offset` of stored row `stored_row` (bottom row 0) of the 24-bit file
// image the pixels stand for: a pixel's byte, row padding (zero), or past
// the row's end the next stored row, and zero past the last one.
unsigned char stored_byte(const PicturePixels& pixels, std::uint64_t stored_row, std::uint64_t offset) {
    const std::uint64_t stride = bmp::row_stride(static_cast<std::uint64_t>(pixels.width), 24);
    const std::uint64_t height = static_cast<std::uint64_t>(pixels.height);
    stored_row += offset / stride;
    offset %= stride;
    if (stored_row >= height || offset >= static_cast<std::uint64_t>(pixels.width) * 3) return 0;
    const std::uint64_t row = height - 1 - stored_row;
    return pixels.bgrx[(row * static_cast<std::uint64_t>(pixels.width) + offset / 3) * 4 + offset % 3];
}

// Empty, keeping the memory it was given.
Bytes refused(Bytes memory) {
    memory.clear();
    return memory;
}

Bytes crop_pixels(const PicturePixels& pixels, int x, int y, int w, int h, Bytes result) {
    if (x < 0 || y < 0 || w < 1 || h < 1) return refused(std::move(result));
    if (std::int64_t{x} + w > pixels.width || std::int64_t{y} + h > pixels.height) return refused(std::move(result));
    const std::uint64_t result_stride = bmp::row_stride(static_cast<std::uint64_t>(w), 24);
    const std::uint64_t result_size = bmp::headers_size + result_stride * static_cast<std::uint64_t>(h);
    if (result_size > std::numeric_limits<std::uint32_t>::max()) return refused(std::move(result));

    result.clear();
    result.reserve(static_cast<std::size_t>(result_size));
    result.resize(bmp::headers_size);
    bmp::Headers headers;
    headers.file_size = static_cast<std::uint32_t>(result_size);
    headers.pixel_offset = static_cast<std::uint32_t>(bmp::headers_size);
    headers.width = w;
    headers.height = h;
    headers.bits = 24;
    bmp::write_headers(result.data(), headers);

    // Each row is converted straight into the result, so each result byte
    // is written once besides the zero fill of a row that is in the cache.
    const std::size_t row_bytes = static_cast<std::size_t>(w) * 3;
    const std::uint64_t first_stored_row = static_cast<std::uint64_t>(pixels.height - y - h);
    for (int i = 0; i < h; ++i) {
        const std::size_t at = result.size();
        result.resize(at + static_cast<std::size_t>(result_stride));
        auto* out = reinterpret_cast<unsigned char*>(result.data() + at);
        const int picture_row = y + h - 1 - i;
        const unsigned char* from =
            pixels.bgrx + (static_cast<std::size_t>(picture_row) * pixels.width + static_cast<std::size_t>(x)) * 4;
        drop_unused_bytes(from, static_cast<std::size_t>(w), out);
        // What follows the rectangle in the file image: up to three bytes.
        for (std::uint64_t k = row_bytes; k < result_stride; ++k) {
            out[k] = stored_byte(pixels, first_stored_row + static_cast<std::uint64_t>(i),
                                 static_cast<std::uint64_t>(x) * 3 + k);
        }
    }
    return result;
}

Bytes crop_file(std::string_view source, int x, int y, int w, int h, Bytes result) {
    if (source.size() < bmp::headers_size) return refused(std::move(result));
    const std::int64_t width = bmp::read_i32(source, 18);
    const std::int64_t height = bmp::read_i32(source, 22);
    const int bits = bmp::read_i16(source, 28);
    if (bmp::read_u32(source, 30) != bmp::compression_none) return refused(std::move(result));
    const std::optional<PixelFormat> format = pixel_format(bits);
    if (!format) return refused(std::move(result));

    // 64-bit sums: x + w must not wrap for rectangles near INT_MAX.
    if (x < 0 || y < 0 || w < 1 || h < 1) return refused(std::move(result));
    if (std::int64_t{x} + w > width || std::int64_t{y} + h > height) return refused(std::move(result));

    const std::uint64_t source_stride = bmp::row_stride(static_cast<std::uint64_t>(width), format->bits);
    const std::uint64_t result_stride = bmp::row_stride(static_cast<std::uint64_t>(w), format->bits);
    const std::uint64_t pixel_size = multiply(result_stride, static_cast<std::uint64_t>(h));
    // A complete source holds at least as many pixel bytes as any rectangle
    // of it needs, so a larger result can only come from a lying header.
    if (pixel_size > source.size()) return refused(std::move(result));
    const std::uint64_t result_size = format->pixel_offset + pixel_size;
    if (result_size > std::numeric_limits<std::uint32_t>::max()) return refused(std::move(result));

    // One allocation of the final size. The rows are appended rather than
    // copied over a zero fill, so each pixel byte is written once; whatever
    // the source cannot supply is appended as zeros. The result always
    // reserves the whole colour table, so its pixel rows sit at the offset
    // its header names even when the source's table is cut short.
    result.clear();
    result.reserve(static_cast<std::size_t>(result_size));
    result.resize(static_cast<std::size_t>(format->pixel_offset), '\0');
    bmp::write_headers(result.data(), {static_cast<std::uint32_t>(result_size),
                                       static_cast<std::uint32_t>(format->pixel_offset),
                                       static_cast<std::int32_t>(w), static_cast<std::int32_t>(h),
                                       static_cast<std::uint16_t>(format->bits)});
    if (format->colour_table != 0) {
        const std::size_t available = source.size() - bmp::headers_size;
        const std::size_t table = std::min<std::size_t>(format->colour_table, available);
        std::memcpy(result.data() + bmp::headers_size, source.data() + bmp::headers_size, table);
    }

    // Stored row number of the rectangle's bottom row, counted from the bottom.
    const std::uint64_t first_row = static_cast<std::uint64_t>(height - y - h);
    const std::uint64_t column_offset = static_cast<std::uint64_t>(x) * format->bytes_per_pixel;
    for (std::uint64_t i = 0; i < static_cast<std::uint64_t>(h); ++i) {
        const std::uint64_t from = add(add(format->pixel_offset, multiply(first_row + i, source_stride)),
                                       column_offset);
        const std::uint64_t count = from < source.size() ? std::min<std::uint64_t>(result_stride, source.size() - from) : 0;
        if (count != 0) result.append(source.data() + from, static_cast<std::size_t>(count));
        if (count != result_stride) result.append(static_cast<std::size_t>(result_stride - count), '\0');
    }
    return result;
}

}  // namespace

Bytes crop_picture(const CanvasPictureView& picture, int x, int y, int w, int h, Bytes memory) {
    if (picture.kept_as_pixels()) return crop_pixels(picture.pixels, x, y, w, h, std::move(memory));
    return crop_file(picture.bmp, x, y, w, h, std::move(memory));
}

Bytes crop_bitmap(std::string_view source, int x, int y, int w, int h) { return crop_file(source, x, y, w, h, {}); }

}  // namespace vorbel
