/*
 * Looks up the mode's row and answers from its maker: whether one exists, or a new engine from it;
 * nullptr without a row or maker.
 */
#include "services/recognition_engines.h"

namespace vorbel {

bool has_recognition_engine(RecognitionMode mode) {
    const RecognitionModeRow* row = mode_row(mode);
    return row && row->make_engine;
}

std::unique_ptr<RecognitionEngine> make_recognition_engine(RecognitionMode mode, const ServiceContext& context) {
    const RecognitionModeRow* row = mode_row(mode);
    return row && row->make_engine ? row->make_engine(context) : nullptr;
}

}  // namespace vorbel
