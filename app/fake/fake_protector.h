// A protector for tests: sealed values name the user they were sealed for
// and hold the plain bytes reversed, so a test can see that nothing is kept
// in clear, open another user's values (they fail) and make sealing fail.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/secret_protector.h"

namespace vorbel {

class FakeProtector : public SecretProtector {
public:
    explicit FakeProtector(std::string user = "user") : user_(std::move(user)) {}

    std::optional<Bytes> seal(std::string_view plain) override {
        if (refuse) return std::nullopt;
        return prefix() + std::string(plain.rbegin(), plain.rend());
    }
    std::optional<Bytes> open(std::string_view sealed) override {
        if (sealed.substr(0, prefix().size()) != prefix()) return std::nullopt;
        const std::string_view reversed = sealed.substr(prefix().size());
        return std::string(reversed.rbegin(), reversed.rend());
    }

    bool refuse = false;  // seal() fails while set

private:
    std::string prefix() const { return "sealed for " + user_ + ":"; }
    std::string user_;
};

}  // namespace vorbel
