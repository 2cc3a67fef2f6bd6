/*
 * Checks Dictionary, built from bytes that the test support makes from sample content, or opened
 * from a file: look-ups of keys and of irregular forms, its status for a good, empty, damaged or
 * missing file, and look-ups that stay inside the bytes when the records point anywhere. Damage is
 * applied to the built bytes at fixed header offsets, written by put_u32_at. A refused dictionary
 * is damaged and not usable, and every look-up on it finds nothing.
 */
#include "dict/dictionary.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "dict/dict_file.h"
#include "tests/support/dict_builder.h"
#include "tests/support/temp_dir.h"

namespace vorbel {
namespace {

using test::dictionary_bytes;
using test::sample_dictionary;

// Copies the views into strings so they compare with the sample's vectors.
std::vector<std::string> strings_of(const std::vector<std::string_view>& views) {
    return {views.begin(), views.end()};
}

// Writes value low byte first into at to at + 3; the caller must leave four bytes there.
void put_u32_at(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

TEST(Dictionary, FindsEveryKeyWithItsEquivalentsInOrder) {
    const test::DictContent content = sample_dictionary();
    const Dictionary dictionary = Dictionary::from_bytes(dictionary_bytes(content));
    ASSERT_EQ(dictionary.status(), DictStatus::ok);
    EXPECT_EQ(dictionary.entry_count(), content.entries.size());
    // Every key, the first and the last of the table among them.
    for (const auto& [key, equivalents] : content.entries) {
        // Equivalents must come back in their stored order, not merely as a set.
        EXPECT_EQ(strings_of(dictionary.equivalents(key)), equivalents) << key;
        EXPECT_TRUE(dictionary.contains(key)) << key;
    }
}

TEST(Dictionary, KeysItDoesNotHoldFindNothing) {
    const Dictionary dictionary = Dictionary::from_bytes(dictionary_bytes(sample_dictionary()));
    // Before the first key, after the last, between two, a prefix of one, one
    // with a word more, another case, nothing at all.
    for (const std::string key : {"aardvark", "zzz", "banana", "app", "apples", "take off now", "Apple", ""}) {
        EXPECT_TRUE(dictionary.equivalents(key).empty()) << key;
        EXPECT_FALSE(dictionary.contains(key)) << key;
    }
}

TEST(Dictionary, IrregularFormsGiveTheirHeadwords) {
    const Dictionary dictionary = Dictionary::from_bytes(dictionary_bytes(sample_dictionary()));
    EXPECT_EQ(strings_of(dictionary.irregular_headwords("went")), std::vector<std::string>{"go"});
    EXPECT_EQ(strings_of(dictionary.irregular_headwords("mice")), std::vector<std::string>{"mouse"});
    // A headword is not an irregular form of itself.
    EXPECT_TRUE(dictionary.irregular_headwords("go").empty());
    // The tables are apart: a form is no key, a key no form.
    EXPECT_TRUE(dictionary.equivalents("went").empty());
}

TEST(Dictionary, AnEmptyDictionaryIsUsableAndFindsNothing) {
    // Empty content still builds well-formed bytes with status ok.
    const Dictionary dictionary = Dictionary::from_bytes(dictionary_bytes({}));
    EXPECT_EQ(dictionary.status(), DictStatus::ok);
    EXPECT_TRUE(dictionary.equivalents("apple").empty());
    EXPECT_TRUE(dictionary.irregular_headwords("went").empty());
}

struct Damage {
    const char* what;
    std::function<void(std::string&)> apply;
};

class DamagedDictionary : public testing::TestWithParam<Damage> {};

TEST_P(DamagedDictionary, IsRefusedAndFindsNothing) {
    std::string bytes = dictionary_bytes(sample_dictionary());
    GetParam().apply(bytes);
    const Dictionary dictionary = Dictionary::from_bytes(bytes);
    EXPECT_EQ(dictionary.status(), DictStatus::damaged);
    EXPECT_FALSE(dictionary.usable());
    EXPECT_TRUE(dictionary.equivalents("apple").empty());
    EXPECT_TRUE(dictionary.irregular_headwords("went").empty());
}

// Each Damage changes the sample bytes at one place: the magic at 0, the version at 8, the entry
// and form counts at 12 and 16, the entry table offset at 32, a string area field at 44. 1u << 30
// entries cannot fit in the bytes, and 0xFFFFFFF0 is an offset just under 2^32.
INSTANTIATE_TEST_SUITE_P(
    HeaderAndSize, DamagedDictionary,
    testing::Values(
        Damage{"empty", [](std::string& b) { b.clear(); }},
        Damage{"shorter than a header", [](std::string& b) { b.resize(dict_header_size - 1); }},
        Damage{"another magic", [](std::string& b) { b[0] = 'X'; }},
        // A file copied as text has its CR LF turned into LF.
        Damage{"copied as text", [](std::string& b) { b.erase(6, 1); }},
        Damage{"another version", [](std::string& b) { put_u32_at(b, 8, dict_format_version + 1); }},
        Damage{"cut short", [](std::string& b) { b.resize(b.size() - 1); }},
        Damage{"bytes added", [](std::string& b) { b += '\0'; }},
        Damage{"entries past the end", [](std::string& b) { put_u32_at(b, 12, 1u << 30); }},
        Damage{"forms past the end", [](std::string& b) { put_u32_at(b, 16, 1u << 30); }},
        Damage{"entry table in the header", [](std::string& b) { put_u32_at(b, 32, 8); }},
        Damage{"string area past the end", [](std::string& b) { put_u32_at(b, 44, 1u << 20); }},
        Damage{"entry table offset huge", [](std::string& b) { put_u32_at(b, 32, 0xFFFFFFF0u); }}),
    [](const testing::TestParamInfo<Damage>& info) {
        std::string name;
        // gtest parameter names may hold only letters, digits and underscores, so spaces become
        // '_'.
        for (const char* c = info.param.what; *c != '\0'; ++c) name += (*c == ' ') ? '_' : *c;
        return name;
    });

TEST(Dictionary, OffsetsPointingOutsideTheStringsFindNothingAndDoNotCrash) {
    // The header is whole, but the records point anywhere: every look-up
    // stays inside the file (AddressSanitizer would say otherwise).
    std::string bytes = dictionary_bytes(sample_dictionary());
    // The entry records start right after the header.
    const std::size_t entries_at = dict_header_size;
    const std::size_t count = sample_dictionary().entries.size();
    // count * 2 32-bit words are overwritten with distinct offsets just below 2^32, far outside
    // any string area.
    for (std::size_t i = 0; i < count * 2; ++i) put_u32_at(bytes, entries_at + i * 4, 0xFFFFFF00u + static_cast<std::uint32_t>(i));
    const Dictionary dictionary = Dictionary::from_bytes(bytes);
    // The header stays whole, so opening still succeeds; only the look-ups meet the bad offsets.
    ASSERT_EQ(dictionary.status(), DictStatus::ok);
    for (const auto& [key, _] : sample_dictionary().entries) EXPECT_TRUE(dictionary.equivalents(key).empty()) << key;
}

TEST(Dictionary, LengthsRunningPastTheStringsFindNothing) {
    std::string bytes = dictionary_bytes(sample_dictionary());
    // Every byte of the string area set to the largest length there is.
    const std::uint32_t strings_at = static_cast<std::uint8_t>(bytes[40]) | static_cast<std::uint8_t>(bytes[41]) << 8 |
                                     static_cast<std::uint8_t>(bytes[42]) << 16 | static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[43])) << 24;
    for (std::size_t i = strings_at; i < bytes.size(); ++i) bytes[i] = '\xFF';
    const Dictionary dictionary = Dictionary::from_bytes(bytes);
    EXPECT_TRUE(dictionary.equivalents("apple").empty());
    EXPECT_TRUE(dictionary.equivalents("zoo").empty());
}

TEST(DictionaryFile, IsReadFromDisk) {
    test::TempDir dir;
    const std::filesystem::path file = dir / dict_file_name;
    ASSERT_TRUE(test::write_file(file, dictionary_bytes(sample_dictionary())));
    const Dictionary dictionary = Dictionary::open(file);
    ASSERT_EQ(dictionary.status(), DictStatus::ok);
    // Opening from disk gives the same look-ups as from bytes: a phrase key with its two
    // equivalents in order.
    EXPECT_EQ(strings_of(dictionary.equivalents("take off")), (std::vector<std::string>{"起飞", "脱下"}));
}

TEST(DictionaryFile, MissingFileOrFolderIsMissing) {
    test::TempDir dir;
    EXPECT_EQ(Dictionary::open(dir / "no-such-file.dat").status(), DictStatus::missing);
    // A folder where the file should be cannot be read as one.
    EXPECT_EQ(Dictionary::open(dir.path()).status(), DictStatus::missing);
    // A default-built Dictionary has no file behind it and reports missing.
    EXPECT_EQ(Dictionary().status(), DictStatus::missing);
}

TEST(DictionaryFile, DamagedFilesAreDamaged) {
    test::TempDir dir;
    const std::string whole = dictionary_bytes(sample_dictionary());
    // Empty, plain text, the first half of a good file, and a header-sized run of zero bytes: a
    // file that exists but cannot be read as a dictionary is damaged, not missing.
    const std::vector<std::string> contents = {"", "not a dictionary at all, just some text\n", whole.substr(0, whole.size() / 2),
                                               std::string(dict_header_size, '\0')};
    for (const std::string& content : contents) {
        const std::filesystem::path file = dir / "damaged.dat";
        ASSERT_TRUE(test::write_file(file, content));
        EXPECT_EQ(Dictionary::open(file).status(), DictStatus::damaged) << content.size() << " bytes";
    }
}

}  // namespace
}  // namespace vorbel
