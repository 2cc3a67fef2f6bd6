// Encoders for the values the cloud requests carry.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "text/text_types.h"

namespace vorbel {

// The padded Base64 text (RFC 4648 alphabet, no line breaks) of `bytes`:
// four letters for every three bytes or part of three. Empty for empty input.
Text base64_encode(std::string_view bytes);

// The bytes of a padded Base64 text (RFC 4648 alphabet) as base64_encode
// writes it; nothing when `text` is not such a text (a letter outside the
// alphabet, a length that is not a multiple of four, misplaced padding, or
// padding bits that are not zero). Empty for empty input.
std::optional<Bytes> decode_base64(std::string_view text);

// Every byte of `text` as "%" and two upper-case hexadecimal digits, with no
// byte exempt (a blank becomes %20). Three times as long as the input.
Text url_encode(std::string_view text);

// Length of url_encode(base64_encode(bytes)) for `size` bytes: twelve letters
// for every three bytes or part of three.
inline std::size_t url_encoded_base64_size(std::size_t size) { return (size + 2) / 3 * 12; }

// Appends url_encode(base64_encode(bytes)) to `out` in one pass, without the
// intermediate Base64 text. Reserve url_encoded_base64_size(bytes.size())
// more bytes in `out` first to keep it to one allocation.
void append_url_encoded_base64(std::string_view bytes, Text& out);

}  // namespace vorbel
