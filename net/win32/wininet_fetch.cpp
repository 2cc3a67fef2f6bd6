// platform_fetch (net/fetch.h) over WinInet: the one place where WinInet
// handles are opened, a request is sent and the answer is read.
#include <windows.h>
#include <wininet.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "net/fetch.h"
#include "net/win32/internet_handle.h"
#include "net/win32/wininet_flags.h"

namespace vorbel {

namespace {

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
    FetchOutcome outcome;
};

bool is_abandoned(Shared& shared) {
    std::lock_guard<std::mutex> lock(shared.mutex);
    return shared.abandoned;
}

// Hands the outcome to the caller; only the first one counts.
void publish(Shared& shared, FetchOutcome outcome) {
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

std::string header_block(const FetchRequest& fetch) {
    std::string block;
    for (const std::string& line : fetch.header_lines) {
        if (!block.empty()) block += "\r\n";
        block += line;
    }
    return block;
}

// Reads what is left of the answer into `outcome`, in what has arrived each
// time, so that a server sending a byte now and then cannot hold a read past
// the deadline.
void read_answer(HINTERNET request, const FetchRequest& fetch, Shared& shared, FetchOutcome& outcome) {
    std::string piece(read_piece, '\0');
    while (!is_abandoned(shared)) {
        DWORD available = 0;
        DWORD count = 0;
        const Clock::time_point waiting = Clock::now();
        if (!InternetQueryDataAvailable(request, &available, 0, 0) ||
            (available > 0 &&
             !InternetReadFile(request, piece.data(), available < read_piece ? available : read_piece, &count))) {
            outcome.failure = failure_from(GetLastError(), waiting, fetch.timeouts);
            return;
        }
        if (count == 0) {
            outcome.failure = NetFailure::none;
            return;
        }
        const std::size_t room = fetch.answer_limit + 1 - outcome.body.size();
        outcome.body.append(piece.data(), count < room ? count : room);
        if (count >= room) {  // beyond the bound: nothing more is read
            outcome.failure = NetFailure::refused;
            return;
        }
    }
}

void run_fetch(const FetchRequest& fetch, Shared& shared) {
    InternetHandle internet(
        InternetOpenA(fetch.user_agent.c_str(), INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0));
    if (!internet) return publish(shared, FetchOutcome{});
    apply_timeouts(internet.get(), fetch.timeouts);

    InternetHandle connection(InternetConnectA(internet.get(), fetch.host.c_str(),
                                               static_cast<INTERNET_PORT>(fetch.port), nullptr, nullptr,
                                               INTERNET_SERVICE_HTTP, 0, 0));
    if (!connection) return publish(shared, FetchOutcome{});
    apply_timeouts(connection.get(), fetch.timeouts);

    InternetHandle handle(HttpOpenRequestA(connection.get(), fetch.verb.c_str(), fetch.path.c_str(),
                                           fetch.version.c_str(), nullptr, nullptr,
                                           wininet_request_flags(fetch.https), 0));
    if (!handle) return publish(shared, FetchOutcome{});
    const HINTERNET request = handle.get();
    apply_timeouts(request, fetch.timeouts);

    const std::string headers = header_block(fetch);
    const bool post = fetch.verb == "POST" && fetch.body;
    const Clock::time_point sending = Clock::now();
    const BOOL sent = HttpSendRequestA(request, headers.data(), static_cast<DWORD>(headers.size()),
                                       post ? const_cast<char*>(fetch.body->data()) : nullptr,
                                       post ? static_cast<DWORD>(fetch.body->size()) : 0);
    FetchOutcome outcome;
    if (!sent) {
        outcome.failure = failure_from(GetLastError(), sending, fetch.timeouts);
        return publish(shared, std::move(outcome));
    }
    outcome.status = query_status(request);
    read_answer(request, fetch, shared, outcome);
    outcome.raw_headers = query_text(request, HTTP_QUERY_RAW_HEADERS_CRLF, largest_header_block).value_or("");
    // Handed out before the handles close: WinInet may go on reading what
    // is left of the answer while it closes them.
    publish(shared, std::move(outcome));
}

}  // namespace

FetchOutcome platform_fetch(const FetchRequest& fetch) {
    auto shared = std::make_shared<Shared>();
    try {
        // The thread gets a copy of the request; the body is shared, not copied.
        std::thread([fetch, shared] { run_fetch(fetch, *shared); }).detach();
    } catch (...) {
        return FetchOutcome{};  // no thread to be had: nothing was sent
    }

    std::unique_lock<std::mutex> lock(shared->mutex);
    const auto deadline = Clock::now() + std::chrono::milliseconds(fetch.timeouts.deadline_ms);
    if (!shared->finished_signal.wait_until(lock, deadline, [&] { return shared->finished; })) {
        shared->abandoned = true;  // the thread stops at its next read and closes its handles
        FetchOutcome late;
        late.failure = NetFailure::timed_out;
        return late;
    }
    FetchOutcome outcome = std::move(shared->outcome);
    // A part of an answer given up at the deadline is not handed out.
    if (outcome.failure == NetFailure::timed_out) outcome.body.clear();
    return outcome;
}

}  // namespace vorbel
