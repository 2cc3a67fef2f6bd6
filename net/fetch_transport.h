// The transport under web_request and the page reader, the same on every
// platform: what differs between platforms is only the single exchange on
// the wire (net/fetch.h).
#pragma once

#include <memory>
#include <string>

#include "net/fetch.h"
#include "net/net_timeouts.h"
#include "net/page_reader.h"
#include "net/transport.h"

namespace vorbel {

// HttpTransport over a Fetcher. send() refuses (returns null) what cannot go
// out as it was built: a port out of range, a host that is not a plain name,
// a line break in the path, verb, version, user agent or a header line. It
// then performs the exchange and, when the request follows redirects, each
// redirect as a hop of its own, decided by net/redirect.h: at most ten, never
// from https to plain http, never with the Referer, Cookie or Authorization
// line to another host; a 307 or 308 sends the body again, any other
// redirect goes on as a GET. One deadline covers all hops. A request that
// follows no redirect and meets one ends with NetFailure::redirected and no
// body. The whole answer is read by send(); the exchange hands it out.
class FetchTransport : public HttpTransport {
public:
    explicit FetchTransport(NetTimeouts timeouts = {}, Fetcher fetch = platform_fetch);
    std::unique_ptr<HttpExchange> send(HttpRequest request) override;

private:
    NetTimeouts timeouts_;
    Fetcher fetch_;
};

// The update check's page reader over any transport: an HTTP/1.0 GET with
// page_reader_user_agent, "Accept: */*" and "Pragma: no-cache", no Referer,
// redirects followed.
class TransportPageReader : public PageReader {
public:
    explicit TransportPageReader(HttpTransport& transport);
    // The final answer's body whatever its status; empty when the address
    // holds a line break or user information, the request cannot be set up,
    // the exchange fails or the body is longer than page_answer_limit.
    Bytes read_page(const std::string& url) override;

private:
    HttpTransport& transport_;
};

}  // namespace vorbel
