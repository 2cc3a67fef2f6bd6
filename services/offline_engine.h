// Engine of the offline mode: reads the job's image on this machine with
// the context's text reader; no network, no account, no token.
#pragma once

#include <string_view>

#include "services/recognition_engine.h"
#include "services/service_context.h"
#include "services/text_reader.h"

namespace vorbel {

inline constexpr const char* model_missing_message =
    "\xD5\xD2\xB2\xBB\xB5\xBD\xC0\xEB\xCF\xDF\xCA\xB6\xB1\xF0\xB5\xC4\xC4\xA3\xD0\xCD\xCE\xC4\xBC\xFE\xA3\xBA";  // 找不到离线识别的模型文件：
inline constexpr const char* model_damaged_message =
    "\xC0\xEB\xCF\xDF\xCA\xB6\xB1\xF0\xB5\xC4\xC4\xA3\xD0\xCD\xCE\xC4\xBC\xFE\xD2\xD1\xCB\xF0\xBB\xB5\xA3\xBA";  // 离线识别的模型文件已损坏：
inline constexpr const char* offline_failed_message =
    "\xC0\xEB\xCF\xDF\xCA\xB6\xB1\xF0\xCA\xA7\xB0\xDC\xA1\xA3";  // 离线识别失败。

// Reads the 24- or 32-bit BMP file image `bmp` with `reader` after preparing
// it as screen text; the lines come back in code page 936. An image that is
// no such BMP (an empty crop) gives neither lines nor a failure. A missing or
// damaged model gives its message followed by `model_path`.
RecognitionResult recognize_offline(TextReader& reader, std::string_view bmp, const Text& model_path);

class OfflineEngine final : public RecognitionEngine {
public:
    explicit OfflineEngine(const ServiceContext& context) : context_(context) {}
    // A failure when the context has no reader.
    RecognitionResult recognize(const RecognitionJob& job) override;

private:
    ServiceContext context_;
};

}  // namespace vorbel
