// The offline text recognizer as the rest of the program sees it: a grey
// picture in, the lines of text read from it out.
#pragma once

#include <string>
#include <vector>

#include "services/gray_image.h"

namespace vorbel {

enum class ReadStatus {
    ok,             // the lines were read (there may be none)
    model_missing,  // the model file is not where it should be
    model_damaged,  // the model file is there but cannot be loaded
    failed,         // the recognizer gave up on this image
};

struct ReadResult {
    ReadStatus status = ReadStatus::failed;
    std::vector<std::string> lines;  // UTF-8, top to bottom, none empty
};

class TextReader {
public:
    virtual ~TextReader() = default;
    // Reads the text of `image`, which is already prepared for reading
    // (prepare_screen_text). May be called from several threads at once:
    // an implementation serialises what cannot run twice.
    virtual ReadResult read(const GrayImage& image) = 0;
};

}  // namespace vorbel
