// The offline text recognizer as the rest of the program sees it: a grey
// picture in, the lines of text read from it out.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "services/gray_image.h"

namespace vorbel {

enum class ReadStatus {
    ok,             // the lines were read (there may be none)
    model_missing,  // the model file is not where it should be
    model_damaged,  // the model file is there but cannot be loaded
    failed,         // the recognizer gave up on this image
    cancelled,      // the read was stopped before it ended: no one wants its lines any more
};

struct ReadResult {
    ReadStatus status = ReadStatus::failed;
    std::vector<std::string> lines;  // UTF-8, top to bottom, none empty
};

// Asked now and then while a read runs, on the reading thread: true once
// the read's result is no longer wanted (a newer recognition has replaced
// it). An empty function never cancels.
using ReadCancel = std::function<bool()>;

class TextReader {
public:
    virtual ~TextReader() = default;
    // Reads the text of `image`, which is already prepared for reading
    // (prepare_screen_text). May be called from several threads at once:
    // an implementation serialises what cannot run twice. A read whose
    // `cancel` turns true gives up as soon as the recognizer next asks, with
    // `cancelled`, also while it still waits for an earlier read.
    virtual ReadResult read(const GrayImage& image, const ReadCancel& cancel) = 0;
    ReadResult read(const GrayImage& image) { return read(image, {}); }
};

}  // namespace vorbel
