#include "net/posix/curl_fetch.h"

#include <curl/curl.h>

#include <chrono>
#include <memory>


namespace vorbel {

namespace {

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;
using HeaderList = std::unique_ptr<curl_slist, ListDeleter>;

// curl_global_init is not safe to race with other threads' use of curl on
// older releases; a function-local static runs it exactly once.
void ensure_curl_initialised() {
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialised;
}

struct BodySink {
    std::string* body;
    std::size_t limit;
};

// Keeps at most one byte beyond the bound, then stops the transfer: an
// endless answer costs no more memory than the bound.
size_t collect_body(char* data, size_t size, size_t count, void* target) {
    auto* sink = static_cast<BodySink*>(target);
    const std::size_t arrived = size * count;
    const std::size_t room = sink->limit + 1 - sink->body->size();
    if (arrived < room) {
        sink->body->append(data, arrived);
        return arrived;
    }
    sink->body->append(data, room);
    return 0;  // curl ends the transfer with a write error
}

// Header lines of every answer arrive here, those of followed redirects
// first; a new status line starts the block again so that only the final
// answer's remain.
size_t collect_header(char* data, size_t size, size_t count, void* target) {
    auto* block = static_cast<std::string*>(target);
    const std::string_view line(data, size * count);
    if (line.substr(0, 5) == "HTTP/") block->clear();
    block->append(line);
    return size * count;
}

// The stall limit of net_timeouts.h: the time since a byte last went out
// or came in. curl's own low-speed check averages over several seconds, so
// after a burst (a posted body) it would let a silent server run well past
// the limit.
struct StallWatch {
    using Clock = std::chrono::steady_clock;
    std::chrono::milliseconds limit;
    Clock::time_point last_progress = Clock::now();
    curl_off_t moved = 0;
    bool stalled = false;
};

int watch_stall(void* target, curl_off_t, curl_off_t down_now, curl_off_t, curl_off_t up_now) {
    auto* watch = static_cast<StallWatch*>(target);
    const StallWatch::Clock::time_point now = StallWatch::Clock::now();
    if (down_now + up_now != watch->moved) {
        watch->moved = down_now + up_now;
        watch->last_progress = now;
        return 0;
    }
    if (now - watch->last_progress < watch->limit) return 0;
    watch->stalled = true;
    return 1;  // curl ends the transfer with CURLE_ABORTED_BY_CALLBACK
}

bool needs_escape(unsigned char c) {
    return c <= 0x20 || c >= 0x7F || c == '#';
}

}  // namespace

std::string curl_address(const FetchRequest& fetch) {
    std::string address = fetch.https ? "https://" : "http://";
    address += fetch.host;
    if (fetch.port != 0) address += ":" + std::to_string(fetch.port);
    if (fetch.path.empty() || fetch.path.front() != '/') address += '/';
    static const char hex[] = "0123456789ABCDEF";
    for (unsigned char c : fetch.path) {
        if (needs_escape(c)) {
            address += '%';
            address += hex[c >> 4];
            address += hex[c & 0x0F];
        } else {
            address += static_cast<char>(c);
        }
    }
    return address;
}

// The request's own checks (port, host, line breaks) were made by the
// portable transport; what is left here is what curl needs.
FetchOutcome platform_fetch(const FetchRequest& fetch) {
    FetchOutcome outcome;
    ensure_curl_initialised();
    EasyHandle easy(curl_easy_init());
    if (!easy) return outcome;
    CURL* h = easy.get();

    const std::string address = curl_address(fetch);
    curl_easy_setopt(h, CURLOPT_URL, address.c_str());
    // The path goes out as the caller wrote it, dot segments included.
    curl_easy_setopt(h, CURLOPT_PATH_AS_IS, 1L);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_HTTP_VERSION,
                     fetch.version == "HTTP/1.0" ? CURL_HTTP_VERSION_1_0 : CURL_HTTP_VERSION_1_1);
    curl_easy_setopt(h, CURLOPT_USERAGENT, fetch.user_agent.c_str());

    // Direct connection: an empty proxy also overrides the proxy variables
    // of the environment.
    curl_easy_setopt(h, CURLOPT_PROXY, "");
    curl_easy_setopt(h, CURLOPT_NOPROXY, "*");

    // Certificates are checked against the system's trusted authorities,
    // and the name must match: never relaxed, a forged server would
    // otherwise receive the service credentials.
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);

    // Redirects are answers like any other here: the portable transport
    // decides each hop itself. No cookie engine is switched on.
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);

    // Signals are process-wide; several requests may run on their own threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(fetch.timeouts.connect_ms));
    // A stall of the transfer, not its length, ends it (see net_timeouts.h).
    StallWatch stall{std::chrono::milliseconds(fetch.timeouts.stall_ms)};
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, watch_stall);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &stall);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    // ...and the deadline its length, however steadily a server trickles.
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(fetch.timeouts.deadline_ms));

    HeaderList headers;
    for (const std::string& line : fetch.header_lines) {
        curl_slist* grown = curl_slist_append(headers.get(), line.c_str());
        if (!grown) return outcome;
        (void)headers.release();
        headers.reset(grown);
    }
    // curl would otherwise hold back a larger body behind "Expect: 100-continue".
    if (curl_slist* grown = curl_slist_append(headers.get(), "Expect:")) {
        (void)headers.release();
        headers.reset(grown);
    }
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());

    if (fetch.verb == "POST") {
        static const std::string no_body;
        const std::string& body = fetch.body ? *fetch.body : no_body;
        curl_easy_setopt(h, CURLOPT_POST, 1L);
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, body.data());
    } else {
        curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    }

    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, collect_body);
    BodySink sink{&outcome.body, fetch.answer_limit};
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, collect_header);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &outcome.raw_headers);

    const CURLcode result = curl_easy_perform(h);
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    outcome.status = static_cast<int>(status);
    const bool timed_out =
        result == CURLE_OPERATION_TIMEDOUT || (result == CURLE_ABORTED_BY_CALLBACK && stall.stalled);
    if (result == CURLE_OK) {
        outcome.failure = NetFailure::none;
    } else if (timed_out) {
        // Given up for a stall or at its deadline: whatever part of the
        // answer had arrived is not handed out.
        outcome.failure = NetFailure::timed_out;
        outcome.body.clear();
    } else if (result == CURLE_WRITE_ERROR) {
        outcome.failure = NetFailure::refused;  // the body went beyond its bound
    } else {
        outcome.failure = NetFailure::no_connection;
    }
    return outcome;
}

}  // namespace vorbel
