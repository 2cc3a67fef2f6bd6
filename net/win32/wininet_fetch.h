// One HTTP exchange through WinInet, shared by the transport under
// web_request and the page reader of the update check: the one place where
// WinInet handles are opened, a request is sent, redirects are followed and
// the answer is read.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

#include "net/net_timeouts.h"
#include "net/transport.h"

namespace vorbel {

struct WinInetFetch {
    bool https = false;
    std::string host;
    int port = 0;
    std::string path;     // object path with query, as it goes into the request line
    std::string verb = "GET";
    std::string version = "HTTP/1.1";
    std::string user_agent;
    std::string headers;  // header lines joined by CRLF, no CRLF after the last
    std::string body;     // sent when the verb is POST
    // HttpOpenRequestA flags; the secure flag is set for each https hop and
    // cleared for each http one, and automatic redirects are always off.
    DWORD flags = 0;
    NetTimeouts timeouts;
    // The read ends once more than this many body bytes have arrived; the
    // body then holds the first answer_limit + 1 of them.
    std::size_t answer_limit = static_cast<std::size_t>(-1) - 1;
};

struct WinInetOutcome {
    bool refused = false;     // nothing could be sent: a port out of range, a line break in the request
    bool completed = false;   // the whole final answer arrived within the deadline
    std::string body;         // the final answer's body as far as it arrived
    std::string raw_headers;  // status line and header lines of the final answer, each ended by CRLF
    NetFailure failure = NetFailure::no_connection;  // none when completed
};

// Performs `fetch`: direct connection, certificates checked, redirects
// followed (at most ten, never from https back to http, never to another
// scheme), each silence bounded by the stall time-out and the whole
// exchange by the deadline. The exchange runs on a thread of its own, so
// the caller gets its answer at the deadline at the latest, whatever the
// server does; a server still sending then has its connection closed and
// its answer thrown away. The fetch, body and all, is moved to that thread.
WinInetOutcome wininet_fetch(WinInetFetch fetch);

}  // namespace vorbel
