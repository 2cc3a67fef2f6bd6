#include "net/redirect.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vorbel {
namespace {

TEST(RedirectTarget, ResolvesAndRefuses) {
    struct Case {
        std::string name;
        std::string current;
        std::string location;
        std::optional<std::string> want;
    };
    const std::string secure = "https://aip.example.com:8443/rest/ocr?access_token=24.t";
    const std::string plain = "http://h.example/a/b?x=1";
    const Case cases[] = {
        {"absolute https after https", secure, "https://other.example/x", "https://other.example/x"},
        {"absolute http after https refused", secure, "http://aip.example.com/rest/ocr?access_token=24.t",
         std::nullopt},
        {"upper-case HTTP after https refused", secure, "HTTP://aip.example.com/", std::nullopt},
        {"scheme-relative after https stays https", secure, "//evil.example/x", "https://evil.example/x"},
        {"path on the same origin", secure, "/other?q=1", "https://aip.example.com:8443/other?q=1"},
        {"relative to the current folder", plain, "c?y=2", "http://h.example/a/c?y=2"},
        {"http to https followed", plain, "https://h.example/", "https://h.example/"},
        {"http to http followed", plain, "http://g.example/", "http://g.example/"},
        {"other scheme refused", plain, "file:///etc/passwd", std::nullopt},
        {"script refused", secure, "javascript:alert(1)", std::nullopt},
        {"empty refused", secure, "", std::nullopt},
        {"line break refused", secure, "/x\r\nX-Injected: yes", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(redirect_target(c.current, c.location), c.want) << c.name;
    }
}

TEST(RedirectStatus, WhichAreFollowedAndWhichKeepTheMethod) {
    struct Case {
        int status;
        bool followed;
        bool keeps_method;
    };
    const Case cases[] = {
        {200, false, false}, {300, false, false}, {301, true, false}, {302, true, false}, {303, true, false},
        {304, false, false}, {307, true, true},   {308, true, true},   {404, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(is_redirect_status(c.status), c.followed) << c.status;
        if (c.followed) {
            EXPECT_EQ(redirect_keeps_method(c.status), c.keeps_method) << c.status;
        }
    }
}

}  // namespace
}  // namespace vorbel
