/*
 * Builds the platform's network pieces: a FetchTransport for web requests, and a page reader that
 * owns a FetchTransport of its own and passes each read on to a TransportPageReader built over it.
 */
#include "net/platform_net.h"

#include "net/fetch_transport.h"

namespace vorbel {

namespace {

// The page reader with a transport of its own.
class PlatformPageReader : public PageReader {
public:
    explicit PlatformPageReader(NetTimeouts timeouts) : transport_(timeouts), reader_(transport_) {}
    Bytes read_page(const std::string& url) override { return reader_.read_page(url); }

private:
    // transport_ must stay declared before reader_: members are initialised in declaration order,
    // and reader_ is built from transport_.
    FetchTransport transport_;
    TransportPageReader reader_;
};

}  // namespace

std::unique_ptr<HttpTransport> make_platform_transport(NetTimeouts timeouts) {
    return std::make_unique<FetchTransport>(timeouts);
}

std::unique_ptr<PageReader> make_platform_page_reader(NetTimeouts timeouts) {
    return std::make_unique<PlatformPageReader>(timeouts);
}

}  // namespace vorbel
