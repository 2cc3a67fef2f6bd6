/*
 * Turns a DictContent into dictionary file bytes in this order: a header, the entry records, the
 * irregular-form records, then one string area shared by both tables. put_table appends keys and
 * tab-joined values to that area and records their offsets. dictionary_bytes then derives each
 * section's position from those lengths and writes the header. sample_dictionary supplies a small
 * fixed content for tests.
 */
#include "tests/support/dict_builder.h"

#include <cstdint>

#include "dict/dict_file.h"

namespace vorbel::test {

namespace {

// Writes the lowest byte first, so 0x01020304 becomes the bytes 04 03 02 01.
void put_u32(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Writes the low 32 bits first, then the high 32 bits.
void put_u64(std::string& out, std::uint64_t value) {
    put_u32(out, static_cast<std::uint32_t>(value));
    put_u32(out, static_cast<std::uint32_t>(value >> 32));
}

// An empty list gives an empty string, and a single item gives itself with no tab.
std::string tab_joined(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) {
        if (!text.empty()) text += '\t';
        text += item;
    }
    return text;
}

// Writes the records of one table and their strings (std::map keeps the
// keys in byte order, as the file wants them).
void put_table(const std::map<std::string, std::vector<std::string>>& table, std::string& records,
               std::string& strings) {
    // Each record is two 32-bit offsets into the string area, one for the key and one for the
    // value. Keys carry a one-byte length and values a two-byte length, low byte first. So keys
    // must stay under 256 bytes and values under 65536. For example, "go" is stored as 02 'g' 'o',
    // and its value, two 3-byte characters joined by a tab, is 7 bytes, written 07 00.
    for (const auto& [key, values] : table) {
        put_u32(records, static_cast<std::uint32_t>(strings.size()));
        strings += static_cast<char>(key.size());
        strings += key;
        const std::string value = tab_joined(values);
        put_u32(records, static_cast<std::uint32_t>(strings.size()));
        strings += static_cast<char>(value.size() & 0xFF);
        strings += static_cast<char>(value.size() >> 8);
        strings += value;
    }
}

}  // namespace

std::string dictionary_bytes(const DictContent& content) {
    std::string entry_records;
    std::string form_records;
    std::string strings;
    put_table(content.entries, entry_records, strings);
    // Both tables write into the same `strings`, so the form offsets continue after the entry
    // strings.
    put_table(content.irregular, form_records, strings);
    // Sections lie back to back, and each record is 8 bytes. The sample's 25 entries and 5 forms
    // therefore put forms_at 200 bytes and strings_at 240 bytes past the header.
    const std::uint64_t entries_at = dict_header_size;
    const std::uint64_t forms_at = entries_at + entry_records.size();
    const std::uint64_t strings_at = forms_at + form_records.size();
    const std::uint64_t size = strings_at + strings.size();

    // The header holds, in this order: the magic, the version, both record counts, a zero word,
    // the 64-bit total size, the three section offsets and the string-area length.
    std::string out(dict_magic);
    put_u32(out, dict_format_version);
    put_u32(out, static_cast<std::uint32_t>(content.entries.size()));
    put_u32(out, static_cast<std::uint32_t>(content.irregular.size()));
    put_u32(out, 0);
    put_u64(out, size);
    put_u32(out, static_cast<std::uint32_t>(entries_at));
    put_u32(out, static_cast<std::uint32_t>(forms_at));
    put_u32(out, static_cast<std::uint32_t>(strings_at));
    put_u32(out, static_cast<std::uint32_t>(strings.size()));
    return out + entry_records + form_records + strings;
}

DictContent sample_dictionary() {
    DictContent content;
    content.entries = {
        {"apple", {"苹果"}},
        {"application", {"应用", "申请"}},
        {"as", {"作为", "如同"}},
        {"as well as", {"以及", "和"}},
        {"box", {"盒子", "箱子"}},
        {"cancel", {"取消", "撤销"}},
        {"child", {"孩子", "儿童"}},
        {"credit card", {"信用卡"}},
        {"go", {"去", "走"}},
        {"happy", {"快乐", "高兴"}},
        {"is", {"是"}},
        {"make", {"做", "制造"}},
        {"memory", {"内存", "记忆"}},
        {"mouse", {"老鼠", "鼠标"}},
        {"off", {"离开"}},
        {"of", {"的"}},
        {"plane", {"飞机"}},
        {"run", {"跑", "运行"}},
        {"stop", {"停止", "停"}},
        {"study", {"学习", "研究"}},
        {"take", {"拿", "取"}},
        {"take off", {"起飞", "脱下"}},
        {"the", {"这"}},
        {"well", {"好", "井"}},
        {"zoo", {"动物园"}},
    };
    // Every headword named here is also a key in `entries`, so a lookup through a form always
    // reaches a translation.
    content.irregular = {
        {"children", {"child"}},
        {"mice", {"mouse"}},
        {"ran", {"run"}},
        {"took", {"take"}},
        {"went", {"go"}},
    };
    return content;
}

}  // namespace vorbel::test
