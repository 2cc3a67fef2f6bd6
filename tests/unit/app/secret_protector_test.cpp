// The platform's protector of the secrets in config.ini (the system's data
// protection on Windows, the user-bound stand-in on Linux).
#include "app/secret_protector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/platform_app.h"

namespace vorbel {
namespace {

const std::vector<std::string> secrets = {
    "a",
    "Rk3mZ8qTw2LpVx9dNc4HbJ7s",
    "aY6fKd2WsQ9mXr4TzB8nVe3LcG7hPu5J",
    std::string("with\0NUL", 8) + " and \xC4\xE3\xBA\xC3 and a long tail that spans several blocks of the key",
};

TEST(PlatformProtector, OpensWhatItSealedWithoutHoldingItInClear) {
    const auto protector = make_platform_protector();
    for (const std::string& secret : secrets) {
        const auto sealed = protector->seal(secret);
        ASSERT_TRUE(sealed) << secret;
        // A letter or two may turn up in sealed bytes by chance; a key may not.
        if (secret.size() >= 8) EXPECT_EQ(sealed->find(secret), std::string::npos) << secret;
        EXPECT_EQ(protector->open(*sealed), secret) << secret;
    }
}

TEST(PlatformProtector, RefusesDamagedValues) {
    const auto protector = make_platform_protector();
    const std::string secret = "pE4gW7uKa2MzQ9rJx5VdC8nLt3YhB6sF";
    const auto sealed = protector->seal(secret);
    ASSERT_TRUE(sealed);
    struct Case {
        const char* name;
        std::string value;
        bool must_refuse;  // else it may also open to the very same secret
    };
    std::string flipped_last = *sealed;
    flipped_last.back() = static_cast<char>(flipped_last.back() ^ 0x01);
    std::string flipped_middle = *sealed;
    flipped_middle[flipped_middle.size() / 2] = static_cast<char>(flipped_middle[flipped_middle.size() / 2] ^ 0x40);
    const std::vector<Case> cases = {
        {"empty", "", true},
        {"cut in half", sealed->substr(0, sealed->size() / 2), true},
        {"last byte changed", flipped_last, true},
        // The system's format has fields outside what its check covers.
        {"middle byte changed", flipped_middle, false},
        {"not sealed at all", secret, true},
    };
    for (const Case& c : cases) {
        const auto opened = protector->open(c.value);
        if (c.must_refuse) {
            EXPECT_FALSE(opened) << c.name;
        } else if (opened) {
            EXPECT_EQ(*opened, secret) << c.name << ": opened to another value";
        }
    }
}

}  // namespace
}  // namespace vorbel
