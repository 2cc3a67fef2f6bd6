#include "net/win32/wininet_fetch.h"

#include <wininet.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>

#include "net/redirect.h"
#include "net/request_checks.h"
#include "net/url_parts.h"
#include "net/win32/internet_handle.h"

namespace vorbel {

namespace {

constexpr int most_redirects = 10;
constexpr std::size_t largest_header_block = 64 * 1024;
constexpr DWORD read_piece = 16 * 1024;

// What the caller and the thread doing the exchange share. At the deadline
// the caller marks the exchange abandoned and goes; the thread stops at its
// next read. The caller never closes a handle itself: WinInet may wait for
// a read in progress on another thread before it closes one.
struct Shared {
    std::mutex mutex;
    std::condition_variable finished_signal;
    bool finished = false;
    bool abandoned = false;
    WinInetOutcome outcome;
};

bool is_abandoned(Shared& shared) {
    std::lock_guard<std::mutex> lock(shared.mutex);
    return shared.abandoned;
}

// Hands the outcome to the caller; only the first one counts.
void publish(Shared& shared, WinInetOutcome outcome) {
    std::lock_guard<std::mutex> lock(shared.mutex);
    if (shared.finished) return;
    shared.outcome = std::move(outcome);
    shared.finished = true;
    shared.finished_signal.notify_all();
}

std::optional<std::string> query_text(HINTERNET request, DWORD level, std::size_t largest) {
    std::string text(1024, '\0');
    for (;;) {
        DWORD length = static_cast<DWORD>(text.size());
        if (HttpQueryInfoA(request, level, text.data(), &length, nullptr)) {
            text.resize(length);
            return text;
        }
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || length <= text.size() || length > largest) {
            return std::nullopt;
        }
        text.assign(length, '\0');
    }
}

using Clock = std::chrono::steady_clock;

// Why a send or a read that began at `started` failed with `error`. Wine's
// WinInet reports a send or receive that ran into its time-out as an aborted
// connection rather than ERROR_INTERNET_TIMEOUT, so a call that failed only
// after waiting the whole stall limit counts as a time-out as well.
NetFailure failure_from(DWORD error, Clock::time_point started, const NetTimeouts& timeouts) {
    const bool waited_out = Clock::now() - started >= std::chrono::milliseconds(timeouts.stall_ms);
    return error == ERROR_INTERNET_TIMEOUT || waited_out ? NetFailure::timed_out : NetFailure::no_connection;
}

int query_status(HINTERNET request) {
    DWORD status = 0;
    DWORD size = sizeof status;
    if (!HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr)) return 0;
    return static_cast<int>(status);
}

std::string hop_url(bool https, const std::string& host, int port, const std::string& path) {
    std::string url = https ? "https://" : "http://";
    url += host + ":" + std::to_string(port);
    if (path.empty() || path.front() != '/') url += '/';
    return url + path;
}

struct Hop {
    bool https;
    std::string host;
    int port;
    std::string path;
    std::string verb;
    std::string_view body;  // the fetch's, which outlives every hop
};

// Sends one hop. A redirect gives the next hop (nothing when it must not be
// followed); any other answer is read and handed out.
std::optional<Hop> run_hop(const WinInetFetch& fetch, const Hop& hop, Shared& shared, bool may_redirect) {
    if (hop.port < 0 || hop.port > 65535) return std::nullopt;

    InternetHandle internet(
        InternetOpenA(fetch.user_agent.c_str(), INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0));
    if (!internet) return std::nullopt;
    apply_timeouts(internet.get(), fetch.timeouts);

    InternetHandle connection(InternetConnectA(internet.get(), hop.host.c_str(), static_cast<INTERNET_PORT>(hop.port),
                                               nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0));
    if (!connection) return std::nullopt;
    apply_timeouts(connection.get(), fetch.timeouts);

    // No flag that relaxes certificate checks is ever passed: a server whose
    // certificate the system does not trust gets no request. Redirects are
    // followed here, not by WinInet, so that none can lead from https to
    // plain http with the request's URL.
    DWORD flags = (fetch.flags & ~static_cast<DWORD>(INTERNET_FLAG_SECURE)) | INTERNET_FLAG_NO_AUTO_REDIRECT;
    if (hop.https) flags |= INTERNET_FLAG_SECURE;
    InternetHandle handle(HttpOpenRequestA(connection.get(), hop.verb.c_str(), hop.path.c_str(),
                                           fetch.version.c_str(), nullptr, nullptr, flags, 0));
    if (!handle) return std::nullopt;
    const HINTERNET request = handle.get();
    apply_timeouts(request, fetch.timeouts);

    const bool post = hop.verb == "POST";
    const Clock::time_point sending = Clock::now();
    const BOOL sent = HttpSendRequestA(request, fetch.headers.data(), static_cast<DWORD>(fetch.headers.size()),
                                       post ? const_cast<char*>(hop.body.data()) : nullptr,
                                       post ? static_cast<DWORD>(hop.body.size()) : 0);
    if (!sent) {
        WinInetOutcome failed;
        const DWORD error = GetLastError();
        failed.failure = failure_from(error, sending, fetch.timeouts);
        publish(shared, std::move(failed));
        return std::nullopt;
    }

    const int status = query_status(request);
    if (is_redirect_status(status)) {
        if (!may_redirect) return std::nullopt;
        const std::optional<std::string> location = query_text(request, HTTP_QUERY_LOCATION, largest_header_block);
        if (!location) return std::nullopt;
        const std::optional<std::string> target =
            redirect_target(hop_url(hop.https, hop.host, hop.port, hop.path), *location);
        if (!target) {
            WinInetOutcome refused;
            refused.failure = NetFailure::refused;
            publish(shared, std::move(refused));
            return std::nullopt;
        }
        Hop next{url_is_https(*target), url_host(*target), url_port(*target), url_path(*target), hop.verb, hop.body};
        if (!redirect_keeps_method(status)) {
            next.verb = "GET";
            next.body = {};
        }
        return next;
    }

    WinInetOutcome outcome;
    // Only what has arrived is read each time, so that a server sending a
    // byte now and then cannot hold a read past the deadline.
    std::string piece(read_piece, '\0');
    while (!is_abandoned(shared)) {
        DWORD available = 0;
        DWORD count = 0;
        const Clock::time_point waiting = Clock::now();
        if (!InternetQueryDataAvailable(request, &available, 0, 0) ||
            (available > 0 &&
             !InternetReadFile(request, piece.data(), available < read_piece ? available : read_piece, &count))) {
            const DWORD error = GetLastError();
            outcome.failure = failure_from(error, waiting, fetch.timeouts);
            break;
        }
        if (count == 0) {
            outcome.completed = true;
            outcome.failure = NetFailure::none;
            break;
        }
        const std::size_t room = fetch.answer_limit + 1 - outcome.body.size();
        outcome.body.append(piece.data(), count < room ? count : room);
        if (count >= room) {  // beyond the bound: nothing more is read
            outcome.failure = NetFailure::refused;
            break;
        }
    }
    outcome.raw_headers = query_text(request, HTTP_QUERY_RAW_HEADERS_CRLF, largest_header_block).value_or("");
    // Handed out before the handles close: WinInet may go on reading what
    // is left of the answer while it closes them.
    publish(shared, std::move(outcome));
    return std::nullopt;
}

void run_fetch(const WinInetFetch& fetch, Shared& shared) {
    std::optional<Hop> hop = Hop{fetch.https, fetch.host, fetch.port, fetch.path, fetch.verb, fetch.body};
    for (int hops = 0; hop && !is_abandoned(shared); ++hops) {
        hop = run_hop(fetch, *hop, shared, hops < most_redirects);
    }
    publish(shared, WinInetOutcome{});  // nothing arrived, unless an answer was handed out already
}

bool request_is_clean(const WinInetFetch& fetch) {
    return fits_on_one_line(fetch.host) && fits_on_one_line(fetch.path) && fits_on_one_line(fetch.verb) &&
           fits_on_one_line(fetch.user_agent) && header_block_is_clean(fetch.headers);
}

}  // namespace

WinInetOutcome wininet_fetch(WinInetFetch fetch) {
    WinInetOutcome refused;
    refused.refused = true;
    if (fetch.port < 0 || fetch.port > 65535 || !request_is_clean(fetch)) return refused;

    auto shared = std::make_shared<Shared>();
    const int deadline_ms = fetch.timeouts.deadline_ms;
    try {
        std::thread([fetch = std::move(fetch), shared] { run_fetch(fetch, *shared); }).detach();
    } catch (...) {
        return refused;  // no thread to be had: nothing was sent
    }

    std::unique_lock<std::mutex> lock(shared->mutex);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(deadline_ms);
    if (!shared->finished_signal.wait_until(lock, deadline, [&] { return shared->finished; })) {
        shared->abandoned = true;  // the thread stops at its next read and closes its handles
        WinInetOutcome late;
        late.failure = NetFailure::timed_out;
        return late;
    }
    return std::move(shared->outcome);
}

}  // namespace vorbel
