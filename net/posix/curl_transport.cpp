/*
 * Carries an HttpRequest over curl_fetch: send() refuses a header block with a stray control byte,
 * copies the request into a fetch description with this transport's timeouts, and wraps the
 * outcome's body, header block and failure kind in a HeldExchange that hands them out afterwards.
 */
#include "net/posix/curl_transport.h"

#include <string_view>
#include <utility>
#include <vector>

#include "net/held_exchange.h"
#include "net/posix/curl_fetch.h"
#include "net/request_checks.h"

namespace vorbel {

namespace {

// A completed fetch counts as success whatever other flags say; a refused answer is reported ahead
// of a timeout.
NetFailure failure_of(const CurlOutcome& outcome) {
    if (outcome.completed) return NetFailure::none;
    if (outcome.refused_answer) return NetFailure::refused;
    return outcome.timed_out ? NetFailure::timed_out : NetFailure::no_connection;
}

// Splits on CRLF and drops empty lines: "A: 1\r\n\r\nB: 2" gives "A: 1" and "B: 2"; a block
// without CRLF gives one line.
std::vector<std::string> split_header_block(std::string_view block) {
    std::vector<std::string> lines;
    while (!block.empty()) {
        const std::size_t end = block.find("\r\n");
        const std::string_view line = block.substr(0, end);
        if (!line.empty()) lines.emplace_back(line);
        if (end == std::string_view::npos) break;
        block.remove_prefix(end + 2);
    }
    return lines;
}

}  // namespace

CurlTransport::CurlTransport(NetTimeouts timeouts) : timeouts_(timeouts) {}

std::unique_ptr<HttpExchange> CurlTransport::send(HttpRequest request) {
    if (!header_block_is_clean(request.headers)) return nullptr;
    CurlFetch fetch;
    fetch.https = (request.flags & flag_secure) != 0;
    fetch.host = request.host;
    fetch.port = request.port;
    fetch.path = request.path;
    fetch.user_agent = request.user_agent;
    fetch.header_lines = split_header_block(request.headers);
    fetch.post = request.verb == "POST";
    // Only a POST carries a body, and it is moved on, never copied.
    if (fetch.post) fetch.body = std::move(request.body);
    fetch.timeouts = timeouts_;
    fetch.answer_limit = request.answer_limit;

    CurlOutcome outcome = curl_fetch(fetch);
    // A fetch that could not be set up gives no exchange at all.
    if (outcome.refused) return nullptr;
    const NetFailure failure = failure_of(outcome);
    return std::make_unique<HeldExchange>(std::move(outcome.body), std::move(outcome.raw_headers), failure);
}

}  // namespace vorbel
