/*
 * Fetches a page for the update check through wininet_fetch: a GET with HTTP/1.0, the reader's own
 * user agent, one Accept header and the reader's time-outs. The page is read no further than
 * page_answer_limit. Only an exchange that completed within the deadline and stayed within the
 * bound yields a body; anything else gives empty bytes.
 */
#include "net/win32/wininet_page_reader.h"

#include <windows.h>
#include <wininet.h>

#include <utility>

#include "net/url_parts.h"
#include "net/win32/wininet_fetch.h"

namespace vorbel {

WinInetPageReader::WinInetPageReader(NetTimeouts timeouts) : timeouts_(timeouts) {}

Bytes WinInetPageReader::read_page(const std::string& url) {
    WinInetFetch fetch;
    fetch.https = url_is_https(url);
    fetch.host = url_host(url);
    fetch.port = url_port(url);
    fetch.path = url_path(url);
    fetch.verb = "GET";
    fetch.version = "HTTP/1.0";
    fetch.user_agent = page_reader_user_agent;
    fetch.headers = "Accept: */*";
    // Certificate checks stay on (no INTERNET_FLAG_IGNORE_CERT_* flag): a
    // forged update page could otherwise send the user to any address.
    fetch.flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE |
                  INTERNET_FLAG_NO_COOKIES | INTERNET_FLAG_IGNORE_REDIRECT_TO_HTTPS;
    fetch.timeouts = timeouts_;
    fetch.answer_limit = page_answer_limit;

    WinInetOutcome outcome = wininet_fetch(std::move(fetch));
    // The fetch keeps up to answer_limit + 1 bytes. With a limit of 100, a 101-byte body shows the
    // answer ran over and is rejected, while a 100-byte body is kept.
    if (!outcome.completed || outcome.body.size() > page_answer_limit) return {};
    return std::move(outcome.body);
}

}  // namespace vorbel
