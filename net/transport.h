// The HTTP transport under web_request.
//
// web_request decides everything that can be decided without a network (the
// verb, TLS or not, whether redirects are followed, the header block, how the
// answer is assembled and converted); a transport only carries one request
// and hands back the answer piece by piece. One implementation for every
// platform (net/fetch_transport.h, over the platform's single exchange), and
// the fake for tests is the same one over a pretend wire.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace vorbel {

// Whether a request goes on when its answer is a redirect. The service
// requests carry credentials in their URL and never follow one: their APIs
// do not redirect, so a redirect is a failure. Page reads may follow.
enum class Redirects { refuse, follow };

// The longest answer body a request accepts unless told otherwise: far more
// than any service answer, far less than what would strain the program.
inline constexpr std::size_t default_answer_limit = 4 * 1024 * 1024;

struct HttpRequest {
    std::string user_agent;
    std::string host;  // lower case, without port
    int port = 80;
    std::string verb;  // "GET" or "POST"
    std::string path;  // object path with query
    bool https = false;  // TLS, certificate checked against the system's authorities
    std::string version = "HTTP/1.1";
    Redirects redirects = Redirects::refuse;
    std::string headers;  // header lines joined by CRLF, no CRLF after the last
    std::string body;     // sent as is; empty for GET
    // A transport that reads ahead stops once it holds more than this many
    // bytes of the body: whoever reads the exchange treats such an answer as
    // refused, so nothing beyond the bound is ever needed.
    std::size_t answer_limit = default_answer_limit;
};

// Why a request brought no answer, as far as the transport can tell.
enum class NetFailure {
    none,           // the answer arrived (whatever its status)
    no_connection,  // the server could not be reached, or the connection broke
    timed_out,      // the server did not answer in time
    refused,        // refused here: a line break in the request, an answer beyond its bound,
                    // a redirect from https to plain http, to another scheme or to an address
                    // with user information, or too many redirects
    redirected,     // the answer was a redirect, and the request follows none
};

// One request on its way: created by HttpTransport::send.
class HttpExchange {
public:
    virtual ~HttpExchange() = default;
    // Whether the exchange failed, and how. Meaningful once the body has
    // been read to its end.
    virtual NetFailure failure() const { return NetFailure::none; }
    // Copies the next piece of the final answer's body (transfer coding
    // removed) into `buffer`, at most `capacity` bytes. Returns the count;
    // 0 at the end of the body and on any failure.
    virtual std::size_t read(char* buffer, std::size_t capacity) = 0;
    // The status line and every header line of the final answer, each ended
    // by CRLF. Empty when the block is `limit` bytes or longer (it would not
    // fit a buffer of that size with its NUL) or the query fails.
    virtual std::string raw_headers(std::size_t limit) = 0;
};

class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    // Sends `request`. Returns null only when the transport cannot even set
    // the request up (no handle could be opened, or a request line or header
    // line would hold a line break); a server that cannot be reached gives
    // an exchange whose reads deliver nothing. Redirects are followed only
    // when the request says so, and then never from https to plain http; the
    // Referer line is not carried to another host. The
    // request is the transport's: its body, which runs to tens of megabytes
    // for a recognition, is moved on, never copied.
    virtual std::unique_ptr<HttpExchange> send(HttpRequest request) = 0;
};

}  // namespace vorbel
