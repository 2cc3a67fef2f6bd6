/*
 * Copies an HttpRequest into a WinInetFetch, runs it with this transport's time-outs, and wraps
 * the body, raw headers and failure in a HeldExchange.
 */
#include "net/win32/wininet_transport.h"

#include <utility>

#include "net/held_exchange.h"
#include "net/win32/wininet_fetch.h"

namespace vorbel {

WinInetTransport::WinInetTransport(NetTimeouts timeouts) : timeouts_(timeouts) {}

std::unique_ptr<HttpExchange> WinInetTransport::send(HttpRequest request) {
    WinInetFetch fetch;
    fetch.https = (request.flags & flag_secure) != 0;
    fetch.host = request.host;
    fetch.port = request.port;
    fetch.path = request.path;
    fetch.verb = request.verb;
    fetch.version = "HTTP/1.1";
    fetch.user_agent = request.user_agent;
    fetch.headers = request.headers;
    // Only a POST carries its body; for other verbs it stays in `request` and is dropped.
    if (request.verb == "POST") fetch.body = std::move(request.body);
    fetch.flags = request.flags;
    fetch.timeouts = timeouts_;
    fetch.answer_limit = request.answer_limit;

    WinInetOutcome outcome = wininet_fetch(std::move(fetch));
    // Null only when nothing could be sent; any other failure still gives an exchange carrying its
    // reason.
    if (outcome.refused) return nullptr;
    return std::make_unique<HeldExchange>(std::move(outcome.body), std::move(outcome.raw_headers), outcome.failure);
}

}  // namespace vorbel
