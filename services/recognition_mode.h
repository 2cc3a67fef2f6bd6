// The recognition modes, as main_window offers them and config.ini stores them.
#pragma once

#include <cstdint>

#include "services/texts.h"

namespace vorbel {

inline constexpr std::int32_t mode_none = 0;      // no mode chosen
inline constexpr std::int32_t mode_normal = 1;    // general recognition
inline constexpr std::int32_t mode_accurate = 2;  // accurate recognition
inline constexpr std::int32_t mode_offline = 3;   // offline recognition, on this machine

// Whether recognitions of `mode` are counted against a daily allowance:
// only the two cloud modes are; the offline mode is not limited.
inline bool mode_has_quota(std::int32_t mode) { return mode == mode_normal || mode == mode_accurate; }

// The used-up message of `mode`; empty for modes other than the two above.
inline const char* quota_used_up_message(std::int32_t mode) {
    if (mode == mode_normal) return normal_used_up_message;
    if (mode == mode_accurate) return accurate_used_up_message;
    return "";
}

}  // namespace vorbel
