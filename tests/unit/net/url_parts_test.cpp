#include "net/url_parts.h"

#include <gtest/gtest.h>

#include <string>

#include "net/web_request.h"

namespace vorbel {
namespace {

constexpr bool plain = false;
constexpr bool secure = true;

struct UrlCase {
    std::string url;
    std::string host;
    std::string host_with_port;
    int port;
    std::string path;
    bool https;  // what the request asks of the transport
};

const UrlCase url_cases[] = {
    {"https://AIP.BaiduBCE.com:8443/Rest/2.0/OCR?Access_Token=AbC", "aip.baidubce.com", "aip.baidubce.com:8443",
     8443, "/Rest/2.0/OCR?Access_Token=AbC", secure},
    {"http://count.example.net", "count.example.net", "count.example.net", 80, "/", plain},
    {"http://count.example.net/", "count.example.net", "count.example.net", 80, "/", plain},
    {"https://aip.baidubce.com/oauth/2.0/token?grant_type=client_credentials", "aip.baidubce.com",
     "aip.baidubce.com", 443, "/oauth/2.0/token?grant_type=client_credentials", secure},
    // The scheme is compared after lower-casing.
    {"HTTPS://Example.COM/A?b=C", "example.com", "example.com", 443, "/A?b=C", secure},
    {"HTTP://Example.COM:81/x", "example.com", "example.com:81", 81, "/x", plain},
    // Without a scheme the URL is read as http.
    {"example.com/Path/To?q=1", "example.com", "example.com", 80, "/Path/To?q=1", plain},
    {"localhost:8080/echo", "localhost", "localhost:8080", 8080, "/echo", plain},
    // A colon without digits gives port 0; digits end at the first non-digit.
    {"http://host:/p", "host", "host:", 0, "/p", plain},
    {"http://host:12ab/p", "host", "host:12ab", 12, "/p", plain},
    // A port too large for an int neither wraps round nor overflows.
    {"http://host:99999999999999999999/p", "host", "host:99999999999999999999", 2147483647, "/p", plain},
    // The port is taken after the last colon of the host.
    {"http://a:1:2/p", "a", "a:1:2", 2, "/p", plain},
    // The query is part of the path even without a slash before it.
    {"http://host?x=1", "host?x=1", "host?x=1", 80, "/", plain},
    // "https" without "://" is not the https scheme for the host, but the
    // flags only look at the first five characters.
    {"httpsfoo/bar", "httpsfoo", "httpsfoo", 443, "/bar", secure},
    // A later "http://" (here inside the query) decides the host when the
    // URL has no scheme of its own.
    {"go/?to=http://Other.org/x", "other.org", "other.org", 80, "/x", plain},
    // Double-byte characters keep their bytes; "\xC4\x41" holds an A as trail byte.
    {"http://Host/\xC4\x41\xD6\xD0?Q", "host", "host", 80, "/\xC4\x41\xD6\xD0?Q", plain},
    {"http://\xC4\x41.cn/p", "\xC4\x41.cn", "\xC4\x41.cn", 80, "/p", plain},
    // A host whose name also occurs in the scheme is found after it.
    {"http://tp/x", "tp", "tp", 80, "/x", plain},
    {"https://s:9/x", "s", "s:9", 9, "/x", secure},
    {"", "", "", 80, "/", plain},
    {"https://", "", "", 443, "/", secure},
};

TEST(UrlParts, SplitsUrls) {
    for (const UrlCase& c : url_cases) {
        SCOPED_TRACE("url: \"" + c.url + "\"");
        EXPECT_EQ(url_host(c.url), c.host);
        EXPECT_EQ(url_host(c.url, true), c.host_with_port);
        EXPECT_EQ(url_port(c.url), c.port);
        EXPECT_EQ(url_path(c.url), c.path);
        EXPECT_EQ(url_is_https(c.url), c.https);
        EXPECT_EQ(build_request(c.url, method_get, "").https, c.https);
    }
}

// User information before the host would be read as the host here
// ("user") and as the part after the "@" by a platform's own parser.
TEST(UrlParts, UserInformationIsFound) {
    struct Case {
        std::string url;
        bool has_user_info;
    };
    const Case cases[] = {
        {"https://user:pw@host/path", true},
        {"https://user@host/path", true},
        {"http://@host/", true},
        {"HTTP://User:Pw@Host:8080/x?y", true},
        {"user:pw@host/path", true},
        {"https://host/path?mail=a@b.example", false},
        {"https://host/a@b", false},
        // The host as url_host reads it runs to the first "/", so an "@"
        // before it counts wherever it stands.
        {"https://host#frag@x", true},
        {"https://aip.example.com:8443/oauth/2.0/token?client_id=a&client_secret=b", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(url_has_user_info(c.url), c.has_user_info) << c.url;
    }
}

}  // namespace
}  // namespace vorbel
