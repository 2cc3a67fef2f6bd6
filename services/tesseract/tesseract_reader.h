// The text reader built on the Tesseract library and its English model.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <string_view>

#include "services/text_reader.h"

namespace tesseract {
class TessBaseAPI;
}

namespace vorbel {

// The model's file name, as Debian's tesseract-ocr-eng package ships it.
inline constexpr const char* model_file_name = "eng.traineddata";

class TesseractReader final : public TextReader {
public:
    // Nothing is loaded yet: the model (about 4 MB, a good part of a second
    // to load) is loaded by the first read or load, on that caller's thread,
    // and kept.
    explicit TesseractReader(std::filesystem::path model);
    ~TesseractReader() override;
    TesseractReader(const TesseractReader&) = delete;
    TesseractReader& operator=(const TesseractReader&) = delete;

    // Loads the model unless it is loaded already: ok, model_missing or
    // model_damaged. A failed load is tried again by the next call, so a
    // model put in place later is found.
    ReadStatus load();

    // One image at a time: a second caller waits for the first.
    ReadResult read(const GrayImage& image) override;

    const std::filesystem::path& model() const { return model_; }

private:
    ReadStatus load_locked();

    const std::filesystem::path model_;
    std::mutex mutex_;
    std::unique_ptr<tesseract::TessBaseAPI> api_;
};

// Whether `data` is laid out as a Tesseract model file: a table of section
// offsets that all lie inside the file, in order, with the LSTM recognizer's
// section present. The library trusts this table, so a truncated or foreign
// file must be turned away before it gets there.
bool looks_like_model(std::string_view data);

}  // namespace vorbel
