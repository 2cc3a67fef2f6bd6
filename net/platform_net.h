// The network pieces the program uses: the portable transport and page
// reader (net/fetch_transport.h) over the platform's single exchange
// (net/fetch.h: WinInet on Windows, libcurl elsewhere). They connect directly
// (no proxy), check TLS certificates against the system's trusted
// authorities, follow redirects only where the request asks for it, never
// answer from a cache, and are safe to use from several threads at once. See
// net/net_timeouts.h for how long they wait.
#pragma once

#include <memory>

#include "net/net_timeouts.h"
#include "net/page_reader.h"
#include "net/transport.h"

namespace vorbel {

// The transport under web_request. Never null.
std::unique_ptr<HttpTransport> make_platform_transport(NetTimeouts timeouts = {});

// The page reader of the update check. Never null.
std::unique_ptr<PageReader> make_platform_page_reader(NetTimeouts timeouts = {});

}  // namespace vorbel
