/*
 * Reads a page by splitting its URL into scheme, host, port and path and sending an HTTP/1.0
 * request with the reader's fixed user agent, Accept and no-cache lines, timeouts and answer
 * bound.
 */
#include "net/posix/curl_page_reader.h"

#include "net/posix/curl_fetch.h"
#include "net/url_parts.h"

namespace vorbel {

CurlPageReader::CurlPageReader(NetTimeouts timeouts) : timeouts_(timeouts) {}

Bytes CurlPageReader::read_page(const std::string& url) {
    CurlFetch fetch;
    fetch.https = url_is_https(url);
    fetch.host = url_host(url);
    fetch.port = url_port(url);
    fetch.path = url_path(url);
    fetch.user_agent = page_reader_user_agent;
    fetch.header_lines = {"Accept: */*", "Pragma: no-cache"};
    fetch.http_1_0 = true;
    fetch.timeouts = timeouts_;
    fetch.answer_limit = page_answer_limit;

    CurlOutcome outcome = curl_fetch(fetch);
    // Any incomplete fetch gives an empty answer, even when part of the body had arrived.
    if (!outcome.completed) return {};
    return std::move(outcome.body);
}

}  // namespace vorbel
