#include "services/tesseract/tesseract_reader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "services/screen_text_prep.h"
#include "tests/support/temp_dir.h"

namespace vorbel {
namespace {

using test::TempDir;

std::filesystem::path env_path(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::filesystem::path(value) : std::filesystem::path();
}

std::filesystem::path model_file() { return env_path("VORBEL_MODEL_FILE"); }
std::filesystem::path fixtures_dir() { return env_path("VORBEL_TEST_DATA") / "screen_text"; }

struct Fixture {
    std::string file;
    int size = 0;
    std::string theme;
    std::vector<std::string> lines;
};

// fixtures.txt: file|pixel size|theme|line|line...
std::vector<Fixture> fixtures() {
    std::ifstream in(fixtures_dir() / "fixtures.txt");
    std::vector<Fixture> out;
    std::string row;
    while (std::getline(in, row)) {
        if (row.empty() || row[0] == '#') continue;
        std::vector<std::string> fields;
        std::stringstream parts(row);
        for (std::string field; std::getline(parts, field, '|');) fields.push_back(field);
        if (fields.size() < 4) continue;
        out.push_back({fields[0], std::stoi(fields[1]), fields[2], {fields.begin() + 3, fields.end()}});
    }
    return out;
}

GrayImage prepared_fixture(const std::string& file) {
    const std::string bytes = test::read_file(fixtures_dir() / file);
    const std::optional<GrayImage> image = gray_from_bmp(bytes);
    if (!image) {
        ADD_FAILURE() << "cannot read fixture " << file;
        return {};
    }
    return prepare_screen_text(*image);
}

TEST(TesseractReader, ReadsEveryFixtureOfThirteenPixelsAndMoreWordForWord) {
    const std::vector<Fixture> all = fixtures();
    ASSERT_FALSE(all.empty()) << "no fixtures in " << fixtures_dir();
    TesseractReader reader(model_file());
    int checked = 0;
    for (const Fixture& fixture : all) {
        if (fixture.size < 13) continue;
        SCOPED_TRACE(fixture.file);
        const ReadResult result = reader.read(prepared_fixture(fixture.file));
        ASSERT_EQ(result.status, ReadStatus::ok);
        EXPECT_EQ(result.lines, fixture.lines);
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

TEST(TesseractReader, TwoThreadsAtOnceEachGetTheirOwnText) {
    std::vector<Fixture> readable;
    for (const Fixture& fixture : fixtures()) {
        if (fixture.size >= 13) readable.push_back(fixture);
    }
    ASSERT_GE(readable.size(), 2u);
    const Fixture& first = readable.front();
    const Fixture& second = readable.back();
    ASSERT_NE(first.lines, second.lines);
    const GrayImage first_image = prepared_fixture(first.file);
    const GrayImage second_image = prepared_fixture(second.file);

    TesseractReader reader(model_file());  // not loaded yet: both threads race for the first load
    std::vector<std::vector<std::string>> got(4);
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([&, i] {
            got[i] = reader.read(i % 2 ? second_image : first_image).lines;
        });
    }
    for (std::thread& t : threads) t.join();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(got[i], i % 2 ? second.lines : first.lines) << "thread " << i;
}

TEST(TesseractReader, AMissingOrDamagedModelIsReportedAndNothingIsRead) {
    const std::string model = test::read_file(model_file());
    ASSERT_GT(model.size(), 1000000u) << "model not found at " << model_file();
    ASSERT_TRUE(looks_like_model(model));

    std::string offset_beyond_end = model;
    offset_beyond_end[4 + 8 * 17 + 6] = 0x10;  // LSTM section offset far beyond the file
    std::string sections_out_of_order = model;
    for (int i = 0; i < 8; ++i) std::swap(sections_out_of_order[4 + 8 * 1 + i], sections_out_of_order[4 + 8 * 17 + i]);
    std::string no_lstm = model;
    for (int i = 0; i < 8; ++i) no_lstm[4 + 8 * 17 + i] = static_cast<char>(0xFF);

    TempDir dir;
    struct Case {
        const char* name;
        const char* content;  // nothing: no file at all
        std::string bytes;
        ReadStatus want;
    };
    const Case cases[] = {
        {"no file", nullptr, "", ReadStatus::model_missing},
        {"empty file", "", "", ReadStatus::model_damaged},
        {"a text file", "", "not a model at all, just some words\n", ReadStatus::model_damaged},
        {"first 100 KB only", "", model.substr(0, 100000), ReadStatus::model_damaged},
        {"first half only", "", model.substr(0, model.size() / 2), ReadStatus::model_damaged},
        {"section beyond the end", "", offset_beyond_end, ReadStatus::model_damaged},
        {"sections out of order", "", sections_out_of_order, ReadStatus::model_damaged},
        {"no LSTM section", "", no_lstm, ReadStatus::model_damaged},
    };
    const GrayImage text = prepared_fixture(fixtures().back().file);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path path = dir / ("model" + std::to_string(n++) + ".traineddata");
        if (c.content) ASSERT_TRUE(test::write_file(path, c.bytes));
        TesseractReader reader(path);
        const ReadResult result = reader.read(text);
        EXPECT_EQ(result.status, c.want);
        EXPECT_TRUE(result.lines.empty());
        EXPECT_EQ(reader.load(), c.want);  // tried again, with the same answer
    }
}

TEST(TesseractReader, AModelPutInPlaceAfterAFailedLoadIsFound) {
    TempDir dir;
    const std::filesystem::path path = dir / model_file_name;
    TesseractReader reader(path);
    EXPECT_EQ(reader.load(), ReadStatus::model_missing);
    ASSERT_TRUE(test::write_file(path, test::read_file(model_file())));
    const Fixture fixture = fixtures().back();
    const ReadResult result = reader.read(prepared_fixture(fixture.file));
    EXPECT_EQ(result.status, ReadStatus::ok);
    EXPECT_EQ(result.lines, fixture.lines);
}

TEST(TesseractReader, AnEmptyImageGivesNoLines) {
    TesseractReader reader(model_file());
    const ReadResult result = reader.read(GrayImage{});
    EXPECT_EQ(result.status, ReadStatus::ok);
    EXPECT_TRUE(result.lines.empty());
}

}  // namespace
}  // namespace vorbel
