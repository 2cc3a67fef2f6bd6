#include "net/win32/wininet_transport.h"

#include <algorithm>
#include <cstring>

#include "net/win32/wininet_fetch.h"

namespace vorbel {

namespace {

// The answer has been read whole (within its bound) by wininet_fetch; the
// exchange hands it out.
class WinInetExchange : public HttpExchange {
public:
    explicit WinInetExchange(WinInetOutcome outcome) : outcome_(std::move(outcome)) {}

    std::size_t read(char* buffer, std::size_t capacity) override {
        const std::size_t count = std::min(capacity, outcome_.body.size() - position_);
        if (count > 0) std::memcpy(buffer, outcome_.body.data() + position_, count);
        position_ += count;
        return count;
    }

    NetFailure failure() const override { return outcome_.failure; }

    std::string raw_headers(std::size_t limit) override {
        if (outcome_.raw_headers.size() >= limit) return {};
        return outcome_.raw_headers;
    }

private:
    WinInetOutcome outcome_;
    std::size_t position_ = 0;
};

}  // namespace

WinInetTransport::WinInetTransport(NetTimeouts timeouts) : timeouts_(timeouts) {}

std::unique_ptr<HttpExchange> WinInetTransport::send(const HttpRequest& request) {
    WinInetFetch fetch;
    fetch.https = (request.flags & flag_secure) != 0;
    fetch.host = request.host;
    fetch.port = request.port;
    fetch.path = request.path;
    fetch.verb = request.verb;
    fetch.version = "HTTP/1.1";
    fetch.user_agent = request.user_agent;
    fetch.headers = request.headers;
    if (request.verb == "POST") fetch.body = request.body;
    fetch.flags = request.flags;
    fetch.timeouts = timeouts_;
    fetch.answer_limit = request.answer_limit;

    WinInetOutcome outcome = wininet_fetch(fetch);
    if (outcome.refused) return nullptr;
    return std::make_unique<WinInetExchange>(std::move(outcome));
}

}  // namespace vorbel
