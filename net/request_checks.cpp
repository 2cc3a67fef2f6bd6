/*
 * Byte-wise character-class tests applied before text enters a request line, a header line, a host
 * or a token; each scans the input and fails on the first byte outside its class.
 */
#include "net/request_checks.h"

namespace vorbel {

bool fits_on_one_line(std::string_view text) {
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7F) return false;
    }
    return true;
}

bool header_block_is_clean(std::string_view block) {
    // An empty block passes, and so does one ending in CRLF, whose empty last line holds no
    // control byte; a lone CR or LF fails.
    for (;;) {
        const std::size_t end = block.find("\r\n");
        if (!fits_on_one_line(block.substr(0, end))) return false;
        if (end == std::string_view::npos) return true;
        block.remove_prefix(end + 2);
    }
}

bool is_plain_host(std::string_view host) {
    if (host.empty()) return false;
    for (unsigned char c : host) {
        // ':' and brackets let address literals and a port through; the port's digits are not
        // checked here.
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                        c == '-' || c == '_' || c == '[' || c == ']' || c == ':';
        if (!ok) return false;
    }
    return true;
}

bool is_token_text(std::string_view token) {
    if (token.empty()) return false;
    for (unsigned char c : token) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                        c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

}  // namespace vorbel
