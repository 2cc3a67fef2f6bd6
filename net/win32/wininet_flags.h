// The flags word every request hands to HttpOpenRequestA.
#pragma once

#include <windows.h>
#include <wininet.h>

namespace vorbel {

// Never from a cache, nothing written to it, no cookie sent or stored, no
// redirect followed by WinInet (the portable transport decides each hop),
// and TLS for https. No flag that relaxes certificate checks is ever passed:
// a server whose certificate the system does not trust gets no request.
inline DWORD wininet_request_flags(bool https) {
    DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_NO_COOKIES |
                  INTERNET_FLAG_NO_AUTO_REDIRECT;
    if (https) flags |= INTERNET_FLAG_SECURE;
    return flags;
}

}  // namespace vorbel
