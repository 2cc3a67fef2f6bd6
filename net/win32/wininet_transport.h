// HttpTransport over WinInet (wininet_fetch): the request's user agent, a
// direct connection, "HTTP/1.1", the request's flags word, the header block
// and the body. send() reads the whole answer (within the request's bound
// and the deadline) with InternetReadFile and the header block with
// HttpQueryInfoA(HTTP_QUERY_RAW_HEADERS_CRLF); the exchange hands them out.
// Each hop owns its three handles, closed request first before the next.
#pragma once

#include "net/net_timeouts.h"
#include "net/transport.h"

namespace vorbel {

class WinInetTransport : public HttpTransport {
public:
    explicit WinInetTransport(NetTimeouts timeouts = {});
    // Null when the port does not fit a port number or the request holds a
    // line break where it must not; a send that fails (unreachable server,
    // refused certificate, refused redirect, deadline passed) gives an
    // exchange whose reads deliver nothing.
    std::unique_ptr<HttpExchange> send(HttpRequest request) override;

private:
    NetTimeouts timeouts_;
};

}  // namespace vorbel
