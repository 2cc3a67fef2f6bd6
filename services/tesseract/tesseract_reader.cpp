#include "services/tesseract/tesseract_reader.h"

#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>

#include <algorithm>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "services/screen_text_prep.h"

namespace vorbel {

namespace {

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

// The model files a check has loaded, for the whole process: every reader
// of the same file trusts what one of them had checked.
class SoundModels {
public:
    bool known(const ModelIdentity& model) {
        std::lock_guard lock(mutex_);
        return std::find(models_.begin(), models_.end(), model) != models_.end();
    }
    void remember(const ModelIdentity& model) {
        std::lock_guard lock(mutex_);
        if (std::find(models_.begin(), models_.end(), model) == models_.end()) models_.push_back(model);
    }

private:
    std::mutex mutex_;
    std::vector<ModelIdentity> models_;
};

SoundModels& sound_models() {
    static SoundModels models;
    return models;
}

// What the library's cancel callback asks: the read's own cancel and the
// reader's closing. Remembers having said yes, as the library's result does
// not tell a cancelled page from a finished one.
struct CancelState {
    const ReadCancel* cancel;
    const std::atomic<bool>* stopping;
    bool said_yes = false;

    bool wanted_stop() {
        if (*stopping || (*cancel && (*cancel)())) said_yes = true;
        return said_yes;
    }
    static bool ask(void* self, int /*words*/) { return static_cast<CancelState*>(self)->wanted_stop(); }
};

}  // namespace

TesseractReader::TesseractReader(std::filesystem::path model, std::shared_ptr<ModelLoadCheck> first_load_check)
    : model_(std::move(model)), first_load_check_(std::move(first_load_check)) {}

TesseractReader::~TesseractReader() = default;

ReadStatus TesseractReader::load() {
    std::lock_guard lock(mutex_);
    return load_locked();
}

ReadStatus TesseractReader::load_locked() {
    if (api_) return ReadStatus::ok;
    std::error_code error;
    if (!std::filesystem::is_regular_file(model_, error)) return ReadStatus::model_missing;
    const std::filesystem::file_time_type modified = std::filesystem::last_write_time(model_, error);
    const std::optional<std::string> data = read_model_file(model_);
    if (!data) return ReadStatus::model_missing;
    if (!looks_like_model(*data)) return ReadStatus::model_damaged;

    if (first_load_check_) {
        const ModelIdentity identity{data->size(), error ? 0 : modified.time_since_epoch().count(),
                                     model_digest(*data)};
        if (identity.digest.empty() || !sound_models().known(identity)) {
            switch (first_load_check_->check(model_, identity.digest)) {
                case ModelVerdict::loads:
                    // Without a digest the bytes are not known again: the
                    // next reader checks once more.
                    if (!identity.digest.empty()) sound_models().remember(identity);
                    break;
                case ModelVerdict::damaged:
                    return ReadStatus::model_damaged;
                case ModelVerdict::changed:
                case ModelVerdict::not_checked:
                    return ReadStatus::failed;
            }
        }
    }
    api_ = load_model(*data);
    return api_ ? ReadStatus::ok : ReadStatus::model_damaged;
}

ReadResult TesseractReader::read(const GrayImage& image, const ReadCancel& cancel) {
    std::lock_guard lock(mutex_);
    if ((cancel && cancel()) || !begin_read()) return {ReadStatus::cancelled, {}};
    // Marked idle however the read ends, so stop() never waits for nothing.
    struct IdleAtEnd {
        TesseractReader& reader;
        ~IdleAtEnd() { reader.end_read(); }
    } idle_at_end{*this};
    return read_locked(image, cancel);
}

ReadResult TesseractReader::read_locked(const GrayImage& image, const ReadCancel& cancel) {
    ReadResult result;
    result.status = load_locked();
    if (result.status != ReadStatus::ok) return result;
    if (image.width <= 0 || image.height <= 0) return result;  // nothing to read: no lines
    if (image.width > largest_read_side || image.height > largest_read_side ||
        std::int64_t{image.width} * image.height > largest_read_area) {
        result.status = ReadStatus::failed;  // prepare_screen_text makes nothing this large
        return result;
    }

    api_->SetImage(image.pixels.data(), image.width, image.height, 1, image.width);
    // Screen text scaled up as prepare_screen_text does reads like a page
    // scanned at about 300 dots per inch; saying so spares the estimate.
    api_->SetSourceResolution(300);
    CancelState state{&cancel, &stopping_};
    tesseract::ETEXT_DESC monitor;
    monitor.cancel = &CancelState::ask;
    monitor.cancel_this = &state;
    const int recognized = api_->Recognize(&monitor);
    // The page is not looked at before the layout is found: a cancel asked
    // for in the meantime is heeded here.
    if (state.said_yes || state.wanted_stop()) {
        api_->Clear();
        result.status = ReadStatus::cancelled;
        return result;
    }
    std::unique_ptr<char[]> text(recognized == 0 ? api_->GetUTF8Text() : nullptr);
    api_->Clear();
    if (!text) {
        result.status = ReadStatus::failed;
        return result;
    }
    result.lines = split_lines(text.get());
    return result;
}

bool TesseractReader::stop(std::chrono::milliseconds wait) {
    std::unique_lock lock(busy_mutex_);
    stopping_ = true;
    return idle_.wait_for(lock, wait, [this] { return !busy_; });
}

// Under busy_mutex_, so that stop() either sees this read as busy or this
// read sees it stopping, never neither.
bool TesseractReader::begin_read() {
    std::lock_guard lock(busy_mutex_);
    if (stopping_) return false;
    busy_ = true;
    reading_ = true;
    return true;
}

void TesseractReader::end_read() {
    {
        std::lock_guard lock(busy_mutex_);
        busy_ = false;
        reading_ = false;
    }
    idle_.notify_all();
}

}  // namespace vorbel
