#include "services/offline_recognition.h"

#include "services/screen_text_prep.h"
#include "text/codepage.h"

namespace vorbel {

OfflineLines recognize_offline(TextReader& reader, std::string_view bmp, const Text& model_path) {
    OfflineLines out;
    const std::optional<GrayImage> image = gray_from_bmp(bmp);
    if (!image) return out;
    const ReadResult result = reader.read(prepare_screen_text(*image));
    switch (result.status) {
        case ReadStatus::ok:
            for (const std::string& line : result.lines) out.lines.push_back(utf8_to_cp936(line));
            break;
        case ReadStatus::model_missing:
            out.failure = model_missing_message + model_path;
            break;
        case ReadStatus::model_damaged:
            out.failure = model_damaged_message + model_path;
            break;
        case ReadStatus::failed:
            out.failure = offline_failed_message;
            break;
    }
    return out;
}

}  // namespace vorbel
