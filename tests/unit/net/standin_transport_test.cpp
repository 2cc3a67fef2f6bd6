// The platform transport and page reader against the local stand-in server:
// what goes out on the wire and what comes back. The same cases run on
// every platform (libcurl on Linux, WinInet under Wine).
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "net/platform_net.h"
#include "net/url_parts.h"
#include "net/web_request.h"
#include "tests/support/standin.h"
#include "tests/unit/net/echoed_request.h"

namespace vorbel {
namespace {

class StandinTransport : public ::testing::Test {
protected:
    void SetUp() override {
        auto found = standin_ports();
        ASSERT_TRUE(found) << standin_missing_reason();
        ports = *found;
    }

    std::string http_url(const std::string& path) const {
        return "http://localhost:" + std::to_string(ports.http) + path;
    }
    std::string https_url(const std::string& path) const {
        return "https://localhost:" + std::to_string(ports.https) + path;
    }

    StandinPorts ports;
    // Under the sanitizers one TLS request costs about half a second of CPU
    // and eight at once on two cores would overrun the normal 5-second
    // connect limit, which also covers the handshake.
    const NetTimeouts patient{30000, 30000, 120000};
};

TEST_F(StandinTransport, RequestGoesOutAsBuilt) {
    struct Case {
        std::string name;
        std::string url;
        int method;
        std::string body;
        std::string want_request_line;
    };
    const std::string binary_body("image=%51\x00\xC4\xE3\xFF", 12);
    const Case cases[] = {
        {"http GET", http_url("/echo?a=1&B=%41"), method_get, "", "GET /echo?a=1&B=%41 HTTP/1.1"},
        {"https GET", https_url("/echo"), method_get, "", "GET /echo HTTP/1.1"},
        {"https POST with body", https_url("/echo?access_token=24.x"), method_post, "image=%51%6B%30%3D",
         "POST /echo?access_token=24.x HTTP/1.1"},
        {"https POST with empty body", https_url("/echo?grant_type=client_credentials"), method_post, "",
         "POST /echo?grant_type=client_credentials HTTP/1.1"},
        {"http POST with NUL and high bytes", http_url("/echo"), method_post, binary_body,
         "POST /echo HTTP/1.1"},
        // A large upload must go out at once, not held back behind
        // "Expect: 100-continue".
        {"https POST with a large body", https_url("/echo"), method_post, "image=" + std::string(1200000, 'Q'),
         "POST /echo HTTP/1.1"},
        {"upper-case scheme and host", "HTTPS://LOCALHOST:" + std::to_string(ports.https) + "/echo", method_get, "",
         "GET /echo HTTP/1.1"},
    };
    auto transport = make_platform_transport(patient);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + ": " + c.url);
        auto exchange = transport->send(build_request(c.url, c.method, c.body));
        ASSERT_TRUE(exchange);
        const std::string answer = read_all(*exchange);
        const EchoedRequest got = parse_echo(answer);
        ASSERT_FALSE(got.request_line.empty()) << "answer: " << answer;

        EXPECT_EQ(got.request_line, c.want_request_line);
        const int port = url_is_https(c.url) ? ports.https : ports.http;
        EXPECT_EQ(got.values("Host"), std::vector<std::string>{"localhost:" + std::to_string(port)});
        EXPECT_EQ(got.values("User-Agent"), std::vector<std::string>{request_user_agent});
        EXPECT_EQ(got.values("Referer"), std::vector<std::string>{c.url.substr(0, c.url.find('?'))});
        EXPECT_EQ(got.values("Accept"), std::vector<std::string>{"*/*"});
        EXPECT_EQ(got.values("Accept-Language"), std::vector<std::string>{"zh-cn"});
        EXPECT_EQ(got.values("Content-Type"), std::vector<std::string>{"application/x-www-form-urlencoded"});
        EXPECT_TRUE(got.values("Expect").empty());
        if (c.method == method_post) {
            EXPECT_EQ(got.values("Content-Length"), std::vector<std::string>{std::to_string(c.body.size())});
        } else {
            EXPECT_TRUE(got.values("Content-Length").empty() || got.values("Content-Length")[0] == "0");
        }
        EXPECT_EQ(got.body, c.body);
    }
}

TEST_F(StandinTransport, AnswersThroughWebRequest) {
    struct Case {
        std::string name;
        std::string url;
        int method;
        std::string want;
        Redirects redirects = Redirects::refuse;
    };
    std::string big;
    for (int i = 0; i < 100000; ++i) big += static_cast<char>('a' + i % 26);
    const std::string unreachable = "http://127.0.0.1:1/echo";
    const Case cases[] = {
        {"error status keeps its body", https_url("/status/404"), method_get, "status 404 body"},
        {"server error body", http_url("/status/500"), method_post, "status 500 body"},
        {"UTF-8 named in the headers is converted", https_url("/utf8-body"), method_get,
         "\xC4\xE3\xBA\xC3, world"},  // 你好, world
        {"cut at the first NUL", http_url("/nul-body"), method_get, "before"},
        {"UTF-8 named in headers that fit", http_url("/padded-headers?pad=100"), method_get,
         "\xC4\xE3\xBA\xC3"},
        // Headers beyond the 5000-byte buffer are not looked at, so the
        // UTF-8 body stays as it came.
        {"UTF-8 named in headers that do not fit", http_url("/padded-headers?pad=6000"), method_get,
         "\xE4\xBD\xA0\xE5\xA5\xBD"},
        {"chunked transfer coding removed", https_url("/chunked"), method_get,
         "first piece, second piece, last piece"},
        {"long answer assembled whole", http_url("/big?size=100000"), method_get, big},
        {"redirect followed, POST becomes GET", https_url("/redirect?to=/status/201"), method_post,
         "status 201 body", Redirects::follow},
        {"redirect from http to https followed", http_url("/redirect?to=" + https_url("/status/202")), method_get,
         "status 202 body", Redirects::follow},
        {"redirect not followed unless asked", https_url("/redirect?to=/status/201"), method_post, ""},
        {"untrusted certificate refused", "https://localhost:" + std::to_string(ports.https_untrusted) + "/status/200",
         method_get, ""},
        {"certificate for another name refused",
         "https://localhost:" + std::to_string(ports.https_wrong_name) + "/status/200", method_get, ""},
        {"nothing listening", unreachable, method_get, ""},
    };
    auto transport = make_platform_transport(patient);
    for (const Case& c : cases) {
        const std::string got = web_request(*transport, c.url, c.method, {}, default_answer_limit, c.redirects);
        EXPECT_EQ(got, c.want) << c.name << "\n  url:  " << c.url;
    }
}

TEST_F(StandinTransport, RawHeadersAreTheFinalAnswers) {
    auto transport = make_platform_transport(patient);
    auto exchange = transport->send(
        build_request(https_url("/redirect?to=/utf8-body"), method_get, "", default_answer_limit, Redirects::follow));
    ASSERT_TRUE(exchange);
    read_all(*exchange);
    const std::string headers = exchange->raw_headers(raw_header_limit);
    EXPECT_EQ(headers.rfind("HTTP/1.1 200", 0), 0u) << headers;
    EXPECT_NE(headers.find("charset=UTF-8\r\n"), std::string::npos) << headers;
    EXPECT_EQ(headers.find("Location"), std::string::npos) << headers;
    // A block that does not fit the limit is not handed out at all.
    EXPECT_EQ(exchange->raw_headers(20), "");
}

TEST_F(StandinTransport, ConcurrentRequestsKeepTheirAnswers) {
    // Statuses that carry a body (not 204 or 304).
    const int statuses[] = {200, 201, 202, 203, 400, 404, 500, 503};
    auto transport = make_platform_transport(patient);
    std::vector<std::string> got(std::size(statuses));
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < got.size(); ++i) {
        threads.emplace_back([&, i] {
            got[i] = web_request(*transport, https_url("/status/" + std::to_string(statuses[i])), method_get);
        });
    }
    for (auto& t : threads) t.join();
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i], "status " + std::to_string(statuses[i]) + " body");
    }
}

TEST_F(StandinTransport, PageReaderRequestAndAnswers) {
    auto reader = make_platform_page_reader(patient);
    const EchoedRequest got = parse_echo(reader->read_page(https_url("/echo?v=1")));
    EXPECT_EQ(got.request_line, "GET /echo?v=1 HTTP/1.0");
    EXPECT_EQ(got.values("User-Agent"), std::vector<std::string>{page_reader_user_agent});
    EXPECT_EQ(got.values("Accept"), std::vector<std::string>{"*/*"});
    EXPECT_EQ(got.values("Host"), std::vector<std::string>{"localhost:" + std::to_string(ports.https)});
    EXPECT_TRUE(got.values("Referer").empty());

    struct Case {
        std::string name;
        std::string url;
        std::string want;
    };
    const Case cases[] = {
        {"error status keeps its body", http_url("/status/404"), "status 404 body"},
        {"UTF-8 body left as it is", https_url("/utf8-body"), "\xE4\xBD\xA0\xE5\xA5\xBD, world"},
        {"NUL bytes kept", http_url("/nul-body"), std::string("before\0after", 12)},
        {"redirect followed", https_url("/redirect?to=/status/203"), "status 203 body"},
        {"untrusted certificate refused", "https://localhost:" + std::to_string(ports.https_untrusted) + "/status/200",
         ""},
        {"nothing listening", "http://127.0.0.1:1/", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(reader->read_page(c.url), c.want) << c.name << "\n  url:  " << c.url;
    }
}

// A port beyond 65535 must not wrap round onto a real one: 65536 above the
// stand-in's port would reach the stand-in after truncation to 16 bits.
TEST_F(StandinTransport, PortBeyondRangeReachesNothing) {
    const std::string url = "http://localhost:" + std::to_string(ports.http + 65536) + "/status/200";
    auto transport = make_platform_transport(patient);
    EXPECT_EQ(transport->send(build_request(url, method_get, "")), nullptr) << url;
    EXPECT_EQ(web_request(*transport, url, method_get), "") << url;
    EXPECT_EQ(make_platform_page_reader(patient)->read_page(url), "") << url;
}

// A server that accepts the request and then says nothing is given up after
// the stall limit: the answer is empty although the server would answer later.
TEST_F(StandinTransport, SilentServerIsGivenUp) {
    const NetTimeouts short_stall{5000, 1000, 60000};
    const std::string url = http_url("/slow?seconds=5");
    auto transport = make_platform_transport(short_stall);
    EXPECT_EQ(web_request(*transport, url, method_get), "") << "transport, url: " << url;
    auto reader = make_platform_page_reader(short_stall);
    EXPECT_EQ(reader->read_page(url), "") << "page reader, url: " << url;
}

// Why an answer is missing, as the result panel tells the user: a silent
// server or one that keeps trickling is a time-out over either scheme,
// whatever the platform calls the error; a port nobody listens on is no
// connection.
TEST_F(StandinTransport, MissingAnswersSayWhy) {
    const NetTimeouts short_stall{5000, 1000, 60000};
    const NetTimeouts short_deadline{30000, 30000, 2000};
    struct Case {
        std::string url;
        NetTimeouts timeouts;
        NetFailure want;
    };
    const Case cases[] = {
        {http_url("/slow?seconds=5"), short_stall, NetFailure::timed_out},
        {https_url("/slow?seconds=5"), short_stall, NetFailure::timed_out},
        {https_url("/trickle?bytes=40&interval=0.5"), short_deadline, NetFailure::timed_out},
        // The discard port: nothing listens on it here.
        {"http://127.0.0.1:9/", short_stall, NetFailure::no_connection},
        {"https://127.0.0.1:9/", short_stall, NetFailure::no_connection},
    };
    for (const Case& c : cases) {
        auto transport = make_platform_transport(c.timeouts);
        for (const int method : {method_get, method_post}) {
            const WebAnswer answer = web_exchange(*transport, c.url, method, method == method_post ? "image=Qk0" : "");
            EXPECT_EQ(static_cast<int>(answer.failure), static_cast<int>(c.want)) << c.url << (method == method_post ? " POST" : " GET");
            EXPECT_EQ(answer.body, "") << c.url;
        }
    }
}

// Answers longer than their use needs are not read beyond the bound and
// count as failures: an endless answer neither fills the memory nor keeps
// the caller reading.
TEST_F(StandinTransport, OversizedAndEndlessAnswersAreRefused) {
    auto transport = make_platform_transport(patient);
    const std::string over_the_default = http_url("/big?size=" + std::to_string(default_answer_limit + 1));
    EXPECT_EQ(web_request(*transport, over_the_default, method_get), "") << over_the_default;
    EXPECT_EQ(web_request(*transport, http_url("/endless"), method_get), "") << "endless over http";
    EXPECT_EQ(web_request(*transport, https_url("/endless"), method_get, {}, 0), "") << "endless, no answer needed";
    EXPECT_EQ(web_request(*transport, http_url("/big?size=5000"), method_get, {}, 4999), "") << "one byte over";
    EXPECT_EQ(web_request(*transport, http_url("/big?size=5000"), method_get, {}, 5000).size(), 5000u)
        << "exactly the bound";

    auto reader = make_platform_page_reader(patient);
    EXPECT_EQ(reader->read_page(https_url("/endless")), "") << "page reader, endless";
    const std::string over_the_page_bound = http_url("/big?size=" + std::to_string(page_answer_limit + 1));
    EXPECT_EQ(reader->read_page(over_the_page_bound), "") << over_the_page_bound;
}

// A server that never goes silent long enough to stall, sending one byte at
// a time, is given up at the deadline: the caller gets the empty text, not
// the answer the server would have completed long after.
TEST_F(StandinTransport, TricklingAnswerEndsAtTheDeadline) {
    const NetTimeouts short_deadline{30000, 30000, 2000};
    const std::string url = https_url("/trickle?bytes=40&interval=0.5");
    auto transport = make_platform_transport(short_deadline);
    EXPECT_EQ(web_request(*transport, url, method_post), "") << "transport, url: " << url;
    auto reader = make_platform_page_reader(short_deadline);
    EXPECT_EQ(reader->read_page(url), "") << "page reader, url: " << url;
    EXPECT_NE(standin_request_log().find("\"path\": \"/trickle?"), std::string::npos) << "the server was reached";
}

// A redirect from https to plain http would carry the URL (and its token)
// and the Referer line in clear: it is refused, and nothing reaches the
// plain-http port.
TEST_F(StandinTransport, RedirectFromHttpsToHttpIsRefused) {
    const std::string leak = "/echo?access_token=24.leak-" + std::to_string(ports.https);
    const std::string to_http = "http://localhost:" + std::to_string(ports.http) + leak;
    const std::string to_http_by_ip = "http://127.0.0.1:" + std::to_string(ports.http) + leak;
    const std::string cases[] = {
        https_url("/redirect?to=" + to_http),
        https_url("/redirect?code=307&to=" + to_http),
        https_url("/redirect?code=301&to=" + to_http_by_ip),
        // https to https first, then down to http
        https_url("/redirect?to=/redirect%3Fto%3D" + to_http),
    };
    auto transport = make_platform_transport(patient);
    auto reader = make_platform_page_reader(patient);
    for (const std::string& url : cases) {
        for (const int method : {method_post, method_get}) {
            const WebAnswer answer =
                web_exchange(*transport, url, method, "image=secret", default_answer_limit, Redirects::follow);
            EXPECT_EQ(answer.body, "") << url;
            EXPECT_EQ(static_cast<int>(answer.failure), static_cast<int>(NetFailure::refused)) << url;
        }
        EXPECT_EQ(reader->read_page(url), "") << "page reader, " << url;
    }
    const std::string log = standin_request_log();
    EXPECT_NE(log.find("\"path\": \"/redirect?"), std::string::npos) << "the redirects were asked for";
    EXPECT_EQ(log.find("\"path\": \"" + leak), std::string::npos) << "something reached the plain-http port";

    // Redirects that stay on https, or go up from http, are still followed.
    EXPECT_EQ(web_request(*transport, https_url("/redirect?code=307&to=/status/201"), method_post, "b",
                          default_answer_limit, Redirects::follow),
              "status 201 body");
    EXPECT_EQ(reader->read_page(http_url("/redirect?to=" + https_url("/status/202"))), "status 202 body");
}

}  // namespace
}  // namespace vorbel
