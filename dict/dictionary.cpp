/*
 * Loads the dictionary file whole into one string and answers look-ups by binary search over its
 * sorted record tables in place. open checks the path and size and reads the file once, then
 * from_bytes checks the magic, version, recorded size and table bounds before keeping the offsets.
 * Any failed check leaves the status damaged, or missing for an unreadable file, and then every
 * find returns nothing. Every string read through an offset is bounded by the string area, so a
 * bad offset or length gives an empty view.
 */
#include "dict/dictionary.h"

#include <fstream>
#include <system_error>

#include "dict/dict_file.h"

namespace vorbel {

namespace {

std::uint32_t read_u32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    // Little-endian: the byte at `at + 3` is shifted in first and ends as the high byte, so bytes
    // 01 00 00 00 give 1. The caller must make sure four bytes are there.
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

std::uint64_t read_u64(std::string_view bytes, std::size_t at) {
    // The low word comes first, as every number in the file is little-endian.
    return read_u32(bytes, at) | static_cast<std::uint64_t>(read_u32(bytes, at + 4)) << 32;
}

bool table_fits(std::uint64_t offset, std::uint64_t count, std::uint64_t file_size) {
    // Offset and count are both 32-bit, so offset + count × 8 cannot wrap in 64 bits.
    return offset >= dict_header_size && offset + count * dict_record_size <= file_size;
}

// Empty items are dropped, so "a\t\tb\t" gives "a" and "b"; empty input gives no items.
std::vector<std::string_view> split_items(std::string_view items) {
    std::vector<std::string_view> result;
    while (!items.empty()) {
        const std::size_t tab = items.find('\t');
        const std::string_view item = items.substr(0, tab);
        if (!item.empty()) result.push_back(item);
        if (tab == std::string_view::npos) break;
        items.remove_prefix(tab + 1);
    }
    return result;
}

}  // namespace

Dictionary Dictionary::open(const std::filesystem::path& path) {
    Dictionary missing;
    std::error_code error;
    // The error_code overloads do not throw; a path that is absent or not a regular file counts as
    // missing, not damaged.
    if (!std::filesystem::is_regular_file(path, error)) return missing;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) return missing;
    // Too large or too small to be a dictionary: refused as damaged without reading it.
    if (size > largest_dict_file || size < dict_header_size) {
        Dictionary damaged;
        damaged.status_ = DictStatus::damaged;
        return damaged;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) return missing;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    file.read(bytes.data(), static_cast<std::streamsize>(size));
    // A file that shrank while it was read is short of what its header says.
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    return from_bytes(std::move(bytes));
}

Dictionary Dictionary::from_bytes(std::string bytes) {
    Dictionary dictionary;
    // Damaged from the start, so each early return below reports damaged.
    dictionary.status_ = DictStatus::damaged;
    const std::string_view view(bytes);
    if (view.size() < dict_header_size || view.substr(0, dict_magic.size()) != dict_magic) return dictionary;
    if (read_u32(view, 8) != dict_format_version) return dictionary;
    const std::uint32_t entry_count = read_u32(view, 12);
    const std::uint32_t form_count = read_u32(view, 16);
    const std::uint64_t size = read_u64(view, 24);
    const std::uint64_t entries_at = read_u32(view, 32);
    const std::uint64_t forms_at = read_u32(view, 36);
    const std::uint64_t strings_at = read_u32(view, 40);
    const std::uint64_t strings_size = read_u32(view, 44);
    // The recorded size must equal the bytes actually read, which also catches a file that shrank
    // during the read.
    if (size != view.size()) return dictionary;
    if (!table_fits(entries_at, entry_count, size) || !table_fits(forms_at, form_count, size)) return dictionary;
    // The string area must run exactly to the end of the file.
    if (strings_at < dict_header_size || strings_at + strings_size != size) return dictionary;

    dictionary.bytes_ = std::move(bytes);
    dictionary.entry_count_ = entry_count;
    dictionary.entries_ = {static_cast<std::size_t>(entries_at), entry_count};
    dictionary.forms_ = {static_cast<std::size_t>(forms_at), form_count};
    dictionary.strings_offset_ = static_cast<std::size_t>(strings_at);
    dictionary.strings_size_ = static_cast<std::size_t>(strings_size);
    dictionary.status_ = DictStatus::ok;
    return dictionary;
}

std::string_view Dictionary::short_string(std::size_t offset) const {
    if (offset >= strings_size_) return {};
    const std::size_t length = static_cast<unsigned char>(bytes_[strings_offset_ + offset]);
    // The length byte's own byte is subtracted, so with a 10-byte area a string at offset 9 may
    // hold no bytes; a length of 1 there gives an empty view.
    if (length > strings_size_ - offset - 1) return {};
    return std::string_view(bytes_).substr(strings_offset_ + offset + 1, length);
}

std::string_view Dictionary::long_string(std::size_t offset) const {
    // Checking strings_size_ < 2 first keeps strings_size_ - 2 from wrapping.
    if (strings_size_ < 2 || offset > strings_size_ - 2) return {};
    const std::size_t at = strings_offset_ + offset;
    const std::size_t length =
        static_cast<unsigned char>(bytes_[at]) | static_cast<std::size_t>(static_cast<unsigned char>(bytes_[at + 1])) << 8;
    if (length > strings_size_ - offset - 2) return {};
    return std::string_view(bytes_).substr(at + 2, length);
}

std::uint32_t Dictionary::record_field(const Table& table, std::uint32_t index, std::size_t field) const {
    // Field 0 is the key's offset and field 1 the value's; from_bytes checked the table bounds, so
    // this read stays inside bytes_ whenever the status is ok.
    return read_u32(bytes_, table.offset + std::size_t{index} * dict_record_size + field * 4);
}

std::string_view Dictionary::find(const Table& table, std::string_view key) const {
    // The status check also keeps record_field from reading tables of a dictionary that failed its
    // checks.
    if (status_ != DictStatus::ok || key.empty()) return {};
    std::uint32_t low = 0;
    std::uint32_t high = table.count;
    while (low < high) {
        const std::uint32_t middle = low + (high - low) / 2;
        const std::string_view stored = short_string(record_field(table, middle, 0));
        // string_view compares chars as unsigned bytes, matching the tables' order by the keys'
        // bytes; an unreadable stored key reads as empty and sorts first.
        const int order = stored.compare(key);
        if (order == 0) return long_string(record_field(table, middle, 1));
        if (order < 0) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return {};
}

std::vector<std::string_view> Dictionary::equivalents(std::string_view key) const {
    return split_items(find(entries_, key));
}

// A key whose stored value is empty counts as absent.
bool Dictionary::contains(std::string_view key) const { return !find(entries_, key).empty(); }

std::vector<std::string_view> Dictionary::irregular_headwords(std::string_view form) const {
    return split_items(find(forms_, form));
}

}  // namespace vorbel
