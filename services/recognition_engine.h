// A recognition engine: turns the image of one job into recognised lines.
// Every mode of main_window has one (see recognition_engines.h); the worker
// that runs it shows what it gives in the job's result panel, so an engine
// only recognises and never touches the panel itself.
#pragma once

#include <utility>
#include <vector>

#include "services/recognition_job.h"
#include "text/text_types.h"

namespace vorbel {

// What an engine gives back: the recognised lines, in reading order, or the
// reason it could not recognise anything. An image without any text gives
// neither.
struct RecognitionResult {
    std::vector<Text> lines;
    Text failure;  // shown to the user as it is; empty when nothing failed

    static RecognitionResult recognised(std::vector<Text> lines) { return {std::move(lines), {}}; }
    static RecognitionResult failed(Text why) { return {{}, std::move(why)}; }
    bool has_failed() const { return !failure.empty(); }
};

class RecognitionEngine {
public:
    virtual ~RecognitionEngine() = default;
    // Recognises the job's image. Runs on a worker thread, never on the
    // user-interface thread, and may block for as long as it needs; several
    // engines may run at once, each made for its own job.
    virtual RecognitionResult recognize(const RecognitionJob& job) = 0;
};

}  // namespace vorbel
