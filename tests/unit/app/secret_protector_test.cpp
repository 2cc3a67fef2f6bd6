// What every protector of the secrets in config.ini promises
// (app/secret_protector.h), checked over the test double and over the
// platform's protector (the system's data protection on Windows, the
// user-bound stand-in on Linux), so the double cannot promise what the
// platform does not do.
#include "app/secret_protector.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/fake/fake_protector.h"
#include "app/platform_app.h"
#include "app/user_settings.h"

namespace vorbel {
namespace {

struct FakeProtectorKind {
    static std::unique_ptr<SecretProtector> make() { return std::make_unique<FakeProtector>(); }
};

struct PlatformProtectorKind {
    static std::unique_ptr<SecretProtector> make() { return make_platform_protector(); }
};

template <typename Kind>
struct SecretProtectorContract : ::testing::Test {
    std::unique_ptr<SecretProtector> protector = Kind::make();
};

using ProtectorKinds = ::testing::Types<FakeProtectorKind, PlatformProtectorKind>;
TYPED_TEST_SUITE(SecretProtectorContract, ProtectorKinds);

const std::vector<std::string> secrets = {
    "a",
    "Rk3mZ8qTw2LpVx9dNc4HbJ7s",
    "aY6fKd2WsQ9mXr4TzB8nVe3LcG7hPu5J",
    std::string("with\0NUL", 8) + " and \xC4\xE3\xBA\xC3 and a long tail that spans several blocks of the key",
    // 秘密值🔑end as an account value is sealed: UTF-8 behind the mark.
    account_plain_bytes("\xC3\xD8\xC3\xDC\xD6\xB5 end"),
    "\xE7\xA7\x98\xE5\xAF\x86\xE5\x80\xBC\xF0\x9F\x94\x91" "end",
};

TYPED_TEST(SecretProtectorContract, OpensWhatItSealedWithoutHoldingItInClear) {
    for (const std::string& secret : secrets) {
        const auto sealed = this->protector->seal(secret);
        ASSERT_TRUE(sealed) << secret;
        // A letter or two may turn up in sealed bytes by chance; a key may not.
        if (secret.size() >= 8) {
            EXPECT_EQ(sealed->find(secret), std::string::npos) << secret;
        }
        EXPECT_EQ(this->protector->open(*sealed), secret) << secret;
        // The next run of the program has a protector of its own.
        EXPECT_EQ(TypeParam::make()->open(*sealed), secret) << secret << ": another protector of the same user";
    }
}

TYPED_TEST(SecretProtectorContract, RefusesDamagedValues) {
    const std::string secret = "pE4gW7uKa2MzQ9rJx5VdC8nLt3YhB6sF";
    const auto sealed = this->protector->seal(secret);
    ASSERT_TRUE(sealed);
    struct Case {
        const char* name;
        std::string value;
        bool must_refuse;  // else it may also open to the very same secret
    };
    std::string flipped_last = *sealed;
    flipped_last.back() = static_cast<char>(flipped_last.back() ^ 0x01);
    std::string flipped_first = *sealed;
    flipped_first.front() = static_cast<char>(flipped_first.front() ^ 0x01);
    std::string flipped_middle = *sealed;
    flipped_middle[flipped_middle.size() / 2] = static_cast<char>(flipped_middle[flipped_middle.size() / 2] ^ 0x40);
    const std::vector<Case> cases = {
        {"empty", "", true},
        {"cut in half", sealed->substr(0, sealed->size() / 2), true},
        {"last byte changed", flipped_last, true},
        {"one byte more", *sealed + "x", false},
        // The system's format has fields outside what its check covers.
        {"first byte changed", flipped_first, false},
        {"middle byte changed", flipped_middle, false},
        {"not sealed at all", secret, true},
    };
    for (const Case& c : cases) {
        const auto opened = this->protector->open(c.value);
        if (c.must_refuse) {
            EXPECT_FALSE(opened) << c.name;
        } else if (opened) {
            EXPECT_EQ(*opened, secret) << c.name << ": opened to another value";
        }
    }
}

}  // namespace
}  // namespace vorbel
