// Offline recognition with the model already loaded: a three-line 13-pixel
// selection and a full 1920x1080 page of text, and the model's first load,
// each on its own. For comparison, the same images go through the tesseract
// command-line program in the same run (bench_offline --benchmark_filter=...
// runs single ones); it starts afresh for every image, so its time includes
// loading the model.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "services/gray_image.h"
#include "services/screen_text_prep.h"
#include "services/tesseract/tesseract_reader.h"

namespace {

using vorbel::GrayImage;

std::filesystem::path source_dir() { return VORBEL_SOURCE_DIR; }
std::filesystem::path model_file() { return VORBEL_MODEL_FILE; }

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::filesystem::path fixture(const std::string& name) { return source_dir() / "tests/data/screen_text" / name; }

const std::string& three_lines_bmp() {
    static const std::string bmp = read_file(fixture("three-lines-13.bmp"));
    return bmp;
}

// A page of text: the 13- and 16-pixel light fixtures laid out in rows
// across a white 1920x1080 screen, as a 24-bit BMP.
const std::string& page_bmp() {
    static const std::string bmp = [] {
        constexpr int width = 1920, height = 1080;
        GrayImage page{width, height, std::vector<std::uint8_t>(width * height, 255)};
        const char* names[] = {"sans-13-light.bmp",  "serif-13-light.bmp", "mono-13-light.bmp",
                               "hei-13-light.bmp",   "sans-16-light.bmp",  "serif-16-light.bmp",
                               "mono-16-light.bmp",  "hei-16-light.bmp"};
        int x = 0, y = 0, row_height = 0, n = 0;
        while (true) {
            const auto piece = vorbel::gray_from_bmp(read_file(fixture(names[n++ % 8])));
            if (!piece) break;
            if (x + piece->width > width) {
                x = 0;
                y += row_height;
                row_height = 0;
            }
            if (y + piece->height > height) break;
            for (int r = 0; r < piece->height; ++r) {
                for (int c = 0; c < piece->width; ++c) page.pixels[(y + r) * width + x + c] = piece->at(c, r);
            }
            x += piece->width + 24;
            row_height = std::max(row_height, piece->height);
        }
        const int stride = width * 3;
        std::string out(54 + stride * height, '\0');
        auto put = [&](int at, std::uint32_t v, int size) {
            for (int i = 0; i < size; ++i) out[at + i] = static_cast<char>(v >> (8 * i));
        };
        out[0] = 'B';
        out[1] = 'M';
        put(2, static_cast<std::uint32_t>(out.size()), 4);
        put(10, 54, 4);
        put(14, 40, 4);
        put(18, width, 4);
        put(22, height, 4);
        put(26, 1, 2);
        put(28, 24, 2);
        for (int r = 0; r < height; ++r) {
            for (int c = 0; c < width; ++c) {
                const char v = static_cast<char>(page.at(c, r));
                char* p = out.data() + 54 + (height - 1 - r) * stride + c * 3;
                p[0] = p[1] = p[2] = v;
            }
        }
        return out;
    }();
    return bmp;
}

vorbel::TesseractReader& loaded_reader() {
    static vorbel::TesseractReader reader(model_file());
    if (reader.load() != vorbel::ReadStatus::ok) std::abort();
    return reader;
}

// Decoding, preparing and reading: everything a recognition does offline.
void recognize(benchmark::State& state, const std::string& bmp) {
    vorbel::TesseractReader& reader = loaded_reader();
    std::size_t lines = 0;
    for (auto _ : state) {
        const auto image = vorbel::gray_from_bmp(bmp);
        lines = reader.read(vorbel::prepare_screen_text(*image)).lines.size();
        benchmark::DoNotOptimize(lines);
    }
    state.counters["lines"] = static_cast<double>(lines);
}

// The command-line program on the same image, from a file, as a user would
// run it: process start, model load, reading, with the same page
// segmentation (one block).
void command_line(benchmark::State& state, const std::string& bmp) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "vorbel-bench-peer.bmp";
    std::ofstream(file, std::ios::binary) << bmp;
    const std::string command = "tesseract '" + file.string() + "' - --psm 6 -l eng >/dev/null 2>&1";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("the tesseract command-line program failed or is missing");
            break;
        }
    }
    std::filesystem::remove(file);
}

void BM_ThreeLineSelection(benchmark::State& state) { recognize(state, three_lines_bmp()); }
void BM_ThreeLineSelection_CommandLine(benchmark::State& state) { command_line(state, three_lines_bmp()); }
void BM_FullPage(benchmark::State& state) { recognize(state, page_bmp()); }
void BM_FullPage_CommandLine(benchmark::State& state) { command_line(state, page_bmp()); }

void BM_FirstModelLoad(benchmark::State& state) {
    for (auto _ : state) {
        vorbel::TesseractReader reader(model_file());
        if (reader.load() != vorbel::ReadStatus::ok) state.SkipWithError("model did not load");
    }
}

BENCHMARK(BM_ThreeLineSelection)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThreeLineSelection_CommandLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullPage_CommandLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstModelLoad)->Unit(benchmark::kMillisecond);

}  // namespace
