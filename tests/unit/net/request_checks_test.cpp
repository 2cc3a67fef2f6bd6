/*
 * Checks two validators: is_token_text accepts only a non-empty run of token characters, and
 * header_block_is_clean accepts CRLF only as a separator between lines.
 */
#include "net/request_checks.h"

#include <gtest/gtest.h>

#include <string>

namespace vorbel {
namespace {

TEST(TokenText, OnlyTheCharactersOfTokens) {
    struct Case {
        std::string token;
        bool want;
    };
    const Case cases[] = {
        {"24.0b3f-c_Z9", true},
        {"a", true},
        {"", false},
        {"tok\r\nX-Injected: yes", false},
        {"tok&client_secret=x", false},
        {"tok#frag", false},
        {"tok%0D", false},
        {"tok en", false},
        {"tok/../x", false},
        {"tok\xC4\xE3", false},
        {std::string("tok\0x", 5), false},
    };
    // Letters, digits, '.', '-' and '_' pass. Separators, percent signs, blanks, slashes, bytes
    // above 127 and an embedded NUL fail; the NUL case is built with an explicit length so the
    // string keeps it.
    for (const Case& c : cases) EXPECT_EQ(is_token_text(c.token), c.want) << c.token;
}

TEST(HeaderBlock, LineBreaksOnlyBetweenLines) {
    struct Case {
        std::string block;
        bool want;
    };
    const Case cases[] = {
        {"Referer: http://h/\r\nAccept: */*", true},
        {"", true},
        {"Referer: http://h/?t=a\r\nX-Injected: yes\r\nAccept: */*", true},  // three lines, each clean
        {"Referer: http://h/?t=a\nX-Injected: yes", false},
        {"Referer: http://h/?t=a\rX", false},
        {"Accept: */*\r\n", true},
        {std::string("Accept: \0", 9), false},
    };
    // A lone LF or a lone CR fails, as does a NUL. A trailing CRLF and an empty block pass, and so
    // does a CRLF that starts a further header line, since each line is judged by itself.
    for (const Case& c : cases) EXPECT_EQ(header_block_is_clean(c.block), c.want) << c.block;
}

}  // namespace
}  // namespace vorbel
