/*
 * Turns an HttpRequest into hops for a Fetcher, following redirects itself, and reads pages over
 * any transport. send() first checks the request, then loops: each hop gets what is left of one
 * deadline. An answer that is not a followable redirect is held whole in a HeldExchange. A
 * redirect builds the next hop from its Location, resolved against the current hop's address. Past
 * the first check, every failure comes back as an exchange carrying a NetFailure, not as null.
 */
#include "net/fetch_transport.h"

#include <chrono>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "net/held_exchange.h"
#include "net/redirect.h"
#include "net/request_checks.h"
#include "net/url_parts.h"

namespace vorbel {

namespace {

// hops counts the redirects already followed; a redirect answer met when hops is 10 has had ten
// before it, so that one is refused.
constexpr int most_redirects = 10;

using Clock = std::chrono::steady_clock;

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::string_view header_name(std::string_view line) { return line.substr(0, line.find(':')); }

// Drops empty pieces, so the blank line that ends a raw block gives no line, and a block with or
// without a trailing CRLF splits the same.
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

// The value of the first header line called `name` in a raw header block,
// without the blanks around it.
std::optional<std::string> header_value(std::string_view block, std::string_view name) {
    for (const std::string& line : split_header_block(block)) {
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos || !same_ignoring_case(std::string_view(line).substr(0, colon), name)) continue;
        const std::size_t first = line.find_first_not_of(" \t", colon + 1);
        // A line with nothing after its colon gives an empty string, not nullopt; the status line
        // has no colon and is skipped.
        if (first == std::string::npos) return std::string();
        return line.substr(first, line.find_last_not_of(" \t") + 1 - first);
    }
    return std::nullopt;
}

bool request_is_clean(const HttpRequest& request) {
    return request.port >= 0 && request.port <= 65535 && is_plain_host(request.host) &&
           fits_on_one_line(request.path) && fits_on_one_line(request.verb) && fits_on_one_line(request.version) &&
           fits_on_one_line(request.user_agent) && header_block_is_clean(request.headers);
}

// Port 0 stands for the scheme's own.
int effective_port(const FetchRequest& hop) { return hop.port != 0 ? hop.port : hop.https ? 443 : 80; }

std::string hop_url(const FetchRequest& hop) {
    std::string url = hop.https ? "https://" : "http://";
    url += hop.host + ":" + std::to_string(effective_port(hop));
    if (hop.path.empty() || hop.path.front() != '/') url += '/';
    return url + hop.path;
}

bool same_origin(const FetchRequest& a, const FetchRequest& b) {
    return a.https == b.https && same_ignoring_case(a.host, b.host) && effective_port(a) == effective_port(b);
}

// Header lines that speak for the user or for the page the request came
// from: they stay with the host they were meant for.
bool stays_with_its_host(std::string_view line) {
    const std::string_view name = header_name(line);
    return same_ignoring_case(name, "Referer") || same_ignoring_case(name, "Cookie") ||
           same_ignoring_case(name, "Authorization");
}

std::unique_ptr<HttpExchange> failed(NetFailure failure) {
    return std::make_unique<HeldExchange>(std::string(), std::string(), failure);
}

}  // namespace

FetchTransport::FetchTransport(NetTimeouts timeouts, Fetcher fetch)
    : timeouts_(timeouts), fetch_(std::move(fetch)) {}

std::unique_ptr<HttpExchange> FetchTransport::send(HttpRequest request) {
    if (!request_is_clean(request)) return nullptr;

    FetchRequest hop;
    hop.https = request.https;
    hop.host = std::move(request.host);
    hop.port = request.port;
    hop.path = std::move(request.path);
    hop.verb = std::move(request.verb);
    hop.version = std::move(request.version);
    hop.user_agent = std::move(request.user_agent);
    hop.header_lines = split_header_block(request.headers);
    if (hop.verb == "POST") hop.body = std::make_shared<const std::string>(std::move(request.body));
    hop.timeouts = timeouts_;
    hop.answer_limit = request.answer_limit;

    // One deadline for all hops, fixed before the first. Each hop's own deadline is what remains:
    // with 10000 ms and a first hop taking 3000 ms, the second gets about 7000.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeouts_.deadline_ms);
    for (int hops = 0;; ++hops) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return failed(NetFailure::timed_out);
        hop.timeouts.deadline_ms = static_cast<int>(left);

        FetchOutcome outcome = fetch_(hop);
        // A redirect status without a Location line, or one that timed out, is handed back as an
        // ordinary answer.
        const std::optional<std::string> location =
            is_redirect_status(outcome.status) && outcome.failure != NetFailure::timed_out
                ? header_value(outcome.raw_headers, "Location")
                : std::nullopt;
        if (!location) {
            return std::make_unique<HeldExchange>(std::move(outcome.body), std::move(outcome.raw_headers),
                                                  outcome.failure);
        }
        if (request.redirects == Redirects::refuse) return failed(NetFailure::redirected);
        if (hops == most_redirects) return failed(NetFailure::refused);

        const std::optional<std::string> target = redirect_target(hop_url(hop), *location);
        if (!target) return failed(NetFailure::refused);
        // The copy shares the body pointer, so a redirect that keeps the method sends the same
        // bytes again without copying them.
        FetchRequest next = hop;
        next.https = url_is_https(*target);
        next.host = url_host(*target);
        next.port = url_port(*target);
        next.path = url_path(*target);
        if (next.port < 0 || next.port > 65535 || !is_plain_host(next.host)) return failed(NetFailure::refused);
        // When the scheme, host or port changes, the Referer, Cookie and Authorization lines are
        // dropped before the next hop.
        if (!same_origin(hop, next)) std::erase_if(next.header_lines, stays_with_its_host);
        if (!redirect_keeps_method(outcome.status)) {
            next.verb = "GET";
            next.body.reset();
        }
        hop = std::move(next);
    }
}

TransportPageReader::TransportPageReader(HttpTransport& transport) : transport_(transport) {}

Bytes TransportPageReader::read_page(const std::string& url) {
    if (!fits_on_one_line(url) || url_has_user_info(url)) return {};
    HttpRequest request;
    request.user_agent = page_reader_user_agent;
    request.host = url_host(url);
    request.port = url_port(url);
    request.verb = "GET";
    request.path = url_path(url);
    request.https = url_is_https(url);
    request.version = "HTTP/1.0";
    request.redirects = Redirects::follow;
    request.headers = "Accept: */*\r\nPragma: no-cache";
    request.answer_limit = page_answer_limit;

    const std::unique_ptr<HttpExchange> exchange = transport_.send(std::move(request));
    if (!exchange) return {};
    Bytes page;
    char piece[16 * 1024];
    // Each piece is appended and the page checked against page_answer_limit at once, so an
    // over-long answer is given up as empty rather than cut short.
    while (const std::size_t count = exchange->read(piece, sizeof piece)) {
        page.append(piece, count < sizeof piece ? count : sizeof piece);
        if (page.size() > page_answer_limit) return {};
    }
    // Even a body that arrived whole yields nothing when the exchange reports a failure.
    if (exchange->failure() != NetFailure::none) return {};
    return page;
}

}  // namespace vorbel
