/*
 * Builds NetTimeouts from three comma-separated millisecond counts, given as text or in the
 * VORBEL_NET_TIMEOUTS environment variable, and falls back to the defaults on anything malformed.
 */
#include "net/net_timeouts.h"

#include <cstdlib>
#include <optional>

namespace vorbel {

namespace {

constexpr int longest_ms = 600000;

// A whole number from 1 to longest_ms, digits only.
std::optional<int> milliseconds(std::string_view text) {
    // At most six digits keeps the value within int before the range check.
    if (text.empty() || text.size() > 6) return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > longest_ms) return std::nullopt;
    return value;
}

}  // namespace

NetTimeouts NetTimeouts::with_override(std::string_view text) {
    std::optional<int> values[3];
    for (int i = 0; i < 3; ++i) {
        // The third value takes all that remains, so a fourth comma makes it fail;
        // "5000,20000,60000" gives three values.
        const std::size_t comma = i < 2 ? text.find(',') : std::string_view::npos;
        if (i < 2 && comma == std::string_view::npos) return {};
        values[i] = milliseconds(text.substr(0, comma));
        if (!values[i]) return {};
        if (i < 2) text.remove_prefix(comma + 1);
    }
    return {*values[0], *values[1], *values[2]};
}

NetTimeouts NetTimeouts::from_environment() {
    const char* value = std::getenv("VORBEL_NET_TIMEOUTS");
    return with_override(value ? value : "");
}

}  // namespace vorbel
