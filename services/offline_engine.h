// Engine of the offline mode: reads the job's image on this machine with
// the context's text reader; no network, no account, no token.
#pragma once

#include <optional>
#include <string_view>

#include "services/recognition_engine.h"
#include "services/service_context.h"
#include "services/text_reader.h"
#include "services/texts.h"

namespace vorbel {

// Its messages (model_missing_message, model_damaged_message,
// offline_failed_message) are in services/texts.txt.

// Reads the 24- or 32-bit BMP file image `bmp` with `reader` after preparing
// it as screen text, as the reader gives it (lines in UTF-8). Nothing when
// `bmp` is no such image. `cancel` stops the read (TextReader::read).
std::optional<ReadResult> read_bmp_text(TextReader& reader, std::string_view bmp, const ReadCancel& cancel = {});

// Reads the 24- or 32-bit BMP file image `bmp` with `reader` after preparing
// it as screen text; the lines come back in code page 936. An image that is
// no such BMP (an empty crop) gives neither lines nor a failure, and so does
// a read that `cancel` stopped. A missing or damaged model gives its message
// followed by `model_path`.
RecognitionResult recognize_offline(TextReader& reader, std::string_view bmp, const Text& model_path,
                                    const ReadCancel& cancel = {});

class OfflineEngine final : public RecognitionEngine {
public:
    explicit OfflineEngine(const ServiceContext& context) : context_(context) {}
    // A failure when the context has no reader. A job that a newer one
    // replaces stops its read.
    RecognitionResult recognize(const RecognitionJob& job) override;

private:
    ServiceContext context_;
};

}  // namespace vorbel
