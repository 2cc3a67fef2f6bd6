#include "text/line_join.h"

#include <string_view>

#include "text/dbcs.h"

namespace vorbel {

namespace {

// Whether the last character of `text` is a two-byte one. The characters
// are walked from the start: a trail byte can look like a lead byte or
// like ASCII, so the end alone does not tell.
bool ends_double_byte(std::string_view text) {
    std::size_t pos = 0;
    std::size_t last = 1;
    while (pos < text.size()) {
        last = char_length_at(text, pos);
        pos += last;
    }
    return last == 2;
}

bool starts_double_byte_character(std::string_view text) {
    return !text.empty() && char_length_at(text, 0) == 2;
}

}  // namespace

Text join_lines(const std::vector<Text>& lines) {
    Text joined;
    bool previous_ends_double = false;
    for (const Text& line : lines) {
        if (line.empty()) continue;
        if (!joined.empty() && !(previous_ends_double && starts_double_byte_character(line))) joined += ' ';
        joined += line;
        previous_ends_double = ends_double_byte(line);
    }
    return joined;
}

}  // namespace vorbel
