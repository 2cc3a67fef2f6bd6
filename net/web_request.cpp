/*
 * Builds the program's HTTP request from a URL, hands it to an HttpTransport, and turns the answer
 * into a body plus a failure reason. web_exchange refuses a URL holding a control byte or user
 * information before anything is sent. It then has build_request take host, port, path and TLS
 * from the url_parts helpers and attach the fixed header block. The whole answer is read within
 * the limit, and the exchange is closed before the charset is checked and the body is cut at its
 * first NUL. web_request is web_exchange with the reason dropped, and nothing is kept between
 * calls.
 */
#include "net/web_request.h"

#include <memory>
#include <optional>
#include <utility>

#include "net/charset.h"
#include "net/request_checks.h"
#include "net/url_parts.h"

namespace vorbel {

namespace {

// Sought exactly as written in the body, but in any letter case in the headers.
constexpr std::string_view utf8_marker = "utf-8";
// The body's marker counts only when it begins at a 0-based offset below this.
constexpr std::size_t utf8_marker_window = 499;

// Folds only ASCII A–Z, so the bytes of double-byte characters compare as they are; "UTF-8" is
// found in "charset=UTF-8" at offset 8.
bool contains_ignoring_case(std::string_view text, std::string_view sought) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (sought.size() > text.size()) return false;
    for (std::size_t i = 0; i + sought.size() <= text.size(); ++i) {
        std::size_t k = 0;
        while (k < sought.size() && lower(text[i + k]) == lower(sought[k])) ++k;
        if (k == sought.size()) return true;
    }
    return false;
}

// The whole body, or nothing when it grows beyond `limit`: reading stops
// there, so an endless answer costs no more than the bound.
std::optional<Bytes> read_whole_answer(HttpExchange& exchange, std::size_t limit) {
    Bytes answer;
    char piece[read_piece_size];
    for (;;) {
        const std::size_t count = exchange.read(piece, sizeof piece);
        // A read of zero ends the answer; whatever has arrived is the whole body.
        if (count == 0) break;
        // A transport must never report more than it was asked for; should
        // one do so, only the buffer's worth is trusted.
        const std::size_t taken = count < sizeof piece ? count : sizeof piece;
        // The body never exceeds `limit`, so the subtraction cannot wrap. With limit 2000 and full
        // 1024-byte pieces, the first piece fits and the second (1024 > 976) fails. An answer of
        // exactly `limit` bytes passes; one byte more fails.
        if (taken > limit - answer.size()) return std::nullopt;
        answer.append(piece, taken);
    }
    return answer;
}

}  // namespace

std::string request_header_block(std::string_view url) {
    std::string block = "Referer: ";
    block += url.substr(0, url.find_first_of("?#"));
    block += "\r\nAccept: */*";
    block += "\r\nAccept-Language: zh-cn";
    block += "\r\nContent-Type: application/x-www-form-urlencoded";
    return block;
}

bool answer_is_utf8(std::string_view body, std::string_view raw_headers) {
    const std::size_t at = body.find(utf8_marker);
    // An offset of 498 still counts, 499 does not.
    if (at != std::string_view::npos && at < utf8_marker_window) return true;
    return contains_ignoring_case(raw_headers, utf8_marker);
}

HttpRequest build_request(std::string_view url, int method, std::string body, std::size_t answer_limit,
                          Redirects redirects) {
    HttpRequest request;
    request.user_agent = request_user_agent;
    // Without its port; url_port supplies that separately.
    request.host = url_host(url);
    request.port = url_port(url);
    // Any method other than method_post gives GET.
    request.verb = method == method_post ? "POST" : "GET";
    request.path = url_path(url);
    request.https = url_is_https(url);
    request.redirects = redirects;
    request.headers = request_header_block(url);
    // For a GET the body stays where it was and is dropped when this returns.
    if (method == method_post) request.body = std::move(body);
    request.answer_limit = answer_limit;
    return request;
}

WebAnswer web_exchange(HttpTransport& transport, std::string_view url, int method, std::string body,
                       std::size_t answer_limit, Redirects redirects) {
    WebAnswer result;
    // Both checks come before the transport sees anything, and both count as refused.
    if (!fits_on_one_line(url) || url_has_user_info(url)) {
        result.failure = NetFailure::refused;
        return result;
    }
    Bytes answer;
    std::string headers;
    {
        std::unique_ptr<HttpExchange> exchange =
            transport.send(build_request(url, method, std::move(body), answer_limit, redirects));
        if (!exchange) {
            result.failure = NetFailure::no_connection;
            return result;
        }
        // An answer beyond the bound gives no body at all and is reported as refused.
        std::optional<Bytes> whole = read_whole_answer(*exchange, answer_limit);
        if (!whole) {
            result.failure = NetFailure::refused;
            return result;
        }
        answer = std::move(*whole);
        // Headers and failure are taken while the exchange still exists; it is destroyed at the
        // end of this block.
        headers = exchange->raw_headers(raw_header_limit);
        result.failure = exchange->failure();
    }  // the exchange (and with it every handle) is closed before the answer is examined

    // Conversion comes before the NUL cut, so a NUL produced by conversion also ends the text.
    if (answer_is_utf8(answer, headers)) answer = convert_charset(answer);
    const std::size_t nul = answer.find('\0');
    if (nul != Bytes::npos) answer.resize(nul);
    result.body = std::move(answer);
    return result;
}

Text web_request(HttpTransport& transport, std::string_view url, int method, std::string body,
                 std::size_t answer_limit, Redirects redirects) {
    // The reason is discarded, so every failure gives the same empty text.
    return web_exchange(transport, url, method, std::move(body), answer_limit, redirects).body;
}

}  // namespace vorbel
