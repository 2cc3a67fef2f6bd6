// An exchange whose answer the transport has already read whole (within
// the request's bound): it hands the body out piece by piece.
#pragma once

#include <cstddef>
#include <string>

#include "net/transport.h"

namespace vorbel {

class HeldExchange : public HttpExchange {
public:
    HeldExchange(std::string body, std::string raw_headers, NetFailure failure);

    NetFailure failure() const override;
    std::size_t read(char* buffer, std::size_t capacity) override;
    std::string raw_headers(std::size_t limit) override;

private:
    std::string body_;
    std::string raw_headers_;
    NetFailure failure_;
    std::size_t position_ = 0;
};

}  // namespace vorbel
