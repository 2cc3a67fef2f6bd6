/*
 * Runs each request through a real FetchTransport whose wire is the test's responder, so the
 * checks, redirect following and deadline are the program's own. Every hop is turned back into an
 * HttpRequest and recorded. One mutex guards the responder, the refuse flag, the recorded requests
 * and the largest read.
 */
#include "net/fake/fake_transport.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace vorbel {

namespace {

// The number after "HTTP/x.y " on the first line; 0 when there is none.
int status_of(const std::string& raw_headers) {
    // Example: "HTTP/1.1 302 Found" has its first blank after the version, and atoi stops at the
    // next blank, giving 302; a block not starting with "HTTP/" gives 0.
    const std::size_t blank = raw_headers.find(' ');
    if (raw_headers.compare(0, 5, "HTTP/") != 0 || blank == std::string::npos) return 0;
    return std::atoi(raw_headers.c_str() + blank + 1);
}

// Puts CRLF between lines and none after the last, so a hop's lines come back as one header block.
std::string join_lines(const std::vector<std::string>& lines) {
    std::string block;
    for (const std::string& line : lines) {
        if (!block.empty()) block += "\r\n";
        block += line;
    }
    return block;
}

}  // namespace

// Counts the largest read asked of the transport's own exchange.
class FakeExchange : public HttpExchange {
public:
    // Keeps a reference to the transport, which must outlive every exchange it hands out.
    FakeExchange(FakeTransport& owner, std::unique_ptr<HttpExchange> inner)
        : owner_(owner), inner_(std::move(inner)) {}

    std::size_t read(char* buffer, std::size_t capacity) override {
        {
            std::lock_guard<std::mutex> lock(owner_.mutex_);
            owner_.largest_read_ = std::max(owner_.largest_read_, capacity);
        }
        return inner_->read(buffer, capacity);
    }
    std::string raw_headers(std::size_t limit) override { return inner_->raw_headers(limit); }
    NetFailure failure() const override { return inner_->failure(); }

private:
    FakeTransport& owner_;
    std::unique_ptr<HttpExchange> inner_;
};

FakeTransport::FakeTransport(Responder responder) : responder_(std::move(responder)) {}

FetchOutcome FakeTransport::answer(const FetchRequest& hop, Redirects redirects) {
    HttpRequest request;
    request.user_agent = hop.user_agent;
    request.host = hop.host;
    request.port = hop.port;
    request.verb = hop.verb;
    request.path = hop.path;
    request.https = hop.https;
    request.version = hop.version;
    request.redirects = redirects;
    request.headers = join_lines(hop.header_lines);
    if (hop.body) request.body = *hop.body;
    request.answer_limit = hop.answer_limit;

    Responder responder;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(request);
        responder = responder_;
    }
    // The responder is a copy taken under the lock and called outside it, so it may itself call
    // set_responder or requests() without locking the mutex twice.
    FakeAnswer answer = responder ? responder(request) : FakeAnswer{};
    FetchOutcome outcome;
    outcome.failure = answer.failure;
    outcome.status = status_of(answer.raw_headers);
    outcome.raw_headers = std::move(answer.raw_headers);
    outcome.body = std::move(answer.body);
    return outcome;
}

std::unique_ptr<HttpExchange> FakeTransport::send(HttpRequest request) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (refuse_) return nullptr;
    }
    const Redirects redirects = request.redirects;
    // Default timeouts. The captured redirect setting reaches answer() only so that each recorded
    // hop shows it, since FetchRequest does not carry it.
    FetchTransport wire({}, [this, redirects](const FetchRequest& hop) { return answer(hop, redirects); });
    std::unique_ptr<HttpExchange> exchange = wire.send(std::move(request));
    if (!exchange) return nullptr;
    return std::make_unique<FakeExchange>(*this, std::move(exchange));
}

void FakeTransport::set_responder(Responder responder) {
    std::lock_guard<std::mutex> lock(mutex_);
    responder_ = std::move(responder);
}

void FakeTransport::set_refuse(bool refuse) {
    std::lock_guard<std::mutex> lock(mutex_);
    refuse_ = refuse;
}

std::vector<HttpRequest> FakeTransport::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

std::size_t FakeTransport::largest_read_request() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return largest_read_;
}

}  // namespace vorbel
