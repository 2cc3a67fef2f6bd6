// offline_bench: the offline recognition as the Windows build runs it: the
// model's first load, and beside it the check of the model in a child
// process that comes before the first load of a file in the program, then a
// three-line 13-pixel selection and a full 1920x1080 page of text with the
// model loaded (bench/text_page.h).
//
//   offline_bench MODEL FIXTURES [rounds]   prints one line per measurement, in ms
//
// MODEL is eng.traineddata, FIXTURES the folder tests/data/screen_text.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/text_page.h"
#include "services/screen_text_prep.h"
#include "services/tesseract/model_check.h"
#include "services/tesseract/model_file.h"
#include "services/tesseract/tesseract_reader.h"

namespace {

double now_ms() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return 1000.0 * static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

void report(const char* name, const std::vector<double>& times, std::size_t lines) {
    std::printf("%-24s median %8.1f ms  min %8.1f  max %8.1f  (%zu rounds, %zu lines)\n", name, median(times),
                *std::min_element(times.begin(), times.end()), *std::max_element(times.begin(), times.end()),
                times.size(), lines);
}

// Decoding, preparing and reading: everything a recognition does offline.
std::vector<double> time_reads(vorbel::TesseractReader& reader, const std::string& bmp, int rounds,
                               std::size_t& lines) {
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        const double start = now_ms();
        const auto image = vorbel::gray_from_bmp(bmp);
        lines = image ? reader.read(vorbel::prepare_screen_text(*image)).lines.size() : 0;
        times.push_back(now_ms() - start);
    }
    return times;
}

}  // namespace

int main(int argc, char** argv) {
    // The child that the model check starts is this program.
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (vorbel::is_model_check_call(arguments)) vorbel::run_model_check_process(arguments);
    if (argc < 3) {
        std::fprintf(stderr, "usage: offline_bench MODEL FIXTURES [rounds]\n");
        return 2;
    }
    const std::filesystem::path model = argv[1];
    const std::filesystem::path fixtures = argv[2];
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;

    std::vector<double> loads;
    for (int i = 0; i < rounds; ++i) {
        vorbel::TesseractReader fresh(model);
        const double start = now_ms();
        if (fresh.load() != vorbel::ReadStatus::ok) {
            std::fprintf(stderr, "the model %s did not load\n", argv[1]);
            return 1;
        }
        loads.push_back(now_ms() - start);
    }
    report("first model load", loads, 0);

    const std::optional<std::string> bytes = vorbel::read_model_file(model);
    const std::string digest = bytes ? vorbel::model_digest(*bytes) : std::string();
    const std::unique_ptr<vorbel::ModelLoadCheck> check = vorbel::make_child_model_check();
    std::vector<double> checks;
    for (int i = 0; i < rounds; ++i) {
        const double start = now_ms();
        if (check->check(model, digest) != vorbel::ModelVerdict::loads) {
            std::fprintf(stderr, "the model %s did not pass its check\n", argv[1]);
            return 1;
        }
        checks.push_back(now_ms() - start);
    }
    report("model check in a child", checks, 0);

    vorbel::TesseractReader reader(model);
    reader.load();
    std::size_t lines = 0;
    const std::vector<double> three = time_reads(reader, vorbel::bench::three_lines_bmp(fixtures), rounds, lines);
    report("three-line selection", three, lines);
    const std::vector<double> page = time_reads(reader, vorbel::bench::page_bmp(fixtures), rounds, lines);
    report("full 1920x1080 page", page, lines);
    return 0;
}
