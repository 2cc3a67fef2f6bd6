// Keeps the secrets the user enters (the service keys) out of config.ini in
// clear: what it seals only the same user on the same system can open.
#pragma once

#include <optional>
#include <string_view>

#include "text/text_types.h"

namespace vorbel {

class SecretProtector {
public:
    virtual ~SecretProtector() = default;
    // The sealed bytes of `plain`; nothing when the platform refuses.
    virtual std::optional<Bytes> seal(std::string_view plain) = 0;
    // The plain bytes again; nothing when `sealed` is damaged or was sealed
    // by another user.
    virtual std::optional<Bytes> open(std::string_view sealed) = 0;
};

}  // namespace vorbel
