/*
 * Checks web_request and its helpers against transports that record each request and return
 * scripted answers. On the request side, request_header_block, build_request and web_request turn
 * a URL, a method and a body into one HttpRequest handed to HttpTransport::send, and URLs with
 * control bytes or user information never reach send. On the answer side, the exchange is read in
 * pieces of at most 1024 bytes up to an answer limit, converted from UTF-8 to code page 936 when
 * answer_is_utf8 finds its marker, and cut at the first NUL. An answer over the limit and a
 * refused transport both give the empty text.
 */
#include "net/web_request.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "net/fake/fake_transport.h"

namespace vorbel {
namespace {

// "你好" in UTF-8 and in code page 936.
const std::string hello_utf8 = "\xE4\xBD\xA0\xE5\xA5\xBD";
const std::string hello_cp936 = "\xC4\xE3\xBA\xC3";  // 你好

// A status line and one header with no charset, so answers sent with these headers are judged by
// their body alone.
const std::string plain_headers = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n";

TEST(RequestHeaderBlock, FourLinesRefererFirstNoTrailingBreak) {
    // The Referer repeats the URL as written, mixed-case host and port included, not the
    // lower-cased host that build_request sends.
    const std::string url = "https://Host.Example:8443/Path";
    EXPECT_EQ(request_header_block(url),
              "Referer: https://Host.Example:8443/Path\r\n"
              "Accept: */*\r\n"
              "Accept-Language: zh-cn\r\n"
              "Content-Type: application/x-www-form-urlencoded");
}

// The query of a service request holds its credentials (client_secret, the
// access token, the translation signature): it never goes into the Referer.
TEST(RequestHeaderBlock, RefererNeverCarriesTheQuery) {
    struct Case {
        std::string url;
        std::string referer;
    };
    const Case cases[] = {
        {"https://aip.example.com/oauth/2.0/token?grant_type=client_credentials&client_id=K&client_secret=S",
         "https://aip.example.com/oauth/2.0/token"},
        {"https://aip.example.com/rest/2.0/ocr/v1/general_basic?access_token=24.t",
         "https://aip.example.com/rest/2.0/ocr/v1/general_basic"},
        {"http://Count.Example.net/?", "http://Count.Example.net/"},
        {"http://h/page#part?x", "http://h/page"},
        {"http://h/", "http://h/"},
    };
    for (const Case& c : cases) {
        const std::string block = request_header_block(c.url);
        // The Referer is the first line of the block, so the text before the first CRLF is the
        // whole Referer line.
        EXPECT_EQ(block.substr(0, block.find("\r\n")), "Referer: " + c.referer) << c.url;
    }
}

// The recognition body runs to tens of megabytes: a POST's body must reach
// the request as the very buffer the caller built.
TEST(BuildRequest, MovesAPostBodyInsteadOfCopyingIt) {
    // At 1 << 20 = 1048576 bytes the string's data is on the heap, so matching data pointers show
    // the buffer itself moved into the request.
    std::string body(1 << 20, 'Q');
    // Taken before the move, because body's contents are unspecified once it has been moved from.
    const char* const buffer = body.data();
    const HttpRequest request = build_request("https://h/x", method_post, std::move(body));
    EXPECT_EQ(request.body.data(), buffer);
    EXPECT_EQ(request.body.size(), std::size_t{1} << 20);
}

TEST(WebRequest, HandsTheTransportTheWholeRequest) {
    struct Case {
        std::string url;
        int method;
        std::string body;
        HttpRequest want;
    };
    // Expected fields follow HttpRequest's order: user agent, host, port, verb, path, https flag,
    // version, redirect policy, header block, body. Every case expects HTTP/1.1 and
    // Redirects::refuse, and the header block is built from the URL exactly as the caller gave it.
    const Case cases[] = {
        {"https://AIP.example.com:8443/rest/2.0/ocr/v1/General_Basic?access_token=T", method_post, "image=%51%6B",
         {request_user_agent, "aip.example.com", 8443, "POST", "/rest/2.0/ocr/v1/General_Basic?access_token=T",
          true, "HTTP/1.1", Redirects::refuse,
          request_header_block("https://AIP.example.com:8443/rest/2.0/ocr/v1/General_Basic?access_token=T"),
          "image=%51%6B"}},
        // A POST with an empty body still goes out as a POST with the same block.
        {"https://aip.example.com/oauth/2.0/token?grant_type=client_credentials", method_post, "",
         {request_user_agent, "aip.example.com", 443, "POST", "/oauth/2.0/token?grant_type=client_credentials",
          true, "HTTP/1.1", Redirects::refuse,
          request_header_block("https://aip.example.com/oauth/2.0/token?grant_type=client_credentials"), ""}},
        // A GET never carries a body, whatever the caller passes.
        {"http://count.example.net", method_get, "ignored",
         {request_user_agent, "count.example.net", 80, "GET", "/",
          false, "HTTP/1.1", Redirects::refuse,
          request_header_block("http://count.example.net"), ""}},
        // Any method other than 1 is a GET.
        {"http://h/x", 7, "b",
         {request_user_agent, "h", 80, "GET", "/x", false, "HTTP/1.1", Redirects::refuse,
          request_header_block("http://h/x"), ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("url: " + c.url + ", method " + std::to_string(c.method));
        // A new transport for each case, so requests() holds only this call's traffic and exactly
        // one send is expected.
        FakeTransport transport;
        web_request(transport, c.url, c.method, c.body);
        const auto sent = transport.requests();
        ASSERT_EQ(sent.size(), 1u);
        const HttpRequest& got = sent[0];
        EXPECT_EQ(got.user_agent, c.want.user_agent);
        EXPECT_EQ(got.host, c.want.host);
        EXPECT_EQ(got.port, c.want.port);
        EXPECT_EQ(got.verb, c.want.verb);
        EXPECT_EQ(got.path, c.want.path);
        EXPECT_EQ(got.https, c.want.https);
        EXPECT_EQ(got.version, c.want.version);
        EXPECT_EQ(got.redirects, c.want.redirects);
        EXPECT_EQ(got.headers, c.want.headers);
        EXPECT_EQ(got.body, c.want.body);
    }
}

TEST(WebRequest, UserAgentIsTheFixedOne) {
    EXPECT_STREQ(request_user_agent,
                 "Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1; VRELK; .NET CLR 2.0.50727; .NET CLR "
                 "3.0.04506.648; .NET CLR 3.5.21022)");
}

// The body marker counts only when it begins at a 1-based position below
// 500; the header marker counts in any letter case anywhere.
TEST(AnswerIsUtf8, BodyWindowAndHeaders) {
    struct Case {
        std::string name;
        std::string body;
        std::string headers;
        bool want;
    };
    // Worked positions: 498 'x' and then "utf-8" puts the marker at 1-based position 499, which
    // counts, while 499 'x' moves it to 500, which counts only when the headers name UTF-8. The
    // body marker must be lower case, the header marker may be in any case, and a NUL before the
    // marker does not end the search.
    const Case cases[] = {
        {"marker at position 1", "utf-8 text", "", true},
        {"marker at position 499", std::string(498, 'x') + "utf-8", "", true},
        {"marker at position 500", std::string(499, 'x') + "utf-8", "", false},
        {"marker at position 500, header names UTF-8", std::string(499, 'x') + "utf-8",
         "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=UTF-8\r\n\r\n", true},
        {"first marker late, second one does not count", std::string(600, 'x') + "utf-8", "", false},
        {"marker in capitals in the body only", "charset=UTF-8", plain_headers, false},
        {"marker in mixed case in the headers", "plain", "HTTP/1.1 200 OK\r\nContent-Type: a; charset=Utf-8\r\n", true},
        {"marker in the status line", "plain", "HTTP/1.1 200 utf-8\r\n", true},
        {"marker cut short", "utf-", "utf-", false},
        {"no marker", "", "", false},
        {"marker after a NUL still counts", std::string("\0", 1) + "utf-8", "", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(answer_is_utf8(c.body, c.headers), c.want) << c.name;
    }
}

TEST(WebRequest, AssemblesConvertsAndCutsTheAnswer) {
    struct Case {
        std::string name;
        std::string body;
        std::string headers;
        std::string want;
    };
    // 3000 bytes need three reads (1024 + 1024 + 952), so the pieces must be joined in order.
    const std::string long_plain(3000, 'a');
    // "ab\0cd\0e" keeps only "ab", and a leading NUL leaves nothing. In the "NUL after conversion"
    // case the marker comes before the NUL, so the answer counts as UTF-8, yet only "utf-8"
    // remains.
    const Case cases[] = {
        {"plain answer unchanged", "{\"a\":1}", plain_headers, "{\"a\":1}"},
        {"code page 936 answer unchanged", hello_cp936, plain_headers, hello_cp936},
        {"UTF-8 named in headers converted", hello_utf8,
         "HTTP/1.1 200 OK\r\nContent-Type: application/json;charset=UTF-8\r\n\r\n", hello_cp936},
        {"UTF-8 named in the body converted", "<meta charset=\"utf-8\">" + hello_utf8, plain_headers,
         "<meta charset=\"utf-8\">" + hello_cp936},
        {"marker at 500 leaves the bytes alone", std::string(499, ' ') + "utf-8" + hello_utf8, plain_headers,
         std::string(499, ' ') + "utf-8" + hello_utf8},
        {"cut at the first NUL", std::string("ab\0cd\0e", 7), plain_headers, "ab"},
        {"NUL first gives the empty text", std::string("\0abc", 4), plain_headers, ""},
        {"NUL after conversion", std::string("utf-8\0", 6) + hello_utf8, plain_headers, "utf-8"},
        {"answer longer than one piece", long_plain, plain_headers, long_plain},
        {"empty answer", "", plain_headers, ""},
        // Headers of 5000 bytes or more are not looked at.
        {"oversized headers ignored", hello_utf8,
         "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nX-Pad: " + std::string(5000, 'p') + "\r\n\r\n",
         hello_utf8},
    };
    for (const Case& c : cases) {
        // Every request gets this case's body and headers, whatever its URL.
        FakeTransport transport([&](const HttpRequest&) { return FakeAnswer{c.body, c.headers}; });
        EXPECT_EQ(web_request(transport, "http://h/", method_get), c.want) << c.name;
    }
}

TEST(WebRequest, ReadsInPiecesOf1024Bytes) {
    std::string body;
    // 5000 bytes cycling through the alphabet need five reads (4 × 1024 + 904), and a lost,
    // repeated or reordered piece would change the text.
    for (int i = 0; i < 5000; ++i) body += static_cast<char>('a' + i % 26);
    FakeTransport transport([&](const HttpRequest&) { return FakeAnswer{body, plain_headers}; });
    EXPECT_EQ(web_request(transport, "http://h/", method_get), body);
    // The largest capacity web_request passed to a single read must be exactly 1024.
    EXPECT_EQ(transport.largest_read_request(), 1024u);
}

TEST(WebRequest, RefusedTransportGivesTheEmptyText) {
    FakeTransport transport([](const HttpRequest&) { return FakeAnswer{"never seen", plain_headers}; });
    // Once refused, the scripted answer is never delivered, so the result must be the empty text.
    transport.set_refuse(true);
    EXPECT_EQ(web_request(transport, "https://h/x", method_post, "b"), "");
}

// A server that never stops sending: the exchange hands out pieces for ever
// and counts what it delivered.
class EndlessTransport : public HttpTransport {
public:
    // Records the answer_limit that web_request put into the request, then returns an exchange
    // that adds to this transport's counter, so both can be checked after web_request returns.
    std::unique_ptr<HttpExchange> send(HttpRequest request) override {
        limit_seen = request.answer_limit;
        return std::make_unique<Exchange>(delivered);
    }
    std::size_t delivered = 0;
    std::size_t limit_seen = 0;

private:
    class Exchange : public HttpExchange {
    public:
        // Holds a reference to the transport's counter, so the exchange must not outlive its
        // EndlessTransport.
        explicit Exchange(std::size_t& delivered) : delivered_(delivered) {}
        // Fills the whole capacity and never returns 0, so the answer never ends, and only
        // web_request's limit can stop the reading.
        std::size_t read(char* buffer, std::size_t capacity) override {
            std::fill(buffer, buffer + capacity, 'x');
            delivered_ += capacity;
            return capacity;
        }
        // Ignores the size argument and always gives the plain headers, so the body is never
        // converted.
        std::string raw_headers(std::size_t) override { return plain_headers; }

    private:
        std::size_t& delivered_;
    };
};

TEST(WebRequest, EndlessAnswerIsCutAtTheBoundAndRefused) {
    struct Case {
        std::string name;
        std::size_t limit;
    };
    // A limit of 0 is exceeded by the first byte, and 1500 lies inside the second piece (1024 <
    // 1500 < 2048).
    const Case cases[] = {
        {"default bound", default_answer_limit},
        {"an answer nobody needs", 0},
        {"a bound inside a piece", 1500},
    };
    for (const Case& c : cases) {
        EndlessTransport transport;
        // The {} is the empty body, passed only so that the limit can follow it.
        EXPECT_EQ(web_request(transport, "http://h/", method_get, {}, c.limit), "") << c.name;
        EXPECT_EQ(transport.limit_seen, c.limit) << c.name;
        // Reading may run at most one piece past the limit: with 1500, stopping after 2048
        // delivered bytes stays within 1500 + read_piece_size.
        EXPECT_LE(transport.delivered, c.limit + read_piece_size) << c.name;
    }
}

TEST(WebRequest, AnswerOfExactlyTheBoundIsKept) {
    const std::string body(3000, 'b');
    FakeTransport transport([&](const HttpRequest&) { return FakeAnswer{body, plain_headers}; });
    // An answer of exactly the limit is kept whole.
    EXPECT_EQ(web_request(transport, "http://h/", method_get, {}, body.size()), body);
    // One byte over, with the limit at 2999, gives the empty text, not the first 2999 bytes.
    EXPECT_EQ(web_request(transport, "http://h/", method_get, {}, body.size() - 1), "");
}

// A URL that would break the request line or start a header line of its own
// (a token "tok\r\nX-Injected: yes" in the query) sends nothing at all.
TEST(WebRequest, UrlWithControlBytesSendsNothing) {
    // In turn the queries carry CRLF, LF, a lone CR, NUL, DEL (0x7F) and a tab.
    const std::string urls[] = {
        "https://h/rest?access_token=tok\r\nX-Injected: yes",
        "https://h/rest?access_token=tok\nX-Injected: yes",
        "https://h/rest?access_token=tok\rX",
        std::string("https://h/rest?access_token=tok") + std::string(1, '\0') + "x",
        "https://h/rest?access_token=tok\x7F",
        "https://h/rest?access_token=tok\tx",
    };
    for (const std::string& url : urls) {
        FakeTransport transport([](const HttpRequest&) { return FakeAnswer{"answered", plain_headers}; });
        EXPECT_EQ(web_request(transport, url, method_post, "image=x"), "") << url;
        // The URL is rejected before send, so the transport records no request at all.
        EXPECT_TRUE(transport.requests().empty()) << url;
    }
    FakeTransport transport([](const HttpRequest&) { return FakeAnswer{"answered", plain_headers}; });
    // A token with a dot, a hyphen and an underscore still goes out, so only control bytes are
    // refused, not punctuation.
    EXPECT_EQ(web_request(transport, "https://h/rest?access_token=24.a-b_C", method_post, "x"), "answered");
}

// "https://user:pw@host/" would be sent to the host "user" here and to "host"
// by a platform's own parser; it sends nothing at all.
TEST(WebRequest, UrlWithUserInformationSendsNothing) {
    // This parser would read the host of the second URL as "aip.example.com", while the part after
    // the "@" names "evil.example".
    const std::string urls[] = {
        "https://user:pw@aip.example.com/oauth/2.0/token",
        "https://aip.example.com@evil.example/rest",
        "http://@h/x",
    };
    for (const std::string& url : urls) {
        FakeTransport transport([](const HttpRequest&) { return FakeAnswer{"answered", plain_headers}; });
        // web_exchange also reports why no answer came, so the refusal can be told apart from an
        // empty reply.
        const WebAnswer answer = web_exchange(transport, url, method_post, "image=x");
        EXPECT_EQ(answer.body, "") << url;
        EXPECT_EQ(static_cast<int>(answer.failure), static_cast<int>(NetFailure::refused)) << url;
        EXPECT_TRUE(transport.requests().empty()) << url;
    }
}

}  // namespace
}  // namespace vorbel
