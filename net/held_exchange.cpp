/*
 * Serves a body already held in memory through HttpExchange reads, remembering how far it has been
 * read.
 */
#include "net/held_exchange.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace vorbel {

HeldExchange::HeldExchange(std::string body, std::string raw_headers, NetFailure failure)
    : body_(std::move(body)), raw_headers_(std::move(raw_headers)), failure_(failure) {}

NetFailure HeldExchange::failure() const { return failure_; }

std::size_t HeldExchange::read(char* buffer, std::size_t capacity) {
    // position_ never passes body_.size(), so the subtraction cannot wrap; once everything is
    // read, every call returns 0.
    const std::size_t count = std::min(capacity, body_.size() - position_);
    if (count > 0) std::memcpy(buffer, body_.data() + position_, count);
    position_ += count;
    return count;
}

std::string HeldExchange::raw_headers(std::size_t limit) {
    if (raw_headers_.size() >= limit) return {};
    return raw_headers_;
}

}  // namespace vorbel
