// Reads a web page for the update check: an HTTP/1.0 GET with "Accept: */*"
// and its own user agent, no cache, direct connection, TLS for https,
// redirects followed.
#pragma once

#include <cstddef>
#include <string>

#include "text/text_types.h"

namespace vorbel {

inline constexpr const char* page_reader_user_agent = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)";
// The longest page the reader accepts; a longer one is not read beyond it.
inline constexpr std::size_t page_answer_limit = 4 * 1024 * 1024;

class PageReader {
public:
    virtual ~PageReader() = default;
    // The body of the answer whatever its status; empty when the connection
    // or the request fails, the deadline passes or the body is longer than
    // page_answer_limit.
    virtual Bytes read_page(const std::string& url) = 0;
};

}  // namespace vorbel
