/*
 * Tests the model check that loads a model in a child process, and how TesseractReader uses a
 * ModelLoadCheck. Damaged models are built from the real model file named by VORBEL_MODEL_FILE,
 * either by zeroing the start of the LSTM section or by keeping only the section table and filling
 * the rest with pseudo-random bytes. Both still pass the table-only looks_like_model, so only a
 * real load can tell them apart. A counting check stands in for the child to show when the reader
 * remembers a file it judged loadable and when it asks again.
 */
#include "services/tesseract/model_check.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "services/tesseract/tesseract_reader.h"
#include "tests/support/temp_dir.h"

namespace vorbel {
namespace {

using test::TempDir;

std::filesystem::path sound_model_file() {
    // Gives an empty path when VORBEL_MODEL_FILE is unset.
    const char* value = std::getenv("VORBEL_MODEL_FILE");
    return value ? std::filesystem::path(value) : std::filesystem::path();
}

std::string sound_model() {
    const std::string model = test::read_file(sound_model_file());
    // EXPECT rather than ASSERT: the test goes on with whatever was read, and anything under
    // 1,000,000 bytes is reported as not found.
    EXPECT_GT(model.size(), 1000000u) << "model not found at " << sound_model_file();
    return model;
}

std::uint64_t read_le(const std::string& data, std::size_t offset, int size) {
    std::uint64_t value = 0;
    // Little-endian: the highest byte is shifted in first, so bytes 01 02 at offset with size 2
    // give 0x0201. The bytes from offset up to offset + size must lie inside data.
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | static_cast<std::uint8_t>(data[offset + i]);
    return value;
}

constexpr int lstm_section = 17;

// The table follows a 4-byte section count and holds one 8-byte offset per section, so section
// 17's offset is read at byte 4 + 8 * 17 = 140.
std::uint64_t lstm_offset(const std::string& model) { return read_le(model, 4 + 8 * lstm_section, 8); }

// The section table intact, the first 64 bytes of the LSTM recognizer's
// section zeroed: the library aborts on it.
std::string zeroed_lstm(std::string model) {
    // Overwrites 64 bytes with zeros in place, so the file keeps its length and the table stays
    // valid.
    model.replace(lstm_offset(model), 64, 64, '\0');
    return model;
}

// The sound model's section table over sections of made-up bytes.
std::string made_up_sections(const std::string& model) {
    // The first 4 bytes hold the section count, so the table ends after that many 8-byte entries.
    // Keeping it verbatim and the file length unchanged leaves every offset pointing inside the
    // file.
    const std::size_t table_end = 4 + 8 * read_le(model, 0, 4);
    std::string out = model.substr(0, table_end);
    // A fixed seed makes the same bytes on every run.
    std::mt19937 random(20261213);
    while (out.size() < model.size()) out += static_cast<char>(random() & 0xFF);
    return out;
}

std::filesystem::path write_model(const TempDir& dir, const std::string& name, const std::string& bytes) {
    const std::filesystem::path path = dir / name;
    // A failed write is reported, but the path is still returned so the case runs and fails
    // visibly.
    EXPECT_TRUE(test::write_file(path, bytes));
    return path;
}

// A prepared picture of white with one black bar: something to read.
GrayImage picture() {
    GrayImage image;
    image.width = 200;
    image.height = 60;
    // 200 by 60 white, then rows 25 to 34 and columns 30 to 169 set black.
    image.pixels.assign(static_cast<std::size_t>(image.width) * image.height, 255);
    for (int y = 25; y < 35; ++y) {
        for (int x = 30; x < 170; ++x) image.pixels[static_cast<std::size_t>(y) * image.width + x] = 0;
    }
    return image;
}

// The test process must survive, because the library's abort on the damaged models happens in the
// child that the check starts.
TEST(ChildModelCheck, ModelsTheLibraryAbortsOnAreDamagedAndThisProcessLives) {
    const std::string model = sound_model();
    ASSERT_TRUE(looks_like_model(zeroed_lstm(model)));  // the table alone does not tell
    ASSERT_TRUE(looks_like_model(made_up_sections(model)));

    TempDir dir;
    struct Case {
        const char* name;
        std::string bytes;
        ReadStatus want;
    };
    const Case cases[] = {
        {"LSTM section zeroed at its start", zeroed_lstm(model), ReadStatus::model_damaged},
        {"made-up sections", made_up_sections(model), ReadStatus::model_damaged},
        {"sound", model, ReadStatus::ok},
    };
    // Gives each case its own file: model0, model1, model2.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path path = write_model(dir, "model" + std::to_string(n++), c.bytes);
        TesseractReader reader(path, make_child_model_check());
        // The read before any load makes the reader load through the check; the load after it must
        // give the same status.
        EXPECT_EQ(reader.read(picture()).status, c.want);
        EXPECT_EQ(reader.load(), c.want);  // asked again, with the same answer
    }
}

TEST(ChildModelCheck, TellsADamagedFileAFileThatChangedAndOneThatLoads) {
    const std::string model = sound_model();
    TempDir dir;
    const std::filesystem::path sound = write_model(dir, "sound", model);
    const std::filesystem::path zeroed = write_model(dir, "zeroed", zeroed_lstm(model));
    struct Case {
        const char* name;
        std::filesystem::path file;
        std::string digest;
        ModelVerdict want;
    };
    // The verdict depends on the digest the caller passes: a file whose bytes no longer match it,
    // or that no longer exists, is changed rather than damaged.
    const Case cases[] = {
        {"sound", sound, model_digest(model), ModelVerdict::loads},
        {"zeroed", zeroed, model_digest(zeroed_lstm(model)), ModelVerdict::damaged},
        {"other bytes than the caller read", sound, model_digest(zeroed_lstm(model)), ModelVerdict::changed},
        {"gone since", dir / "gone", model_digest(model), ModelVerdict::changed},
    };
    // One check object serves all four cases in turn.
    const std::unique_ptr<ModelLoadCheck> check = make_child_model_check();
    for (const Case& c : cases) {
        EXPECT_EQ(check->check(c.file, c.digest), c.want) << c.name;
    }
}

TEST(ModelCheckCall, IsRecognisedOnlyInTheShapeTheCheckMakes) {
    const std::vector<std::string> made = model_check_arguments("/tmp/x y/eng.traineddata", "00ff");
    EXPECT_TRUE(is_model_check_call(made));
    // The path with its space stays one argument, at index 1.
    EXPECT_EQ(made[1], "/tmp/x y/eng.traineddata");
    // Calls with one, two or four arguments, and a three-argument call with another first word,
    // must all be rejected.
    const std::vector<std::vector<std::string>> others = {
        {},
        {std::string(model_check_option)},
        {std::string(model_check_option), "a"},
        {std::string(model_check_option), "a", "b", "c"},
        {"--recognize", "a", "b"},
    };
    for (const std::vector<std::string>& arguments : others) EXPECT_FALSE(is_model_check_call(arguments));
}

// Counts its checks and gives a set verdict; never loads anything.
class CountingCheck final : public ModelLoadCheck {
public:
    ModelVerdict check(const std::filesystem::path&, const std::string& digest) override {
        // The path is ignored; only the digest is recorded, so tests can see which bytes the
        // reader hashed.
        ++checks;
        digests.push_back(digest);
        return verdict;
    }
    ModelVerdict verdict = ModelVerdict::loads;
    int checks = 0;
    std::vector<std::string> digests;
};

TEST(TesseractReader, AFileCheckedOnceIsKnownAgainBySizeTimeAndDigestAndOnlyThen) {
    const std::string model = sound_model();
    TempDir dir;
    const std::filesystem::path path = write_model(dir, model_file_name, model);
    // A time of its own, so no other test's copy counts as this file.
    const auto first_time = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 400);
    std::filesystem::last_write_time(path, first_time);
    auto check = std::make_shared<CountingCheck>();
    // Each call builds a new reader, so a second call finding the file already checked shows the
    // memory outlives one reader.
    auto load = [&] { return TesseractReader(path, check).load(); };

    EXPECT_EQ(load(), ReadStatus::ok);
    EXPECT_EQ(check->checks, 1);
    EXPECT_EQ(check->digests.back(), model_digest(model));
    EXPECT_EQ(load(), ReadStatus::ok);  // another reader of the same file
    EXPECT_EQ(check->checks, 1);

    // Only the write time moves, by an hour, yet the file counts as new and is checked a second
    // time.
    std::filesystem::last_write_time(path, first_time + std::chrono::hours(1));
    EXPECT_EQ(load(), ReadStatus::ok);
    EXPECT_EQ(check->checks, 2);

    // Other bytes, same size and time: the digest tells. The check refuses
    // them, so they are never loaded here.
    std::string other = model;
    // Flips bits in one byte 100 past the LSTM section start, so the size stays the same.
    other[lstm_offset(model) + 100] ^= 0x55;
    ASSERT_TRUE(test::write_file(path, other));
    // Writing changed the time, so it is set back to the earlier value, leaving the digest as the
    // only difference.
    std::filesystem::last_write_time(path, first_time + std::chrono::hours(1));
    check->verdict = ModelVerdict::damaged;
    EXPECT_EQ(load(), ReadStatus::model_damaged);
    EXPECT_EQ(load(), ReadStatus::model_damaged);  // a refused file is checked again
    // Two earlier checks, plus one for each refused load, make four.
    EXPECT_EQ(check->checks, 4);
    EXPECT_EQ(check->digests.back(), model_digest(other));
}

TEST(TesseractReader, AFileTheCheckCouldNotJudgeIsNotLoadedAndCheckedAgainNextTime) {
    const std::string model = sound_model();
    TempDir dir;
    const std::filesystem::path path = write_model(dir, model_file_name, model);
    std::filesystem::last_write_time(path,
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 500));
    for (const ModelVerdict verdict : {ModelVerdict::changed, ModelVerdict::not_checked}) {
        auto check = std::make_shared<CountingCheck>();
        check->verdict = verdict;
        TesseractReader reader(path, check);
        // changed and not_checked both give failed rather than model_damaged, and nothing is
        // remembered, so the read and the load each check once: two checks.
        EXPECT_EQ(reader.read(picture()).status, ReadStatus::failed);
        EXPECT_EQ(reader.load(), ReadStatus::failed);
        EXPECT_EQ(check->checks, 2);
    }
}

}  // namespace
}  // namespace vorbel
