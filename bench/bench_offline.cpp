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

#include "bench/text_page.h"
#include "services/gray_image.h"
#include "services/screen_text_prep.h"
#include "services/tesseract/tesseract_reader.h"

namespace {

std::filesystem::path source_dir() { return VORBEL_SOURCE_DIR; }
std::filesystem::path model_file() { return VORBEL_MODEL_FILE; }

std::filesystem::path fixtures() { return source_dir() / "tests/data/screen_text"; }

const std::string& three_lines_bmp() {
    static const std::string bmp = vorbel::bench::three_lines_bmp(fixtures());
    return bmp;
}

const std::string& page_bmp() {
    static const std::string bmp = vorbel::bench::page_bmp(fixtures());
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

// The preparation alone, and the reading of the selection as it was
// captured (the library's own share).
void BM_ThreeLineSelection_PrepareOnly(benchmark::State& state) {
    const auto image = vorbel::gray_from_bmp(three_lines_bmp());
    for (auto _ : state) {
        const vorbel::GrayImage prepared = vorbel::prepare_screen_text(*image);
        benchmark::DoNotOptimize(prepared.pixels.data());
    }
}
void BM_ThreeLineSelection_Unprepared(benchmark::State& state) {
    vorbel::TesseractReader& reader = loaded_reader();
    const auto image = vorbel::gray_from_bmp(three_lines_bmp());
    for (auto _ : state) benchmark::DoNotOptimize(reader.read(*image).lines.size());
}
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
BENCHMARK(BM_ThreeLineSelection_PrepareOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ThreeLineSelection_Unprepared)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThreeLineSelection_CommandLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullPage_CommandLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstModelLoad)->Unit(benchmark::kMillisecond);

}  // namespace
