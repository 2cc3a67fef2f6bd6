#include "services/tesseract/model_file.h"

#include <leptonica/allheaders.h>
#include <tesseract/baseapi.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <system_error>

namespace vorbel {

namespace {

// The model file's section table: a count, then one 64-bit offset per
// section, -1 for an absent one.
constexpr std::uint32_t largest_section_count = 1000;
constexpr std::uint32_t lstm_section = 17;

std::uint64_t read_le(std::string_view data, std::size_t offset, int size) {
    std::uint64_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | static_cast<std::uint8_t>(data[offset + i]);
    return value;
}

}  // namespace

std::optional<std::string> read_model_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // In one read where the size is known; a file that grows meanwhile is
    // read to its end all the same.
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    std::string data;
    if (!error && size <= static_cast<std::uintmax_t>(std::numeric_limits<int>::max())) {
        data.resize(static_cast<std::size_t>(size));
        in.read(data.data(), static_cast<std::streamsize>(size));
        data.resize(static_cast<std::size_t>(in.gcount()));
        if (in.bad()) return std::nullopt;
        if (!in) return data;  // ended early: it shrank
    }
    data.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return data;
}

bool looks_like_model(std::string_view data) {
    if (data.size() < 4 || data.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return false;
    const std::uint64_t count = read_le(data, 0, 4);
    if (count <= lstm_section || count > largest_section_count) return false;
    const std::uint64_t table_end = 4 + 8 * count;
    if (data.size() < table_end) return false;
    std::uint64_t previous = table_end;
    bool lstm = false;
    for (std::uint64_t i = 0; i < count; ++i) {
        const auto offset = static_cast<std::int64_t>(read_le(data, 4 + 8 * i, 8));
        if (offset == -1) continue;
        if (offset < static_cast<std::int64_t>(previous) || static_cast<std::uint64_t>(offset) > data.size()) {
            return false;
        }
        previous = static_cast<std::uint64_t>(offset);
        if (i == lstm_section) lstm = true;
    }
    return lstm;
}

std::unique_ptr<tesseract::TessBaseAPI> load_model(const std::string& data) {
    // The library's complaints about image formats it was built without
    // (none are: pixels come in memory) would only clutter standard error,
    // which the command line uses for its own messages.
    setMsgSeverity(L_SEVERITY_NONE);
    auto api = std::make_unique<tesseract::TessBaseAPI>();
    // Only the LSTM recognizer: the legacy one is not built into every copy
    // of the library and reads screen text no better.
    if (api->Init(data.data(), static_cast<int>(data.size()), "eng", tesseract::OEM_LSTM_ONLY, nullptr, 0, nullptr,
                  nullptr, false, nullptr) != 0) {
        return nullptr;
    }
    // A selection is one block of text, not a page with columns.
    api->SetPageSegMode(tesseract::PSM_SINGLE_BLOCK);
    return api;
}

}  // namespace vorbel
