// platform_fetch (net/fetch.h) over libcurl, and the address curl is given.
#pragma once

#include <string>

#include "net/fetch.h"

namespace vorbel {

// The address curl is given for `request`: scheme, host, port and path, with
// bytes that cannot stand in a URL as they are (controls, blanks, '#', bytes
// of 0x7F and above) percent-encoded so that they reach the request line
// instead of being refused or cut off.
std::string curl_address(const FetchRequest& request);

}  // namespace vorbel
