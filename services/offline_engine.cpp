#include "services/offline_engine.h"

#include "services/screen_text_prep.h"
#include "text/codepage.h"

namespace vorbel {

std::optional<ReadResult> read_bmp_text(TextReader& reader, std::string_view bmp, const ReadCancel& cancel) {
    const std::optional<GrayImage> image = gray_from_bmp(bmp);
    if (!image) return std::nullopt;
    return reader.read(prepare_screen_text(*image), cancel);
}

RecognitionResult recognize_offline(TextReader& reader, std::string_view bmp, const Text& model_path,
                                    const ReadCancel& cancel) {
    std::optional<ReadResult> read = read_bmp_text(reader, bmp, cancel);
    if (!read) return {};
    switch (read->status) {
        case ReadStatus::ok: {
            std::vector<Text> lines;
            for (const std::string& line : read->lines) lines.push_back(utf8_to_cp936(line));
            return RecognitionResult::recognised(std::move(lines));
        }
        case ReadStatus::model_missing:
            return RecognitionResult::failed(model_missing_message + model_path);
        case ReadStatus::model_damaged:
            return RecognitionResult::failed(model_damaged_message + model_path);
        case ReadStatus::cancelled:
            return {};  // replaced: its panel is stale, nothing would be seen
        case ReadStatus::failed:
            break;
    }
    return RecognitionResult::failed(offline_failed_message);
}

RecognitionResult OfflineEngine::recognize(const RecognitionJob& job) {
    if (!context_.text_reader) return RecognitionResult::failed(offline_failed_message);
    const std::string_view image = job.image ? std::string_view(*job.image) : std::string_view();
    return recognize_offline(*context_.text_reader, image, context_.model_path, job.replaced);
}

}  // namespace vorbel
