#include "services/png_file.h"

#include <zlib.h>

#include <string_view>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#include "text/cpu_features.h"
#endif

namespace vorbel {

namespace {

constexpr std::string_view signature = "\x89PNG\r\n\x1A\n";
constexpr std::uint8_t filter_none = 0;
constexpr std::uint8_t filter_up = 2;

void put_u32_big_endian(char* out, std::uint32_t value) {
    out[0] = static_cast<char>(value >> 24);
    out[1] = static_cast<char>(value >> 16);
    out[2] = static_cast<char>(value >> 8);
    out[3] = static_cast<char>(value);
}

// Writes the length before and the CRC after a chunk whose type starts at
// `type_at` and whose data ends the file so far.
void close_chunk(Bytes& file, std::size_t type_at) {
    const std::size_t data_size = file.size() - type_at - 4;
    put_u32_big_endian(file.data() + type_at - 4, static_cast<std::uint32_t>(data_size));
    const auto crc = crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(file.data() + type_at),
                           static_cast<uInt>(data_size + 4));
    char tail[4];
    put_u32_big_endian(tail, static_cast<std::uint32_t>(crc));
    file.append(tail, 4);
}

void open_chunk(Bytes& file, std::string_view type, std::size_t& type_at) {
    file.append(4, '\0');  // the length, once known
    type_at = file.size();
    file.append(type);
}

#if defined(__x86_64__) || defined(__i386__)
// Five pixels a step: blue and red change places within each. Each step
// reads and writes 16 bytes, so it stops six pixels before the end of the
// row; returns the pixels done.
__attribute__((target("ssse3"))) int swap_blue_red_ssse3(const std::uint8_t* row, int width, std::uint8_t* rgb) {
    const __m128i order = _mm_setr_epi8(2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 14, 13, 12, 15);
    int x = 0;
    for (; x + 6 <= width; x += 5) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x * 3));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(rgb + x * 3), _mm_shuffle_epi8(pixels, order));
    }
    return x;
}
#endif

void swap_blue_red(const std::uint8_t* row, int width, std::uint8_t* rgb) {
    int x = 0;
#if defined(__x86_64__) || defined(__i386__)
    if (has_ssse3()) x = swap_blue_red_ssse3(row, width, rgb);
#endif
    for (; x < width; ++x) {
        rgb[x * 3] = row[x * 3 + 2];
        rgb[x * 3 + 1] = row[x * 3 + 1];
        rgb[x * 3 + 2] = row[x * 3];
    }
}

// One row as PNG stores it: the filter type, then red, green, blue per
// pixel, each byte less the byte above it when filtered.
void filter_row(const std::uint8_t* row, const std::uint8_t* above, int width, std::uint8_t* out) {
    out[0] = above ? filter_up : filter_none;
    std::uint8_t* rgb = out + 1;
    if (!above) {
        swap_blue_red(row, width, rgb);
        return;
    }
    for (int x = 0; x < width; ++x, row += 3, above += 3, rgb += 3) {
        rgb[0] = static_cast<std::uint8_t>(row[2] - above[2]);
        rgb[1] = static_cast<std::uint8_t>(row[1] - above[1]);
        rgb[2] = static_cast<std::uint8_t>(row[0] - above[0]);
    }
}

// The deflate stream of all rows appended to `file`; false when zlib fails.
bool append_deflated_rows(const BgrRows& rows, PngEffort effort, Bytes& file) {
    z_stream stream{};
    const int level = effort == PngEffort::fast ? 1 : 9;
    if (deflateInit2(&stream, level, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;

    const std::size_t row_size = 1 + static_cast<std::size_t>(rows.width) * 3;
    // Room for what screen pictures usually come to at the fast level; it
    // grows when a picture needs more.
    std::size_t written = file.size();
    file.resize(written + row_size * rows.height / 8 + 1024);
    std::vector<std::uint8_t> filtered(row_size);
    bool ok = true;
    for (int y = 0; y < rows.height && ok; ++y) {
        const std::uint8_t* row = rows.top + y * rows.stride;
        const std::uint8_t* above = effort == PngEffort::smaller && y > 0 ? row - rows.stride : nullptr;
        filter_row(row, above, rows.width, filtered.data());
        stream.next_in = filtered.data();
        stream.avail_in = static_cast<uInt>(row_size);
        const int flush = y + 1 == rows.height ? Z_FINISH : Z_NO_FLUSH;
        while (true) {
            if (written == file.size()) file.resize(file.size() * 2);
            stream.next_out = reinterpret_cast<Bytef*>(file.data() + written);
            stream.avail_out = static_cast<uInt>(file.size() - written);
            const int result = deflate(&stream, flush);
            written = file.size() - stream.avail_out;
            if (result == Z_STREAM_END) break;
            if (result != Z_OK && result != Z_BUF_ERROR) {
                ok = false;
                break;
            }
            // Done with this row once zlib took it all and had room to spare.
            if (flush == Z_NO_FLUSH && stream.avail_in == 0 && stream.avail_out != 0) break;
        }
    }
    deflateEnd(&stream);
    file.resize(written);
    return ok;
}

}  // namespace

Bytes encode_png(const BgrRows& rows, PngEffort effort) {
    if (!rows.top || rows.width <= 0 || rows.height <= 0) return {};
    Bytes file(signature);
    std::size_t type_at = 0;

    open_chunk(file, "IHDR", type_at);
    char header[13] = {};
    put_u32_big_endian(header, static_cast<std::uint32_t>(rows.width));
    put_u32_big_endian(header + 4, static_cast<std::uint32_t>(rows.height));
    header[8] = 8;  // bits per sample
    header[9] = 2;  // colour type: RGB; compression, filter method and interlace stay 0
    file.append(header, sizeof header);
    close_chunk(file, type_at);

    open_chunk(file, "IDAT", type_at);
    if (!append_deflated_rows(rows, effort, file)) return {};
    close_chunk(file, type_at);

    open_chunk(file, "IEND", type_at);
    close_chunk(file, type_at);
    return file;
}

}  // namespace vorbel
