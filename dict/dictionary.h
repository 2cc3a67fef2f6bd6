// The offline English-Chinese dictionary: the file vorbel-dict.dat
// (dict/dict_file.h) read into memory whole, and looked up in place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vorbel {

enum class DictStatus {
    ok,
    missing,  // no file, or one that cannot be read
    damaged,  // not a dictionary file of this format, or cut short
};

class Dictionary {
public:
    // No file: every look-up finds nothing, status() is missing.
    Dictionary() = default;

    // Reads the file with one read after checking its size, then checks
    // its header. Never throws for what the file holds.
    static Dictionary open(const std::filesystem::path& path);
    // The same checks on a file's bytes already in memory.
    static Dictionary from_bytes(std::string bytes);

    DictStatus status() const { return status_; }
    bool usable() const { return status_ == DictStatus::ok; }
    std::uint32_t entry_count() const { return entry_count_; }

    // The Chinese equivalents of a key exactly as stored (lower case, one
    // space between words), best first; empty when the key is not there.
    // The views point into this dictionary.
    std::vector<std::string_view> equivalents(std::string_view key) const;
    bool contains(std::string_view key) const;
    // The headwords of an irregular form ("went" -> "go"), as WordNet's
    // lists give them; empty for any other word.
    std::vector<std::string_view> irregular_headwords(std::string_view form) const;

private:
    struct Table {
        std::size_t offset = 0;
        std::uint32_t count = 0;
    };

    // The value stored for `key` in `table`, as its raw bytes; nothing
    // found gives an empty view.
    std::string_view find(const Table& table, std::string_view key) const;
    std::string_view short_string(std::size_t offset) const;
    std::string_view long_string(std::size_t offset) const;
    std::uint32_t record_field(const Table& table, std::uint32_t index, std::size_t field) const;

    DictStatus status_ = DictStatus::missing;
    std::string bytes_;
    std::uint32_t entry_count_ = 0;
    Table entries_;
    Table forms_;
    std::size_t strings_offset_ = 0;
    std::size_t strings_size_ = 0;
};

}  // namespace vorbel
