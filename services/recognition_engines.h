// The engine of each recognition mode, made by the maker in the mode's row
// (services/recognition_mode.cpp).
#pragma once

#include <memory>

#include "services/recognition_engine.h"
#include "services/recognition_mode.h"
#include "services/service_context.h"

namespace vorbel {

// Whether `mode` has an engine; none never has one.
bool has_recognition_engine(RecognitionMode mode);

// A new engine for one job of `mode`, working through `context` (which it
// copies); nothing when the mode has no engine.
std::unique_ptr<RecognitionEngine> make_recognition_engine(RecognitionMode mode, const ServiceContext& context);

}  // namespace vorbel
