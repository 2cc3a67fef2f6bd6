// One HTTP exchange on the wire, without redirects: the single thing a
// platform has to provide for the network. Everything around it (the checks
// on what goes out, following redirects, the deadline over all hops, the page
// reader) is portable and lives in net/fetch_transport.h.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/net_timeouts.h"
#include "net/transport.h"

namespace vorbel {

struct FetchRequest {
    bool https = false;
    std::string host;  // a plain host name or address, checked by the caller
    int port = 0;      // 0 to 65535, checked by the caller
    std::string path;  // object path with query, as it goes into the request line
    std::string verb = "GET";
    std::string version = "HTTP/1.1";
    std::string user_agent;
    std::vector<std::string> header_lines;  // each on one line, checked by the caller
    // Sent when the verb is POST. Shared, not copied: the recognition body
    // runs to tens of megabytes, a redirect may send it again, and a platform
    // that gives up at the deadline may still hold it on another thread.
    std::shared_ptr<const std::string> body;
    // deadline_ms is what is left of the whole request's deadline.
    NetTimeouts timeouts;
    // The read ends once more than this many body bytes have arrived; the
    // body then holds at most answer_limit + 1 of them.
    std::size_t answer_limit = default_answer_limit;
};

struct FetchOutcome {
    NetFailure failure = NetFailure::no_connection;  // none once the whole answer arrived
    int status = 0;           // the answer's status, 0 when none arrived
    std::string raw_headers;  // the status line and header lines, each ended by CRLF
    std::string body;         // as far as it arrived; empty after a time-out
};

// Performs one exchange: direct connection (no proxy), TLS certificates
// checked against the system's authorities, nothing from or into a cache, no
// cookies, no redirect followed (a redirect is an answer like any other), each
// silence bounded by the stall time-out and the exchange by the deadline.
// Never throws; safe to call from several threads at once.
FetchOutcome platform_fetch(const FetchRequest& request);

using Fetcher = std::function<FetchOutcome(const FetchRequest&)>;

}  // namespace vorbel
