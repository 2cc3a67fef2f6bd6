// PageReader over WinInet (wininet_fetch): "GET", "HTTP/1.0",
// page_reader_user_agent, "Accept: */*", reload, no cache write, pragma
// no-cache, no cookies, secure for https, redirects followed but never from
// https to http.
#pragma once

#include "net/net_timeouts.h"
#include "net/page_reader.h"

namespace vorbel {

class WinInetPageReader : public PageReader {
public:
    explicit WinInetPageReader(NetTimeouts timeouts = {});
    // The final answer's body whatever its status; empty when a handle
    // cannot be opened, the request cannot be sent, a read fails, the
    // deadline passes or the body is longer than page_answer_limit.
    Bytes read_page(const std::string& url) override;

private:
    NetTimeouts timeouts_;
};

}  // namespace vorbel
