// The whole road of a full-screen recognition request body: from the
// screenshot the canvas holds (as 32-bit pixels), through the crop and both
// encoders, to the request handed to the transport. Read against a memcpy of the body's size,
// into a buffer that exists and into a fresh one.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "capture/crop_bitmap.h"
#include "net/web_request.h"
#include "services/ocr_client.h"
#include "text/encoders.h"
#include "ui/bmp_file.h"
#include "ui/bmp_pixels.h"

namespace {

constexpr int screen_width = 1920;
constexpr int screen_height = 1080;
constexpr std::size_t image_size = 54 + 1920 * 3 * 1080;  // 6,220,854
constexpr std::size_t body_size = 6 + (image_size + 2) / 3 * 12;
constexpr const char* recognition_url = "https://aip.example.com/rest/2.0/ocr/v1/general_basic?access_token=24.x";

const std::string& screenshot() {
    static const std::string image = [] {
        std::string bmp(image_size, '\0');
        vorbel::bmp::write_headers(bmp.data(), {static_cast<std::uint32_t>(bmp.size()), 54, screen_width,
                                                screen_height, 24});
        unsigned state = 12345;
        for (std::size_t i = vorbel::bmp::headers_size; i < bmp.size(); ++i) {
            state = state * 1103515245u + 12345u;
            bmp[i] = static_cast<char>(state >> 24);
        }
        return bmp;
    }();
    return image;
}

void BM_memcpy_body(benchmark::State& state) {
    const std::string source(body_size, 'x');
    std::string target(body_size, '\0');
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), body_size);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body_size));
}
BENCHMARK(BM_memcpy_body)->Unit(benchmark::kMicrosecond);

void BM_memcpy_body_fresh(benchmark::State& state) {
    const std::string source(body_size, 'x');
    for (auto _ : state) {
        std::string target(source);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body_size));
}
BENCHMARK(BM_memcpy_body_fresh)->Unit(benchmark::kMicrosecond);

// The canvas keeps the screenshot as 32-bit pixels.
const std::string& screenshot_pixels() {
    static const std::string pixels = [] {
        std::string p(std::size_t{screen_width} * screen_height * 4, '\0');
        vorbel::bmp24_to_pixels(screenshot(), reinterpret_cast<unsigned char*>(p.data()));
        return p;
    }();
    return pixels;
}

// Crop of the whole screen from the canvas's pixels, body in one pass,
// moved into the request.
void BM_body_road(benchmark::State& state) {
    vorbel::CanvasPictureView picture;
    picture.headers = std::string_view(screenshot()).substr(0, vorbel::bmp::headers_size);
    picture.pixels = {reinterpret_cast<const unsigned char*>(screenshot_pixels().data()), screen_width, screen_height};
    for (auto _ : state) {
        const std::string image = vorbel::crop_picture(picture, 0, 0, screen_width, screen_height);
        vorbel::HttpRequest request =
            vorbel::build_request(recognition_url, vorbel::method_post, vorbel::recognition_body(image));
        benchmark::DoNotOptimize(request.body.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body_size));
}
BENCHMARK(BM_body_road)->Unit(benchmark::kMicrosecond);

// The road as it was: the picture copied out of a canvas that kept it as
// 24-bit bytes, the body put together from the two encoders' results and
// copied into the request.
void BM_body_road_two_passes(benchmark::State& state) {
    const std::string& picture = screenshot();
    for (auto _ : state) {
        const std::string copy = picture;
        const std::string image = vorbel::crop_bitmap(copy, 0, 0, screen_width, screen_height);
        const std::string body = "image=" + vorbel::url_encode(vorbel::base64_encode(image));
        vorbel::HttpRequest request = vorbel::build_request(recognition_url, vorbel::method_post, body);
        benchmark::DoNotOptimize(request.body.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body_size));
}
BENCHMARK(BM_body_road_two_passes)->Unit(benchmark::kMicrosecond);

}  // namespace
