// What every HttpTransport (with the page reader over it) promises, checked
// the same way over the fake and over the platform's transport: libcurl
// natively, WinInet under Wine, both against the stand-in server over real
// HTTP and HTTPS. A case the fake passes and the platform fails (or the other
// way round) is a promise the fake must not make.
//
// The platform's cases are named Standin/... and run with the server up
// (test unit_net_standin); the fake's run in the plain unit_net.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/fake/fake_transport.h"
#include "net/fetch_transport.h"
#include "net/platform_net.h"
#include "net/web_request.h"
#include "tests/support/standin.h"
#include "tests/unit/net/echoed_request.h"

namespace vorbel {
namespace {

// The three places a contract's requests go to: the plain and the TLS port
// of one server, and a second TLS port that redirects point at.
enum class Port { plain, secure, second };

std::string percent_decoded(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The value of `name` in the query of `path`, percent-decoded.
std::string query_value(const std::string& path, const std::string& name) {
    const std::size_t question = path.find('?');
    if (question == std::string::npos) return {};
    std::string query = path.substr(question + 1);
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string pair = query.substr(0, amp);
        if (pair.compare(0, name.size() + 1, name + "=") == 0) return percent_decoded(pair.substr(name.size() + 1));
        if (amp == std::string::npos) break;
        query.erase(0, amp + 1);
    }
    return {};
}

// The fake's site: a FakeTransport answering the stand-in's test paths the
// way the stand-in does (/echo, /status/N, /redirect?to=X&code=N, /big).
class FakeSite {
public:
    FakeSite()
        : transport_(std::make_unique<FakeTransport>([](const HttpRequest& request) { return answer(request); })) {}

    std::string url(Port port, const std::string& path) const {
        return std::string(port == Port::plain ? "http" : "https") + "://localhost:" +
               std::to_string(number(port)) + path;
    }
    HttpTransport& transport() { return *transport_; }
    // How many requests for a path beginning with `path` reached `port`.
    int arrivals(Port port, const std::string& path) const {
        int count = 0;
        for (const HttpRequest& request : transport_->requests()) {
            if (request.port == number(port) && request.path.compare(0, path.size(), path) == 0) ++count;
        }
        return count;
    }

private:
    static int number(Port port) { return port == Port::plain ? 8080 : port == Port::secure ? 8443 : 9443; }

    static FakeAnswer answer(const HttpRequest& request) {
        const std::string path = request.path.substr(0, request.path.find('?'));
        FakeAnswer answer;
        if (path == "/echo") {
            // As a server sees it: the user agent arrives as a header line.
            answer.body = request.verb + " " + request.path + " " + request.version + "\r\nUser-Agent: " +
                          request.user_agent + "\r\n" + request.headers + (request.headers.empty() ? "" : "\r\n") +
                          "\r\n" + request.body;
        } else if (path.compare(0, 8, "/status/") == 0) {
            const std::string code = path.substr(8);
            answer.raw_headers = "HTTP/1.1 " + code + " Status\r\nContent-Type: text/plain\r\n\r\n";
            answer.body = "status " + code + " body";
        } else if (path == "/redirect") {
            const std::string code = query_value(request.path, "code");
            const std::string to = query_value(request.path, "to");
            answer.raw_headers = "HTTP/1.1 " + (code.empty() ? "302" : code) + " Moved\r\nLocation: " +
                                 (to.empty() ? "/echo" : to) + "\r\n\r\n";
            answer.body = "moved";
        } else if (path == "/big") {
            const std::size_t size = std::stoul(query_value(request.path, "size"));
            for (std::size_t i = 0; i < size; ++i) answer.body += static_cast<char>('a' + i % 26);
        } else {
            answer.raw_headers = "HTTP/1.1 404 Not Found\r\n\r\n";
            answer.body = "no such page";
        }
        return answer;
    }

    std::unique_ptr<FakeTransport> transport_;
};

// The platform's site: the platform transport and the stand-in server.
class StandinSite {
public:
    StandinSite() {
        const std::optional<StandinPorts> found = standin_ports();
        if (!found) return;
        ports_ = *found;
        transport_ = make_platform_transport(patient);
        (void)web_request(*transport_, url(Port::plain, "/_control/reset"), method_get);
    }

    std::string missing() const { return transport_ ? std::string() : standin_missing_reason(); }
    std::string url(Port port, const std::string& path) const {
        return std::string(port == Port::plain ? "http" : "https") + "://localhost:" +
               std::to_string(number(port)) + path;
    }
    HttpTransport& transport() { return *transport_; }
    int arrivals(Port port, const std::string& path) const {
        const std::string log = standin_request_log();
        const std::string port_field = "\"port\": " + std::to_string(number(port)) + ",";
        const std::string path_field = "\"path\": \"" + path;
        int count = 0;
        std::size_t at = 0;
        while (at < log.size()) {
            std::size_t end = log.find('\n', at);
            if (end == std::string::npos) end = log.size();
            const std::string line = log.substr(at, end - at);
            if (line.find(port_field) != std::string::npos && line.find(path_field) != std::string::npos) ++count;
            at = end + 1;
        }
        return count;
    }

private:
    int number(Port port) const {
        return port == Port::plain ? ports_.http : port == Port::secure ? ports_.https : ports_.https_second;
    }

    // Under the sanitizers a TLS handshake costs about half a second of CPU.
    const NetTimeouts patient{30000, 30000, 120000};
    StandinPorts ports_;
    std::unique_ptr<HttpTransport> transport_;
};

template <typename Site>
class TransportContract : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(site.missing(), ""); }

    Site site;
};

// The fake needs no server.
template <>
class TransportContract<FakeSite> : public ::testing::Test {
protected:
    FakeSite site;
};

TYPED_TEST_SUITE_P(TransportContract);

WebAnswer exchange(HttpTransport& transport, const std::string& url, int method, const std::string& body,
                   Redirects redirects) {
    return web_exchange(transport, url, method, body, default_answer_limit, redirects);
}

TYPED_TEST_P(TransportContract, RequestGoesOutAsBuilt) {
    struct Case {
        std::string name;
        Port port;
        std::string path;
        int method;
        std::string body;
        std::string want_request_line;
    };
    const std::string binary_body("image=%51\x00\xC4\xE3\xFF", 12);
    const Case cases[] = {
        {"GET with a query", Port::plain, "/echo?a=1&B=%41", method_get, "", "GET /echo?a=1&B=%41 HTTP/1.1"},
        {"POST over TLS", Port::secure, "/echo?access_token=24.x", method_post, "image=%51%6B%30%3D",
         "POST /echo?access_token=24.x HTTP/1.1"},
        {"POST with an empty body", Port::secure, "/echo", method_post, "", "POST /echo HTTP/1.1"},
        {"POST with NUL and high bytes", Port::plain, "/echo", method_post, binary_body, "POST /echo HTTP/1.1"},
    };
    for (const Case& c : cases) {
        const std::string url = this->site.url(c.port, c.path);
        SCOPED_TRACE(c.name + ": " + url);
        const WebAnswer answer = exchange(this->site.transport(), url, c.method, c.body, Redirects::refuse);
        EXPECT_EQ(static_cast<int>(answer.failure), static_cast<int>(NetFailure::none));
        // web_exchange cuts the text at its first NUL; the body is checked
        // through the exchange itself below.
        auto sent = this->site.transport().send(build_request(url, c.method, c.body));
        ASSERT_TRUE(sent);
        const EchoedRequest got = parse_echo(read_all(*sent));
        EXPECT_EQ(got.request_line, c.want_request_line);
        EXPECT_EQ(got.values("User-Agent"), std::vector<std::string>{request_user_agent});
        EXPECT_EQ(got.values("Referer"), std::vector<std::string>{url.substr(0, url.find('?'))});
        EXPECT_EQ(got.values("Accept"), std::vector<std::string>{"*/*"});
        EXPECT_EQ(got.values("Accept-Language"), std::vector<std::string>{"zh-cn"});
        EXPECT_EQ(got.values("Content-Type"), std::vector<std::string>{"application/x-www-form-urlencoded"});
        EXPECT_EQ(got.body, c.body);
    }
}

TYPED_TEST_P(TransportContract, AnswerIsHandedOutWholeInPiecesThatFit) {
    HttpTransport& transport = this->site.transport();
    struct Case {
        std::string path;
        std::string want_status_line;
        std::string want;
    };
    std::string big;
    for (int i = 0; i < 5000; ++i) big += static_cast<char>('a' + i % 26);
    const Case cases[] = {
        {"/status/404", "HTTP/1.1 404 ", "status 404 body"},
        {"/status/500", "HTTP/1.1 500 ", "status 500 body"},
        {"/big?size=5000", "HTTP/1.1 200 ", big},
    };
    for (const Case& c : cases) {
        const std::string url = this->site.url(Port::secure, c.path);
        auto sent = transport.send(build_request(url, method_get, ""));
        ASSERT_TRUE(sent) << url;
        std::string got;
        char piece[333];
        while (const std::size_t count = sent->read(piece, sizeof piece)) {
            ASSERT_LE(count, sizeof piece) << url;
            got.append(piece, count);
        }
        EXPECT_EQ(got, c.want) << url;
        EXPECT_EQ(static_cast<int>(sent->failure()), static_cast<int>(NetFailure::none)) << url;
        const std::string headers = sent->raw_headers(raw_header_limit);
        EXPECT_EQ(headers.substr(0, c.want_status_line.size()), c.want_status_line) << url;
        // A block that does not fit the limit is not handed out at all.
        EXPECT_EQ(sent->raw_headers(10), "") << url;
    }
}

// What cannot go out as it was built is refused before anything is sent.
TYPED_TEST_P(TransportContract, RefusesWhatCannotGoOutAsBuilt) {
    const std::string good = this->site.url(Port::plain, "/echo?refused");
    struct Case {
        std::string name;
        HttpRequest request;
    };
    std::vector<Case> cases;
    auto with = [&](const std::string& name, auto change) {
        HttpRequest request = build_request(good, method_post, "body");
        change(request);
        cases.push_back({name, request});
    };
    with("line break in a header line", [](HttpRequest& r) { r.headers += "\r\nX-A: 1\nX-Injected: yes"; });
    with("bare CR in a header line", [](HttpRequest& r) { r.headers = "Referer: a\rb"; });
    with("line break in the path", [](HttpRequest& r) { r.path += "\r\nX-Injected: yes"; });
    with("line break in the user agent", [](HttpRequest& r) { r.user_agent += "\r\nX-Injected: yes"; });
    with("user information in the host", [](HttpRequest& r) { r.host = "user@" + r.host; });
    with("blank in the host", [](HttpRequest& r) { r.host = "local host"; });
    with("no host", [](HttpRequest& r) { r.host.clear(); });
    with("port beyond 65535", [](HttpRequest& r) { r.port += 65536; });
    with("negative port", [](HttpRequest& r) { r.port = -1; });
    for (Case& c : cases) {
        EXPECT_EQ(this->site.transport().send(std::move(c.request)), nullptr) << c.name;
    }
    EXPECT_EQ(this->site.arrivals(Port::plain, "/echo?refused"), 0);
}

// A service request carries its credentials in the URL and follows no
// redirect, whatever its kind: the answer is a failure of its own and
// nothing reaches the place the redirect names.
TYPED_TEST_P(TransportContract, ServiceRequestFollowsNoRedirect) {
    const std::string elsewhere = this->site.url(Port::second, "/echo?leaked");
    for (const int code : {301, 302, 303, 307, 308}) {
        const std::string url =
            this->site.url(Port::secure, "/redirect?code=" + std::to_string(code) + "&to=" + elsewhere);
        for (const int method : {method_post, method_get}) {
            const WebAnswer answer = exchange(this->site.transport(), url, method, "image=secret", Redirects::refuse);
            EXPECT_EQ(static_cast<int>(answer.failure), static_cast<int>(NetFailure::redirected)) << url;
            EXPECT_EQ(answer.body, "") << url;
        }
    }
    EXPECT_EQ(this->site.arrivals(Port::secure, "/redirect?"), 10);
    EXPECT_EQ(this->site.arrivals(Port::second, "/echo?leaked"), 0);
}

// A request that follows redirects goes on as browsers do, and the Referer
// (which names where the request came from) stays with its own host.
TYPED_TEST_P(TransportContract, FollowedRedirectGoesOnAsBrowsersDo) {
    struct Case {
        std::string name;
        int code;
        Port to;
        std::string want_request_line;
        std::string want_body;
        bool keeps_referer;
    };
    const Case cases[] = {
        {"302 turns a POST into a GET", 302, Port::second, "GET /echo?hop HTTP/1.1", "", false},
        {"303 turns a POST into a GET", 303, Port::secure, "GET /echo?hop HTTP/1.1", "", true},
        {"307 sends the body again", 307, Port::second, "POST /echo?hop HTTP/1.1", "image=again", false},
        {"308 sends the body again", 308, Port::secure, "POST /echo?hop HTTP/1.1", "image=again", true},
    };
    for (const Case& c : cases) {
        const std::string from =
            this->site.url(Port::secure, "/redirect?code=" + std::to_string(c.code) + "&to=" +
                                             this->site.url(c.to, "/echo?hop"));
        auto sent = this->site.transport().send(
            build_request(from, method_post, "image=again", default_answer_limit, Redirects::follow));
        ASSERT_TRUE(sent) << c.name;
        const EchoedRequest got = parse_echo(read_all(*sent));
        EXPECT_EQ(got.request_line, c.want_request_line) << c.name;
        EXPECT_EQ(got.body, c.want_body) << c.name;
        const std::vector<std::string> want_referer =
            c.keeps_referer ? std::vector<std::string>{from.substr(0, from.find('?'))} : std::vector<std::string>{};
        EXPECT_EQ(got.values("Referer"), want_referer) << c.name;
        EXPECT_EQ(got.values("Accept"), std::vector<std::string>{"*/*"}) << c.name;
    }
}

// Redirects that must not be followed even by a request that follows them:
// down from https to plain http, to an address with user information, to
// another scheme. Nothing arrives where they point.
TYPED_TEST_P(TransportContract, DangerousRedirectIsRefused) {
    const std::string second = this->site.url(Port::second, "/echo?refused-hop");
    const std::string plain = this->site.url(Port::plain, "/echo?refused-hop");
    const std::string with_user = "https://user:pw@" + second.substr(8);
    const std::string targets[] = {plain, with_user, "ftp://localhost/echo?refused-hop", "file:///etc/passwd"};
    for (const std::string& target : targets) {
        const std::string url = this->site.url(Port::secure, "/redirect?code=307&to=" + target);
        const WebAnswer answer = exchange(this->site.transport(), url, method_post, "image=secret", Redirects::follow);
        EXPECT_EQ(static_cast<int>(answer.failure), static_cast<int>(NetFailure::refused)) << target;
        EXPECT_EQ(answer.body, "") << target;
    }
    // Up from http to https, then down again: once a request has reached
    // https, each later hop is held to it, not only the first.
    const std::string up_and_down = this->site.url(
        Port::plain, "/redirect?to=" + this->site.url(Port::secure, "/redirect%3Fto%3D" + plain));
    const WebAnswer answer = exchange(this->site.transport(), up_and_down, method_get, "", Redirects::follow);
    EXPECT_EQ(static_cast<int>(answer.failure), static_cast<int>(NetFailure::refused)) << up_and_down;
    EXPECT_EQ(this->site.arrivals(Port::secure, "/redirect?to=http:"), 1) << "the way up was followed";

    EXPECT_EQ(this->site.arrivals(Port::plain, "/echo?refused-hop"), 0);
    EXPECT_EQ(this->site.arrivals(Port::second, "/echo?refused-hop"), 0);
}

TYPED_TEST_P(TransportContract, PageReaderRequestAndRedirects) {
    TransportPageReader reader(this->site.transport());
    const EchoedRequest got = parse_echo(reader.read_page(this->site.url(Port::secure, "/echo?v=1")));
    EXPECT_EQ(got.request_line, "GET /echo?v=1 HTTP/1.0");
    EXPECT_EQ(got.values("User-Agent"), std::vector<std::string>{page_reader_user_agent});
    EXPECT_EQ(got.values("Accept"), std::vector<std::string>{"*/*"});
    EXPECT_EQ(got.values("Pragma"), std::vector<std::string>{"no-cache"});
    EXPECT_TRUE(got.values("Referer").empty());

    struct Case {
        std::string name;
        std::string url;
        std::string want;
    };
    const std::string second = this->site.url(Port::second, "/status/203");
    const Case cases[] = {
        {"error status keeps its body", this->site.url(Port::plain, "/status/404"), "status 404 body"},
        {"redirect to another port followed", this->site.url(Port::secure, "/redirect?to=" + second),
         "status 203 body"},
        {"redirect from http up to https followed", this->site.url(Port::plain, "/redirect?to=" + second),
         "status 203 body"},
        {"redirect down to http refused",
         this->site.url(Port::secure, "/redirect?to=" + this->site.url(Port::plain, "/status/200")), ""},
        {"address with user information refused", "https://user:pw@" + second.substr(8), ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(reader.read_page(c.url), c.want) << c.name << "\n  url:  " << c.url;
    }
}

REGISTER_TYPED_TEST_SUITE_P(TransportContract, RequestGoesOutAsBuilt, AnswerIsHandedOutWholeInPiecesThatFit,
                            RefusesWhatCannotGoOutAsBuilt, ServiceRequestFollowsNoRedirect,
                            FollowedRedirectGoesOnAsBrowsersDo, DangerousRedirectIsRefused,
                            PageReaderRequestAndRedirects);

using FakeSites = ::testing::Types<FakeSite>;
using PlatformSites = ::testing::Types<StandinSite>;
INSTANTIATE_TYPED_TEST_SUITE_P(Fake, TransportContract, FakeSites);
INSTANTIATE_TYPED_TEST_SUITE_P(Standin, TransportContract, PlatformSites);

}  // namespace
}  // namespace vorbel
