// The recognition modes, one row each: everything the windows, the settings
// file, the capture window and the engines need to know about a mode. A new
// mode is one more enumerator and one more row in recognition_mode.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace vorbel {

class RecognitionEngine;
struct ServiceContext;

enum class RecognitionMode {
    none,      // no mode chosen
    normal,    // general recognition in the cloud
    accurate,  // accurate recognition in the cloud
    offline,   // recognition on this machine
};

using EngineMaker = std::unique_ptr<RecognitionEngine> (*)(const ServiceContext& context);

struct RecognitionModeRow {
    RecognitionMode mode;
    const char* radio;            // main_window's radio button that chooses it
    const char* option;           // its "option" value in config.ini, kept as it always was
    const char* quota_key;        // its count in config.ini; nullptr when not limited
    std::int32_t daily_allowance; // the count refilled each day; 0 when not limited
    const char* used_up_message;  // told when the count is used up; empty when not limited
    bool needs_token;             // asks the network for an access token when capture opens
    EngineMaker make_engine;
};

// Every mode but none, in the order main_window shows them.
std::span<const RecognitionModeRow> recognition_modes();

// The row of `mode`; nullptr for none.
const RecognitionModeRow* mode_row(RecognitionMode mode);
// The row whose radio button is `control`; nullptr when none is.
const RecognitionModeRow* mode_row_by_radio(std::string_view control);
// The row stored as `option` in config.ini; nullptr for any other text.
const RecognitionModeRow* mode_row_by_option(std::string_view option);

// Whether recognitions of `mode` are counted against a daily allowance.
bool mode_has_quota(RecognitionMode mode);

// The used-up message of `mode`; empty for modes without an allowance.
const char* quota_used_up_message(RecognitionMode mode);

}  // namespace vorbel
