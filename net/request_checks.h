// Checks that keep what a server sends, or what a caller was handed, from
// changing the shape of a request: a line break in a URL would start a new
// header line, and a token with URL characters would change the query.
#pragma once

#include <string_view>

namespace vorbel {

// True when `text` holds no control byte (below 0x20, or 0x7F), so it
// cannot break a request line or a header line.
bool fits_on_one_line(std::string_view text);

// True when every line of a header block (lines joined by CRLF) fits on one
// line: CR and LF appear only as the CRLF between two lines.
bool header_block_is_clean(std::string_view block);

// True when `host` is a non-empty run of what a host name or address
// literal holds (ASCII letters, digits, '.', '-', '_', '[', ']' and ':'):
// anything else ("user@host", blanks, a second scheme) would let a platform
// read the address differently from the caller.
bool is_plain_host(std::string_view host);

// True when `token` is a non-empty run of the characters access tokens are
// made of: ASCII letters, digits, '.', '-' and '_'.
bool is_token_text(std::string_view token);

}  // namespace vorbel
