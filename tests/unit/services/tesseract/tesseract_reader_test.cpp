/*
 * Tests TesseractReader against the real model and against the screen-text fixtures listed in
 * VORBEL_TEST_DATA/screen_text/fixtures.txt. Each fixture image is decoded from BMP and passed
 * through prepare_screen_text, as the program does, before it is read. The tests cover
 * word-for-word reading, concurrent reads that race for the first load, missing and damaged
 * models, a model that appears later, cancelling through RecognitionSequence or stop, the image
 * size limits, and an empty image. WatchedCancel lets a test wait until a read is actually running
 * before it acts.
 */
#include "services/tesseract/tesseract_reader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <random>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "services/recognition_sequence.h"
#include "services/screen_text_prep.h"
#include "tests/support/temp_dir.h"

namespace vorbel {
namespace {

using test::TempDir;

std::filesystem::path env_path(const char* name) {
    const char* value = std::getenv(name);
    // Gives an empty path when the variable is unset, so fixtures_dir becomes the relative path
    // "screen_text".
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
    // A missing file leaves the stream failed, and the loop returns an empty list.
    std::ifstream in(fixtures_dir() / "fixtures.txt");
    std::vector<Fixture> out;
    std::string row;
    while (std::getline(in, row)) {
        if (row.empty() || row[0] == '#') continue;
        std::vector<std::string> fields;
        std::stringstream parts(row);
        for (std::string field; std::getline(parts, field, '|');) fields.push_back(field);
        // Rows without at least one expected line (fewer than four fields) are skipped.
        if (fields.size() < 4) continue;
        // Fields from index 3 on are the lines: "a.bmp|14|dark|Hello|world" gives size 14, theme
        // dark and lines {Hello, world}. stoi throws on a size that is not numeric.
        out.push_back({fields[0], std::stoi(fields[1]), fields[2], {fields.begin() + 3, fields.end()}});
    }
    return out;
}

GrayImage prepared_fixture(const std::string& file) {
    const std::string bytes = test::read_file(fixtures_dir() / file);
    const std::optional<GrayImage> image = gray_from_bmp(bytes);
    if (!image) {
        ADD_FAILURE() << "cannot read fixture " << file;
        // Records the failure but returns an empty image, so the caller goes on; the last test
        // shows an empty image reads as ok with no lines.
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
        // Text under 13 pixels is not expected to read word for word.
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
    // The two texts must differ, or results handed to the wrong thread would go unseen.
    ASSERT_NE(first.lines, second.lines);
    const GrayImage first_image = prepared_fixture(first.file);
    const GrayImage second_image = prepared_fixture(second.file);

    TesseractReader reader(model_file());  // not loaded yet: both threads race for the first load
    std::vector<std::vector<std::string>> got(4);
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([&, i] {
            // Even threads read the first image and odd threads the second, so both images are in
            // flight at once on one reader.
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
    // Byte 6 of section 17's little-endian 8-byte offset set to 0x10 makes the offset at least
    // 0x10 << 48.
    offset_beyond_end[4 + 8 * 17 + 6] = 0x10;  // LSTM section offset far beyond the file
    std::string sections_out_of_order = model;
    // Swaps the 8-byte table entries of sections 1 and 17.
    for (int i = 0; i < 8; ++i) std::swap(sections_out_of_order[4 + 8 * 1 + i], sections_out_of_order[4 + 8 * 17 + i]);
    std::string no_lstm = model;
    // Fills section 17's entry with 0xFF bytes.
    for (int i = 0; i < 8; ++i) no_lstm[4 + 8 * 17 + i] = static_cast<char>(0xFF);

    TempDir dir;
    struct Case {
        const char* name;
        const char* content;  // nothing: no file at all
        std::string bytes;
        ReadStatus want;
    };
    // Only a missing file gives model_missing; a file that exists but is empty counts as damaged.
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
    // One readable fixture is read against every bad model; its content never matters, because no
    // read succeeds.
    const GrayImage text = prepared_fixture(fixtures().back().file);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh path per case, so no earlier case's file or result carries over.
        const std::filesystem::path path = dir / ("model" + std::to_string(n++) + ".traineddata");
        if (c.content) {
            ASSERT_TRUE(test::write_file(path, c.bytes));
        }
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
    // The missing model is not remembered as failed: the next read loads the file put there
    // afterwards.
    ASSERT_TRUE(test::write_file(path, test::read_file(model_file())));
    const Fixture fixture = fixtures().back();
    const ReadResult result = reader.read(prepared_fixture(fixture.file));
    EXPECT_EQ(result.status, ReadStatus::ok);
    EXPECT_EQ(result.lines, fixture.lines);
}

// Grey noise: the library finds words everywhere and takes long over them.
GrayImage noise(int width, int height) {
    GrayImage image;
    image.width = width;
    image.height = height;
    // A fixed seed keeps the noise, and so the time the library spends on it, the same on every
    // run.
    std::mt19937 random(7);
    image.pixels.resize(static_cast<std::size_t>(width) * height);
    for (std::uint8_t& pixel : image.pixels) pixel = static_cast<std::uint8_t>(random() & 0xFF);
    return image;
}

// A read's cancel that also tells when the library first asked it: the read
// is then in the middle of the page.
struct WatchedCancel {
    std::function<bool()> replaced;
    std::atomic<int> asked{0};
    ReadCancel cancel() {
        return [this] {
            // Counted before asking, so a nonzero count shows the library has started polling
            // mid-read.
            ++asked;
            return replaced();
        };
    }
    void wait_until_asked() const {
        while (asked == 0) std::this_thread::yield();
    }
};

TEST(TesseractReader, AReadThatANewerRecognitionReplacedStopsAndTheNewerOneIsRead) {
    const Fixture fixture = fixtures().back();
    TesseractReader reader(model_file());
    ASSERT_EQ(reader.load(), ReadStatus::ok);
    RecognitionSequence sequence;

    WatchedCancel older;
    older.replaced = sequence.begin();
    ReadResult older_result;
    std::thread older_read([&] { older_result = reader.read(noise(1000, 800), older.cancel()); });
    // Waits until the older read is under way, so beginning the newer recognition has to stop a
    // read in progress.
    older.wait_until_asked();
    const ReadCancel newer = sequence.begin();
    // The newer read runs on this thread, on the same reader, while the older one is still
    // unwinding.
    const ReadResult newer_result = reader.read(prepared_fixture(fixture.file), newer);
    older_read.join();

    EXPECT_EQ(older_result.status, ReadStatus::cancelled);
    EXPECT_TRUE(older_result.lines.empty());
    EXPECT_EQ(newer_result.status, ReadStatus::ok);
    EXPECT_EQ(newer_result.lines, fixture.lines);
}

TEST(TesseractReader, ClosingStopsARunningReadAndEveryLaterOne) {
    TesseractReader reader(model_file());
    ASSERT_EQ(reader.load(), ReadStatus::ok);
    WatchedCancel running;
    // Never asks to stop, so only reader.stop can end this read.
    running.replaced = [] { return false; };
    ReadResult running_result;
    std::thread read([&] { running_result = reader.read(noise(1000, 800), running.cancel()); });
    running.wait_until_asked();
    // Generous: the read stops at its next word; only a machine stuck for
    // minutes would not see it end.
    EXPECT_TRUE(reader.stop(std::chrono::minutes(5)));
    read.join();
    EXPECT_EQ(running_result.status, ReadStatus::cancelled);
    EXPECT_FALSE(reader.reading());
    // Once stopped, the reader refuses even a readable image.
    EXPECT_EQ(reader.read(prepared_fixture(fixtures().back().file)).status, ReadStatus::cancelled);
}

TEST(TesseractReader, AnImageBeyondTheReadLimitsIsRefusedAndOneWithinThemIsRead) {
    auto blank = [](int width, int height) {
        GrayImage image;
        image.width = width;
        image.height = height;
        image.pixels.assign(static_cast<std::size_t>(width) * height, 255);
        return image;
    };
    struct Case {
        const char* name;
        GrayImage image;
        ReadStatus want;
    };
    // One pixel over largest_read_side on either side fails. 3000 by 3001 fails by area while 3000
    // by 3000 reads, so the area limit lies between 9,000,000 and 9,003,000 pixels.
    const Case cases[] = {
        {"one pixel too wide", blank(largest_read_side + 1, 30), ReadStatus::failed},
        {"one pixel too high", blank(30, largest_read_side + 1), ReadStatus::failed},
        {"one row beyond the area", blank(3000, 3001), ReadStatus::failed},
        {"the widest", blank(largest_read_side, 30), ReadStatus::ok},
        {"the whole area", blank(3000, 3000), ReadStatus::ok},
    };
    TesseractReader reader(model_file());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadResult result = reader.read(c.image);
        EXPECT_EQ(result.status, c.want);
        // Blank pages give no lines, whether refused or read.
        EXPECT_TRUE(result.lines.empty());
    }
}

TEST(TesseractReader, TextOnAPictureWiderThanTheLibraryCanTakeIsPreparedIntoOneItReads) {
    // A 32,750 pixel wide strip with the fixture's text at its left: the
    // margin alone would take it past the library's 32,767.
    const Fixture fixture = fixtures().back();
    const std::optional<GrayImage> text = gray_from_bmp(test::read_file(fixtures_dir() / fixture.file));
    ASSERT_TRUE(text);
    GrayImage strip;
    strip.width = 32750;
    strip.height = text->height;
    // The strip is filled with the text's top-left pixel, so everything right of the text matches
    // its background.
    strip.pixels.assign(static_cast<std::size_t>(strip.width) * strip.height, text->at(0, 0));
    for (int y = 0; y < text->height; ++y) {
        for (int x = 0; x < text->width; ++x) strip.pixels[static_cast<std::size_t>(y) * strip.width + x] = text->at(x, y);
    }
    const GrayImage prepared = prepare_screen_text(strip);
    // Preparing must bring the width within largest_read_side, or the reader would refuse it.
    EXPECT_LE(prepared.width, largest_read_side);
    TesseractReader reader(model_file());
    EXPECT_EQ(reader.read(prepared).status, ReadStatus::ok);
}

TEST(TesseractReader, AnEmptyImageGivesNoLines) {
    TesseractReader reader(model_file());
    const ReadResult result = reader.read(GrayImage{});
    // An empty image is ok with no lines, not failed.
    EXPECT_EQ(result.status, ReadStatus::ok);
    EXPECT_TRUE(result.lines.empty());
}

}  // namespace
}  // namespace vorbel
