// Recognition modes in test messages, by their number.
#pragma once

#include <ostream>

#include "services/recognition_mode.h"

namespace vorbel {

inline std::ostream& operator<<(std::ostream& out, RecognitionMode mode) {
    return out << "mode " << static_cast<int>(mode);
}

}  // namespace vorbel
