// Characters misread on the screen-text fixtures (tests/data/screen_text),
// for each combination of preparation steps: the edit distance between the
// expected and the recognised text, lines joined by line breaks, summed per
// text size. Prints a table; run by hand, reported in docs/performance.md.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "services/gray_image.h"
#include "services/screen_text_prep.h"
#include "services/tesseract/tesseract_reader.h"

namespace {

// One line of fixtures.txt: the BMP file name, the text size the columns are grouped by, and the
// expected lines joined by line breaks.
struct Fixture {
    std::string file;
    int size = 0;
    std::string text;
};

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file as bytes; a file that cannot be opened gives an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    // Puts a line break between lines and none at the end, so {"a", "b"} becomes "a\nb".
    for (const std::string& line : lines) out += (out.empty() ? "" : "\n") + line;
    return out;
}

std::vector<Fixture> fixtures(const std::filesystem::path& dir) {
    std::vector<Fixture> out;
    std::ifstream in(dir / "fixtures.txt");
    // Blank rows and rows starting with '#' are skipped. Fields are split on '|': field 0 is the
    // file, field 1 the size, and fields from 3 on are the expected lines; field 2 is not used.
    for (std::string row; std::getline(in, row);) {
        if (row.empty() || row[0] == '#') continue;
        std::vector<std::string> fields;
        std::stringstream parts(row);
        for (std::string field; std::getline(parts, field, '|');) fields.push_back(field);
        out.push_back({fields[0], std::stoi(fields[1]), joined({fields.begin() + 3, fields.end()})});
    }
    return out;
}

// Levenshtein distance on bytes, kept in a single row of |b|+1 cells; diagonal keeps the previous
// row's value at j-1. For example, "cat" against "cut" gives 1.
std::size_t edit_distance(const std::string& a, const std::string& b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

}  // namespace

int main() {
    const std::filesystem::path dir = std::filesystem::path(VORBEL_SOURCE_DIR) / "tests/data/screen_text";
    vorbel::TesseractReader reader(VORBEL_MODEL_FILE);
    if (reader.load() != vorbel::ReadStatus::ok) {
        std::fprintf(stderr, "cannot load the model %s\n", VORBEL_MODEL_FILE);
        return 1;
    }
    struct Setting {
        const char* name;
        vorbel::ScreenTextSteps steps;
    };
    // The names read the three flags in the order invert, scale, margin.
    const Setting settings[] = {
        {"as captured", {false, false, false}},
        {"invert", {true, false, false}},
        {"margin", {false, false, true}},
        {"invert+margin", {true, false, true}},
        {"scale", {false, true, false}},
        {"invert+scale", {true, true, false}},
        {"all (invert+scale+margin)", {true, true, true}},
    };
    const std::vector<Fixture> all = fixtures(dir);
    std::printf("%-27s %14s %14s %14s %14s\n", "steps", "11 px", "13 px", "16 px", "all");
    for (const Setting& setting : settings) {
        // Key 0 collects the sum over all sizes for the "all" column.
        std::map<int, std::pair<std::size_t, std::size_t>> by_size;  // misread, total
        std::string misread_list;
        for (const Fixture& fixture : all) {
            const auto image = vorbel::gray_from_bmp(read_file(dir / fixture.file));
            // Fixtures whose image does not decode are left out of both the misread and the total
            // counts.
            if (!image) continue;
            const std::string got = joined(reader.read(vorbel::prepare_screen_text(*image, setting.steps)).lines);
            const std::size_t wrong = edit_distance(fixture.text, got);
            by_size[fixture.size].first += wrong;
            by_size[fixture.size].second += fixture.text.size();
            by_size[0].first += wrong;
            by_size[0].second += fixture.text.size();
        }
        std::printf("%-27s", setting.name);
        for (int size : {11, 13, 16, 0}) {
            // operator[] creates zero counts for a size with no fixtures, and the ternary then
            // prints 0.00% instead of dividing by zero. For example, 12 wrong of 600 prints
            // "12/600 2.00%".
            const auto [wrong, total] = by_size[size];
            char cell[32];
            std::snprintf(cell, sizeof cell, "%zu/%zu %.2f%%", wrong, total, total ? 100.0 * wrong / total : 0.0);
            std::printf(" %14s", cell);
        }
        std::printf("\n");
    }
    return 0;
}
