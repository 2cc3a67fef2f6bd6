// Joining recognised lines into running text.
#pragma once

#include <vector>

#include "text/text_types.h"

namespace vorbel {

// The lines joined with one blank between them, so that "Hello big" and
// "world" give "Hello big world" and a sentence broken over lines reads as
// one. No blank goes between a line ending in a two-byte (Chinese)
// character and one starting with such a character: Chinese runs on without
// spaces. Empty lines add nothing.
Text join_lines(const std::vector<Text>& lines);

}  // namespace vorbel
