// body_road_timer: the whole road of a full-screen recognition request body
// (the canvas's 32-bit screenshot cropped, Base64, percent-encoding,
// "image=", moved into the request handed to the transport) against a
// memcpy of the body, timed by the program itself. It needs no benchmark
// library, so the Windows build has it too and runs it under Wine:
//
//   body_road_timer [rounds [fixtures]]   prints the median of each measurement, in ms
//
// Two roads: the BMP body of a noise picture (the encoders' cost, against a
// memcpy), and the request the program really sends for a full screen, a
// PNG of a screen full of text made from the screen-text fixtures (against
// zlib's compress2 at level 1 of the same pixel rows).
//
// The measurements take turns within each round, so a busy machine slows
// them alike and their ratio holds better than their times.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <zlib.h>

#include "capture/capture_window.h"
#include "capture/crop_bitmap.h"
#include "capture/kept_buffer.h"
#include "net/web_request.h"
#include "services/ocr_client.h"
#include "services/upload_image.h"
#include "tests/support/screen_page.h"
#include "text/encoders.h"
#include "ui/bmp_file.h"
#include "ui/bmp_pixels.h"

namespace {

constexpr int screen_width = 1920;
constexpr int screen_height = 1080;
constexpr std::size_t image_size = 54 + std::size_t{screen_width} * 3 * screen_height;
constexpr std::size_t body_size = 6 + (image_size + 2) / 3 * 12;
constexpr const char* recognition_url = "https://aip.example.com/rest/2.0/ocr/v1/general_basic?access_token=24.x";

// Noise, so no encoder step meets a run of equal bytes.
std::string screenshot() {
    std::string bmp(image_size, '\0');
    vorbel::bmp::write_headers(bmp.data(), {static_cast<std::uint32_t>(bmp.size()), 54, screen_width,
                                            screen_height, 24});
    unsigned state = 12345;
    for (std::size_t i = vorbel::bmp::headers_size; i < bmp.size(); ++i) {
        state = state * 1103515245u + 12345u;
        bmp[i] = static_cast<char>(state >> 24);
    }
    return bmp;
}

double elapsed_ms(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 51;

    const std::string bmp = screenshot();
    std::string pixels(std::size_t{screen_width} * screen_height * 4, '\0');
    vorbel::bmp24_to_pixels(bmp, reinterpret_cast<unsigned char*>(pixels.data()));
    vorbel::CanvasPictureView picture;
    picture.headers = std::string_view(bmp).substr(0, vorbel::bmp::headers_size);
    picture.pixels = {reinterpret_cast<const unsigned char*>(pixels.data()), screen_width, screen_height};

    const std::string source(body_size, 'x');
    std::string target(body_size, '\0');
    // The encoders' share alone: the body made into a buffer whose pages
    // earlier rounds have touched already.
    const std::string whole_image = vorbel::crop_picture(picture, 0, 0, screen_width, screen_height);
    std::string kept_body;
    kept_body.reserve(body_size);
    const std::string page = vorbel::test::screen_page_bmp(argc > 2 ? argv[2] : VORBEL_SOURCE_DIR "/tests/data/screen_text");
    if (page.empty()) {
        std::fprintf(stderr, "the screen-text fixtures are missing\n");
        return 1;
    }
    std::string page_pixels(std::size_t{screen_width} * screen_height * 4, '\0');
    vorbel::bmp24_to_pixels(page, reinterpret_cast<unsigned char*>(page_pixels.data()));
    vorbel::CanvasPictureView page_picture;
    page_picture.headers = std::string_view(page).substr(0, vorbel::bmp::headers_size);
    page_picture.pixels = {reinterpret_cast<const unsigned char*>(page_pixels.data()), screen_width, screen_height};
    const std::string_view page_rows = std::string_view(page).substr(vorbel::bmp::headers_size);
    std::vector<Bytef> compressed(compressBound(static_cast<uLong>(page_rows.size())));
    std::size_t png_size = 0, compressed_size = 0;
    // The program makes its crops in memory it keeps (CaptureState).
    vorbel::KeptBuffer crop_memory(vorbel::CaptureState::largest_kept_crop);

    std::vector<double> copy_times, fresh_copy_times, road_times, kept_body_times, png_road_times, compress_times;
    std::size_t checksum = 0;
    for (int round = 0; round < rounds; ++round) {
        auto start = std::chrono::steady_clock::now();
        std::memcpy(target.data(), source.data(), body_size);
        copy_times.push_back(elapsed_ms(start));
        checksum += static_cast<unsigned char>(target[round % body_size]);

        start = std::chrono::steady_clock::now();
        {
            const std::string fresh(source);
            checksum += static_cast<unsigned char>(fresh[round % body_size]);
        }
        fresh_copy_times.push_back(elapsed_ms(start));

        start = std::chrono::steady_clock::now();
        {
            const std::string image = vorbel::crop_picture(picture, 0, 0, screen_width, screen_height);
            const vorbel::HttpRequest request =
                vorbel::build_request(recognition_url, vorbel::method_post, vorbel::recognition_body(image));
            if (request.body.size() != body_size) {
                std::fprintf(stderr, "body of %zu bytes, expected %zu\n", request.body.size(), body_size);
                return 1;
            }
            checksum += static_cast<unsigned char>(request.body[round % body_size]);
        }
        road_times.push_back(elapsed_ms(start));

        start = std::chrono::steady_clock::now();
        kept_body = "image=";
        vorbel::append_url_encoded_base64(whole_image, kept_body);
        kept_body_times.push_back(elapsed_ms(start));
        checksum += static_cast<unsigned char>(kept_body[round % body_size]);

        start = std::chrono::steady_clock::now();
        {
            uLongf size = static_cast<uLongf>(compressed.size());
            compress2(compressed.data(), &size, reinterpret_cast<const Bytef*>(page_rows.data()),
                      static_cast<uLong>(page_rows.size()), 1);
            compressed_size = size;
        }
        compress_times.push_back(elapsed_ms(start));

        start = std::chrono::steady_clock::now();
        {
            const std::shared_ptr<const vorbel::Bytes> image = crop_memory.share(
                vorbel::crop_picture(page_picture, 0, 0, screen_width, screen_height, crop_memory.take()));
            const std::optional<vorbel::Bytes> png = vorbel::upload_replacement(*image, vorbel::encode_png);
            if (!png || png->compare(1, 3, "PNG") != 0) {
                std::fprintf(stderr, "the full screen did not go as a PNG\n");
                return 1;
            }
            const vorbel::HttpRequest request =
                vorbel::build_request(recognition_url, vorbel::method_post, vorbel::recognition_body(*png));
            png_size = png->size();
            checksum += static_cast<unsigned char>(request.body[round % request.body.size()]);
        }
        png_road_times.push_back(elapsed_ms(start));
    }

    const double copy = median(copy_times);
    const double road = median(road_times);
    std::printf("body of %zu bytes, medians of %d rounds (checksum %zu)\n", body_size, rounds, checksum);
    std::printf("memcpy into an existing buffer  %8.2f ms\n", copy);
    std::printf("copy into a fresh string        %8.2f ms\n", median(fresh_copy_times));
    const double kept_body_time = median(kept_body_times);
    std::printf("whole body road                 %8.2f ms   %.2fx the memcpy\n", road, road / copy);
    std::printf("body into a kept buffer         %8.2f ms   %.2fx the memcpy\n", kept_body_time,
                kept_body_time / copy);
    const double compress = median(compress_times);
    const double png_road = median(png_road_times);
    std::printf("screen of text, %zu bytes of rows:\n", page_rows.size());
    std::printf("compress2 level 1 of the rows   %8.2f ms   (%zu bytes)\n", compress, compressed_size);
    std::printf("whole PNG road                  %8.2f ms   %.2fx the compress2 (PNG of %zu bytes)\n", png_road,
                png_road / compress, png_size);
    return 0;
}
