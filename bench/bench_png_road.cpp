// The full-screen request as the program really sends it: a 1920x1080
// screen full of text, cropped from the canvas's 32-bit pixels, too large
// as a BMP, so made into a PNG, Base64 and percent-encoded and moved into
// the request. Read against zlib's compress2 at level 1 of the same pixel
// rows, and libpng with its default settings (how the PNG was made before).
#include <benchmark/benchmark.h>
#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "capture/capture_window.h"
#include "capture/crop_bitmap.h"
#include "capture/kept_buffer.h"
#include "net/web_request.h"
#include "services/ocr_client.h"
#include "services/upload_image.h"
#include "tests/support/screen_page.h"
#include "ui/bmp_file.h"
#include "ui/bmp_pixels.h"

namespace {

constexpr int width = vorbel::test::screen_page_width;
constexpr int height = vorbel::test::screen_page_height;
// Passed unchanged to build_request in both PNG benchmarks, so the two roads build their request
// from the same address.
constexpr const char* recognition_url = "https://aip.example.com/rest/2.0/ocr/v1/general_basic?access_token=24.x";

// Built once on first use from the screen-text fixtures; BM_png_road treats an empty result as
// missing fixtures.
const std::string& page() {
    static const std::string bmp = vorbel::test::screen_page_bmp(VORBEL_SOURCE_DIR "/tests/data/screen_text");
    return bmp;
}

// The canvas keeps the screenshot as 32-bit pixels.
const std::string& page_pixels() {
    // Converts the 24-bit BMP once into 4 bytes per pixel, width × height × 4 bytes, which are the
    // pixels the crop reads from.
    static const std::string pixels = [] {
        std::string p(std::size_t{width} * height * 4, '\0');
        vorbel::bmp24_to_pixels(page(), reinterpret_cast<unsigned char*>(p.data()));
        return p;
    }();
    return pixels;
}

// Skips the BMP headers, so compress2 gets only the pixel rows, the same bytes the PNG encodes.
std::string_view pixel_rows() { return std::string_view(page()).substr(vorbel::bmp::headers_size); }

void BM_compress2_level1(benchmark::State& state) {
    const std::string_view rows = pixel_rows();
    // compressBound gives the largest output compress2 can produce, so the buffer always has room.
    std::vector<Bytef> out(compressBound(static_cast<uLong>(rows.size())));
    for (auto _ : state) {
        // Reset on every iteration because compress2 overwrites it with the compressed length.
        uLongf size = static_cast<uLongf>(out.size());
        compress2(out.data(), &size, reinterpret_cast<const Bytef*>(rows.data()), static_cast<uLong>(rows.size()), 1);
        benchmark::DoNotOptimize(out.data());
        // Keeps the size from the last iteration; the input never changes, so every iteration
        // gives the same size.
        state.counters["bytes_out"] = static_cast<double>(size);
    }
}
BENCHMARK(BM_compress2_level1)->Unit(benchmark::kMillisecond);

void BM_png_road(benchmark::State& state) {
    // Skips instead of cropping an empty picture when the fixtures cannot be read.
    if (page().empty()) {
        state.SkipWithError("the screen-text fixtures are missing");
        return;
    }
    vorbel::CanvasPictureView picture;
    // Both views point into the static strings, so they stay valid for the whole loop.
    picture.headers = std::string_view(page()).substr(0, vorbel::bmp::headers_size);
    picture.pixels = {reinterpret_cast<const unsigned char*>(page_pixels().data()), width, height};
    vorbel::KeptBuffer crop_memory(vorbel::CaptureState::largest_kept_crop);  // as the program keeps it
    for (auto _ : state) {
        const std::shared_ptr<const vorbel::Bytes> image =
            crop_memory.share(vorbel::crop_picture(picture, 0, 0, width, height, crop_memory.take()));
        const std::optional<vorbel::Bytes> png = vorbel::upload_replacement(*image, vorbel::encode_png);
        // A PNG file begins with a byte and then "PNG", so bytes 1 to 3 show whether the full
        // screen was replaced by a PNG; an empty result counts as a failure too.
        if (!png || png->compare(1, 3, "PNG") != 0) {
            state.SkipWithError("the full screen did not go as a PNG");
            return;
        }
        vorbel::HttpRequest request =
            vorbel::build_request(recognition_url, vorbel::method_post, vorbel::recognition_body(*png));
        // Uses the body so the request is not optimized away.
        benchmark::DoNotOptimize(request.body.data());
        state.counters["png_bytes"] = static_cast<double>(png->size());
    }
}
BENCHMARK(BM_png_road)->Unit(benchmark::kMillisecond);

// libpng's write callback: the I/O pointer is the std::string given to png_set_write_fn, and each
// chunk is appended to it.
void append_to(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}
// The output stays in memory, so there is nothing to flush.
void no_flush(png_structp) {}

// libpng with its default zlib level and adaptive row filters.
std::string libpng_default(std::string_view bmp) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng jumps back here on an error; the structs are freed and an empty string is returned.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, append_to, no_flush);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // BMP stores each pixel as blue, green, red, so libpng is told to swap the bytes into RGB
    // order.
    png_set_bgr(png);
    // 1920 × 3 = 5760 is a multiple of 4, so the BMP rows carry no padding and this is the row
    // stride.
    const std::size_t stride = std::size_t{width} * 3;
    for (int y = 0; y < height; ++y) {
        // BMP rows run bottom-up, so PNG row 0 comes from BMP row 1079, at headers_size + 1079 ×
        // 5760.
        png_write_row(png, reinterpret_cast<png_const_bytep>(bmp.data() + vorbel::bmp::headers_size +
                                                            (height - 1 - y) * stride));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// The same road with the PNG made as before.
void BM_png_road_libpng_default(benchmark::State& state) {
    vorbel::CanvasPictureView picture;
    picture.headers = std::string_view(page()).substr(0, vorbel::bmp::headers_size);
    picture.pixels = {reinterpret_cast<const unsigned char*>(page_pixels().data()), width, height};
    for (auto _ : state) {
        // Unlike BM_png_road, this crops into a new string on every iteration, with no kept
        // memory.
        const std::string image = vorbel::crop_picture(picture, 0, 0, width, height);
        const std::string png = libpng_default(image);
        vorbel::HttpRequest request =
            vorbel::build_request(recognition_url, vorbel::method_post, vorbel::recognition_body(png));
        benchmark::DoNotOptimize(request.body.data());
        state.counters["png_bytes"] = static_cast<double>(png.size());
    }
}
BENCHMARK(BM_png_road_libpng_default)->Unit(benchmark::kMillisecond);

}  // namespace
