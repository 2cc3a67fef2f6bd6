// A model file as the recognition library takes it: its bytes, the check of
// their section table, and the load itself.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tesseract {
class TessBaseAPI;
}

namespace vorbel {

// The file's bytes, or nothing when it cannot be opened or read.
std::optional<std::string> read_model_file(const std::filesystem::path& path);

// Whether `data` is laid out as a Tesseract model file: a table of section
// offsets that all lie inside the file, in order, with the LSTM recognizer's
// section present. The library trusts this table, so a truncated or foreign
// file must be turned away before it gets there.
bool looks_like_model(std::string_view data);

// The library with the model `data` loaded, set up for reading screen text;
// nothing when the library refuses it. May abort on damaged sections: only
// bytes a child process has loaded may be loaded in the program's own.
std::unique_ptr<tesseract::TessBaseAPI> load_model(const std::string& data);

}  // namespace vorbel
