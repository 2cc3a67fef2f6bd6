// The engine of each recognition mode. This is the one place that knows
// which engines exist: a new engine is added to the table in
// recognition_engines.cpp, under the mode main_window gives it.
#pragma once

#include <cstdint>
#include <memory>

#include "services/recognition_engine.h"
#include "services/service_context.h"

namespace vorbel {

// Whether `mode` has an engine; mode_none never has one.
bool has_recognition_engine(std::int32_t mode);

// A new engine for one job of `mode`, working through `context` (which it
// copies); nothing when the mode has no engine.
std::unique_ptr<RecognitionEngine> make_recognition_engine(std::int32_t mode, const ServiceContext& context);

}  // namespace vorbel
