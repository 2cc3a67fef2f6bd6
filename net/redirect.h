// Where a redirect leads, for the transport, which follows redirects itself
// one hop at a time on every platform.
//
// A request that has reached https must never go on over plain http: the
// URL it carries and its header lines would travel in clear. Nor may a
// redirect lead anywhere but http or https, nor name user information (the
// host would be read differently by different parsers).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vorbel {

// `reference` resolved against the absolute URL `base` as RFC 3986 section
// 5.2 says (merged paths, dot segments removed, a query-only reference
// keeping the base's path); the fragment, which never goes on the wire, is
// left out.
std::string resolve_reference(std::string_view base, std::string_view reference);

// The absolute URL that `location` (a Location header's value) names when
// met on an answer to `current` (an absolute http or https URL). Nothing
// when it must not be followed: empty, holding a control byte, another
// scheme than http or https, no host, user information before the host, or
// plain http after https.
std::optional<std::string> redirect_target(std::string_view current, std::string_view location);

// Whether the redirected request keeps its verb and body: only 307 and 308
// ask for that; after any other redirect a POST goes on as a GET without a
// body, as browsers do.
bool redirect_keeps_method(int status);

// True for the statuses a transport follows: 301, 302, 303, 307 and 308.
bool is_redirect_status(int status);

}  // namespace vorbel
