// The recognition modes, as main_window offers them and config.ini stores them.
#pragma once

#include <cstdint>

#include "services/texts.h"

namespace vorbel {

inline constexpr std::int32_t mode_none = 0;      // no mode chosen
inline constexpr std::int32_t mode_normal = 1;    // general recognition
inline constexpr std::int32_t mode_accurate = 2;  // accurate recognition

// The used-up message of `mode`; empty for modes other than the two above.
inline const char* quota_used_up_message(std::int32_t mode) {
    if (mode == mode_normal) return normal_used_up_message;
    if (mode == mode_accurate) return accurate_used_up_message;
    return "";
}

}  // namespace vorbel
