// The text reader built on the Tesseract library and its English model.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <condition_variable>
#include <mutex>
#include <string>

#include "services/tesseract/model_check.h"
#include "services/tesseract/model_file.h"
#include "services/text_reader.h"

namespace tesseract {
class TessBaseAPI;
}

namespace vorbel {

// The model's file name, as Debian's tesseract-ocr-eng package ships it.
inline constexpr const char* model_file_name = "eng.traineddata";

// What a model file that was loaded once is known again by.
struct ModelIdentity {
    std::uintmax_t size = 0;
    std::int64_t modified = 0;  // the file's last write time, in the file system's ticks
    std::string digest;         // model_digest of its bytes
    bool operator==(const ModelIdentity&) const = default;
};

class TesseractReader final : public TextReader {
public:
    // Nothing is loaded yet: the model (about 4 MB, a good part of a second
    // to load) is loaded by the first read or load, on that caller's thread,
    // and kept. With `first_load_check`, a model file is loaded in this
    // process only once the check has loaded the same bytes elsewhere (the
    // program's readers have one: the library may abort on a damaged file);
    // a file checked once in this process, by any reader, is known again by
    // its size, time and digest and not checked again. Without one the model
    // is loaded here straight away, which only a model known to be sound may
    // be (the benchmarks' system model).
    explicit TesseractReader(std::filesystem::path model, std::shared_ptr<ModelLoadCheck> first_load_check = nullptr);
    ~TesseractReader() override;
    TesseractReader(const TesseractReader&) = delete;
    TesseractReader& operator=(const TesseractReader&) = delete;

    // Loads the model unless it is loaded already: ok, model_missing,
    // model_damaged, or failed when the file could not be checked (it
    // changed while it was, or no check could be run). A failed load is
    // tried again by the next call, so a model put in place later is found.
    ReadStatus load();

    // One image at a time: a second caller waits for the first. An image
    // beyond largest_read_side or largest_read_area is not read: failed.
    using TextReader::read;
    ReadResult read(const GrayImage& image, const ReadCancel& cancel) override;

    // The program is closing: a running read is cancelled and every later
    // one gives `cancelled` at once. Waits at most `wait` for a running read
    // to end; whether none runs any more.
    bool stop(std::chrono::milliseconds wait);

    // Whether a read is inside the library now (for tests that must catch
    // one in the middle).
    bool reading() const { return reading_; }

    const std::filesystem::path& model() const { return model_; }

private:
    ReadStatus load_locked();
    ReadResult read_locked(const GrayImage& image, const ReadCancel& cancel);
    bool begin_read();
    void end_read();

    const std::filesystem::path model_;
    const std::shared_ptr<ModelLoadCheck> first_load_check_;
    std::mutex mutex_;  // one read at a time
    // Whether a read holds mutex_, for stop() to wait on. A timed lock of
    // mutex_ would do the same, but ThreadSanitizer does not see timed
    // locks and would report every later unlock.
    std::mutex busy_mutex_;
    std::condition_variable idle_;
    bool busy_ = false;
    std::unique_ptr<tesseract::TessBaseAPI> api_;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> reading_{false};
};

}  // namespace vorbel
