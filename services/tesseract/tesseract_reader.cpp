#include "services/tesseract/tesseract_reader.h"

#include <leptonica/allheaders.h>
#include <tesseract/baseapi.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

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

// The file's bytes, or nothing when it cannot be opened or read.
std::optional<std::string> read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return data;
}

std::vector<std::string> split_lines(const char* text) {
    std::vector<std::string> lines;
    std::string line;
    auto flush = [&] {
        const auto end = line.find_last_not_of(" \t\r");
        if (end != std::string::npos) lines.push_back(line.substr(0, end + 1));
        line.clear();
    };
    for (const char* p = text; *p; ++p) {
        if (*p == '\n') flush();
        else line += *p;
    }
    flush();
    return lines;
}

}  // namespace

bool looks_like_model(std::string_view data) {
    if (data.size() < 4) return false;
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

TesseractReader::TesseractReader(std::filesystem::path model) : model_(std::move(model)) {}

TesseractReader::~TesseractReader() = default;

ReadStatus TesseractReader::load() {
    std::lock_guard lock(mutex_);
    return load_locked();
}

ReadStatus TesseractReader::load_locked() {
    if (api_) return ReadStatus::ok;
    std::error_code error;
    if (!std::filesystem::is_regular_file(model_, error)) return ReadStatus::model_missing;
    const std::optional<std::string> data = read_file(model_);
    if (!data) return ReadStatus::model_missing;
    if (!looks_like_model(*data) || data->size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return ReadStatus::model_damaged;
    }
    // The library's complaints about image formats it was built without
    // (none are: pixels come in memory) would only clutter standard error,
    // which the command line uses for its own messages.
    setMsgSeverity(L_SEVERITY_NONE);
    auto api = std::make_unique<tesseract::TessBaseAPI>();
    // Only the LSTM recognizer: the legacy one is not built into every copy
    // of the library and reads screen text no better.
    if (api->Init(data->data(), static_cast<int>(data->size()), "eng", tesseract::OEM_LSTM_ONLY, nullptr, 0,
                  nullptr, nullptr, false, nullptr) != 0) {
        return ReadStatus::model_damaged;
    }
    // A selection is one block of text, not a page with columns.
    api->SetPageSegMode(tesseract::PSM_SINGLE_BLOCK);
    api_ = std::move(api);
    return ReadStatus::ok;
}

ReadResult TesseractReader::read(const GrayImage& image) {
    std::lock_guard lock(mutex_);
    ReadResult result;
    result.status = load_locked();
    if (result.status != ReadStatus::ok) return result;
    if (image.width <= 0 || image.height <= 0) return result;  // nothing to read: no lines

    api_->SetImage(image.pixels.data(), image.width, image.height, 1, image.width);
    // Screen text scaled up as prepare_screen_text does reads like a page
    // scanned at about 300 dots per inch; saying so spares the estimate.
    api_->SetSourceResolution(300);
    std::unique_ptr<char[]> text(api_->GetUTF8Text());
    api_->Clear();
    if (!text) {
        result.status = ReadStatus::failed;
        return result;
    }
    result.lines = split_lines(text.get());
    return result;
}

}  // namespace vorbel
