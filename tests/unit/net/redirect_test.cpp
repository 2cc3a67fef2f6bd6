/*
 * Covers how a redirect's Location becomes the next URL. redirect_target resolves it against the
 * current URL and refuses targets it must not follow: a step down from https to http, schemes
 * other than http and https, user information, line breaks, missing hosts and empty input.
 * resolve_reference does the general RFC 3986 resolution without the scheme refusals. The status
 * tests fix which codes count as redirects and which of them keep the method.
 */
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
    // An https base with an explicit port, so same-origin paths can be seen keeping both host and
    // port.
    const std::string secure = "https://aip.example.com:8443/rest/ocr?access_token=24.t";
    // A plain http base with a two-level path and a query, for folder-relative and query-only
    // references.
    const std::string plain = "http://h.example/a/b?x=1";
    // Refusals come back as nullopt. The https-to-http check ignores the letter case of the
    // scheme, and scheme-relative references take https from the current URL.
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
        // A query alone keeps the current path, not its folder.
        {"query only", plain, "?y=2", "http://h.example/a/b?y=2"},
        {"dot segments removed", plain, "../c/./d", "http://h.example/c/d"},
        {"fragment left behind", secure, "/x?q#top", "https://aip.example.com:8443/x?q"},
        {"scheme in capitals written in lower case", plain, "HTTPS://h.example/A", "https://h.example/A"},
        // User information would be read as the host by one parser and
        // skipped by another.
        {"user and password refused", secure, "https://user:pw@other.example/path", std::nullopt},
        {"user alone refused", plain, "http://user@h.example/", std::nullopt},
        {"scheme-relative with user refused", secure, "//user:pw@other.example/", std::nullopt},
        {"no host refused", plain, "http:///path", std::nullopt},
        {"scheme without authority refused", plain, "http:path", std::nullopt},
        {"at sign in the query is no user information", plain, "/x?mail=a@b", "http://h.example/x?mail=a@b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(redirect_target(c.current, c.location), c.want) << c.name;
    }
}

// The examples of RFC 3986 section 5.4, normal and abnormal, against its
// base URI; fragments are left out of every result, as they never go on the
// wire.
TEST(ResolveReference, FollowsTheStandardsExamples) {
    // The base has parameters and a query on its last segment, so the cases show which parts each
    // reference keeps or replaces.
    const std::string base = "http://a/b/c/d;p?q";
    struct Case {
        std::string reference;
        std::string want;
    };
    // "g:h" and "http:g" carry a scheme and are returned as they stand; "http:g" is not merged
    // with the http base.
    const Case cases[] = {
        {"g:h", "g:h"},
        {"g", "http://a/b/c/g"},
        {"./g", "http://a/b/c/g"},
        {"g/", "http://a/b/c/g/"},
        {"/g", "http://a/g"},
        {"//g", "http://g"},
        {"?y", "http://a/b/c/d;p?y"},
        {"g?y", "http://a/b/c/g?y"},
        {"#s", "http://a/b/c/d;p?q"},
        {"g#s", "http://a/b/c/g"},
        {"g?y#s", "http://a/b/c/g?y"},
        {";x", "http://a/b/c/;x"},
        {"g;x", "http://a/b/c/g;x"},
        {"g;x?y#s", "http://a/b/c/g;x?y"},
        {"", "http://a/b/c/d;p?q"},
        {".", "http://a/b/c/"},
        {"./", "http://a/b/c/"},
        {"..", "http://a/b/"},
        {"../", "http://a/b/"},
        {"../g", "http://a/b/g"},
        {"../..", "http://a/"},
        {"../../", "http://a/"},
        {"../../g", "http://a/g"},
        {"../../../g", "http://a/g"},
        {"../../../../g", "http://a/g"},
        {"/./g", "http://a/g"},
        {"/../g", "http://a/g"},
        {"g.", "http://a/b/c/g."},
        {".g", "http://a/b/c/.g"},
        {"g..", "http://a/b/c/g.."},
        {"..g", "http://a/b/c/..g"},
        {"./../g", "http://a/b/g"},
        {"./g/.", "http://a/b/c/g/"},
        {"g/./h", "http://a/b/c/g/h"},
        {"g/../h", "http://a/b/c/h"},
        {"g;x=1/./y", "http://a/b/c/g;x=1/y"},
        {"g;x=1/../y", "http://a/b/c/y"},
        {"g?y/./x", "http://a/b/c/g?y/./x"},
        {"g?y/../x", "http://a/b/c/g?y/../x"},
        {"g#s/./x", "http://a/b/c/g"},
        {"g#s/../x", "http://a/b/c/g"},
        {"http:g", "http:g"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(resolve_reference(base, c.reference), c.want) << "reference \"" << c.reference << "\"";
    }
    // A base with a host and no path: a relative path hangs under "/".
    EXPECT_EQ(resolve_reference("https://h.example:8443", "x?y=1"), "https://h.example:8443/x?y=1");
    EXPECT_EQ(resolve_reference("https://h.example:8443", "?y=2"), "https://h.example:8443?y=2");
}

// 300 and 304 are not followed. Of the followed codes only 307 and 308 keep the method, which
// matches the 301 turning a POST into a GET in the transport tests.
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
        // redirect_keeps_method is checked only for followed codes, so its answer for the others
        // is left open.
        if (c.followed) {
            EXPECT_EQ(redirect_keeps_method(c.status), c.keeps_method) << c.status;
        }
    }
}

}  // namespace
}  // namespace vorbel
