// A protector for tests: sealed values name the user they were sealed for,
// carry a check of the plain bytes and hold them reversed, so a test can see
// that nothing is kept in clear, open another user's values (they fail),
// damage a value (it fails, as the platform's do) and make sealing fail.
#pragma once

#include <cstdint>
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
        return prefix() + check_of(plain) + std::string(plain.rbegin(), plain.rend());
    }
    std::optional<Bytes> open(std::string_view sealed) override {
        const std::size_t head = prefix().size() + check_size;
        if (sealed.size() < head || sealed.substr(0, prefix().size()) != prefix()) return std::nullopt;
        const std::string_view reversed = sealed.substr(head);
        std::string plain(reversed.rbegin(), reversed.rend());
        if (sealed.substr(prefix().size(), check_size) != check_of(plain)) return std::nullopt;
        return plain;
    }

    bool refuse = false;  // seal() fails while set

private:
    static constexpr std::size_t check_size = 8;

    // FNV-1a of the plain bytes, as eight hex digits.
    static std::string check_of(std::string_view plain) {
        std::uint32_t hash = 2166136261u;
        for (const char c : plain) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
        static constexpr char digits[] = "0123456789abcdef";
        std::string text(check_size, '0');
        for (std::size_t i = 0; i < check_size; ++i) text[check_size - 1 - i] = digits[(hash >> (4 * i)) & 0xF];
        return text;
    }
    std::string prefix() const { return "sealed for " + user_ + ":"; }
    std::string user_;
};

}  // namespace vorbel
