// What one recognition worker is handed when it starts. The image is an
// immutable snapshot: a later selection replaces the program's current
// image without touching what a running worker holds.
#pragma once

#include <functional>
#include <memory>

#include "services/recognition_mode.h"
#include "services/result_panel.h"
#include "text/text_types.h"

namespace vorbel {

struct RecognitionJob {
    RecognitionMode mode = RecognitionMode::none;
    std::shared_ptr<const Bytes> image;          // cropped_image at the click
    std::shared_ptr<ResultPanel> panel;
    // True once a newer recognition has replaced this one (its panel is then
    // stale); an engine may stop early. Empty: never replaced.
    std::function<bool()> replaced;
};

}  // namespace vorbel
