// The portable transport over a scripted wire: the hop-by-hop decisions that
// need no server to show (the stand-in and the fake check the rest in
// transport_contract_test.cpp).
#include "net/fetch_transport.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "net/web_request.h"

namespace vorbel {
namespace {

// Answers each hop from a list, in turn, and keeps what each hop was.
class ScriptedWire {
public:
    // Every hop past the end of the list gets the last entry, so a one-element list repeats
    // forever. The list must not be empty, since back() is called on it.
    explicit ScriptedWire(std::vector<FetchOutcome> answers) : answers_(std::move(answers)) {}

    // The returned lambda captures this, so the wire must outlive every transport that holds the
    // fetcher.
    Fetcher fetcher() {
        return [this](const FetchRequest& hop) {
            // Recorded before answering, so hops lists every request the transport made, including
            // the one whose answer ended the chain.
            hops.push_back(hop);
            // hops.size() is the one-based number of this hop, hence the minus one for the index.
            if (hops.size() <= answers_.size()) return answers_[hops.size() - 1];
            return answers_.back();
        };
    }

    std::vector<FetchRequest> hops;

private:
    std::vector<FetchOutcome> answers_;
};

// Builds a successful hop whose raw headers carry the status line and a Location header. The
// reason phrase is "Moved" for any status, and the body "moved" shows when a redirect was handed
// back as the final answer.
FetchOutcome redirect(int status, const std::string& location) {
    FetchOutcome outcome;
    outcome.failure = NetFailure::none;
    outcome.status = status;
    outcome.raw_headers = "HTTP/1.1 " + std::to_string(status) + " Moved\r\nLocation: " + location + "\r\n\r\n";
    outcome.body = "moved";
    return outcome;
}

// A 200 answer whose header block holds only the status line.
FetchOutcome page(const std::string& body) {
    FetchOutcome outcome;
    outcome.failure = NetFailure::none;
    outcome.status = 200;
    outcome.raw_headers = "HTTP/1.1 200 OK\r\n\r\n";
    outcome.body = body;
    return outcome;
}

// Reads in 100-byte pieces until read returns zero, so bodies longer than one piece are joined.
std::string read_body(HttpExchange& exchange) {
    std::string all;
    char piece[100];
    while (const std::size_t count = exchange.read(piece, sizeof piece)) all.append(piece, count);
    return all;
}

// A request that follows redirects under the default answer limit.
HttpRequest followed(const std::string& url, int method = method_get, std::string body = {}) {
    return build_request(url, method, std::move(body), default_answer_limit, Redirects::follow);
}

// Each case corrupts either the host or the port after the request was built. send must return
// null, and the wire must record no hop.
TEST(FetchTransport, RefusesWhatCannotBeAddressedWithoutSendingIt) {
    struct Case {
        std::string host;
        int port;
    };
    const Case cases[] = {
        {"user@localhost", 80}, {"local host", 80}, {"", 80}, {"localhost/x", 80},
        {"localhost", 65536},   {"localhost", -1},  {"a\r\nb", 80},
    };
    for (const Case& c : cases) {
        ScriptedWire wire({page("never")});
        FetchTransport transport({}, wire.fetcher());
        // Built from a valid URL first, with its fields then overwritten, so only the transport's
        // own checks stand between the bad values and the wire.
        HttpRequest request = build_request("http://localhost/", method_get, "");
        request.host = c.host;
        request.port = c.port;
        EXPECT_EQ(transport.send(std::move(request)), nullptr) << "host \"" << c.host << "\" port " << c.port;
        EXPECT_TRUE(wire.hops.empty()) << "host \"" << c.host << "\" port " << c.port;
    }
}

// The one scripted answer always redirects to "/again". After ten followed redirects the eleventh
// is not followed, so the body is empty and the failure is refused.
TEST(FetchTransport, StopsAfterTenRedirects) {
    ScriptedWire wire({redirect(302, "/again")});
    FetchTransport transport({}, wire.fetcher());
    auto exchange = transport.send(followed("https://h.example/start"));
    ASSERT_TRUE(exchange);
    EXPECT_EQ(read_body(*exchange), "");
    EXPECT_EQ(static_cast<int>(exchange->failure()), static_cast<int>(NetFailure::refused));
    EXPECT_EQ(wire.hops.size(), 11u) << "the first request and ten redirects";
}

TEST(FetchTransport, EachHopIsDecidedOnItsOwn) {
    // https, then a relative hop, then a scheme-relative one to another
    // host, then an attempt to go down to http: refused at that hop.
    ScriptedWire wire({redirect(301, "next?x=1"), redirect(308, "//other.example:444/p"),
                       redirect(302, "http://other.example/clear"), page("never")});
    FetchTransport transport({}, wire.fetcher());
    auto exchange = transport.send(followed("https://h.example/a/start?secret=1", method_post, "body"));
    ASSERT_TRUE(exchange);
    EXPECT_EQ(static_cast<int>(exchange->failure()), static_cast<int>(NetFailure::refused));
    // The fourth answer is never fetched, because the http target is refused before a fourth hop
    // goes out.
    ASSERT_EQ(wire.hops.size(), 3u);
    EXPECT_EQ(wire.hops[1].host, "h.example");
    // A relative Location resolves against the folder of the current path and drops the old query:
    // "/a/start?secret=1" with "next?x=1" gives "/a/next?x=1".
    EXPECT_EQ(wire.hops[1].path, "/a/next?x=1");
    EXPECT_EQ(wire.hops[1].verb, "GET") << "301 turns the POST into a GET";
    // Turning the method into GET also drops the body, so the hop carries none.
    EXPECT_FALSE(wire.hops[1].body);
    // The scheme-relative Location keeps https from the current hop while taking the new host and
    // port.
    EXPECT_TRUE(wire.hops[2].https);
    EXPECT_EQ(wire.hops[2].host, "other.example");
    EXPECT_EQ(wire.hops[2].port, 444);
    EXPECT_EQ(wire.hops[2].path, "/p");
}

// Both 307 hops keep the POST and its body. The first stays on h.example and the second moves to
// other.example, where the lines that speak for the user must be gone.
TEST(FetchTransport, LinesThatSpeakForTheUserStayWithTheirHost) {
    ScriptedWire wire({redirect(307, "/same"), redirect(307, "https://other.example/"), page("done")});
    FetchTransport transport({}, wire.fetcher());
    HttpRequest request = followed("https://h.example/start", method_post, "image=x");
    // Appended after the lines build_request produced; the authorization name is written in lower
    // case.
    request.headers += "\r\nCookie: c=1\r\nauthorization: Basic eA==\r\nX-Kept: yes";
    auto exchange = transport.send(std::move(request));
    ASSERT_TRUE(exchange);
    EXPECT_EQ(read_body(*exchange), "done");
    ASSERT_EQ(wire.hops.size(), 3u);
    auto has_line = [](const FetchRequest& hop, const std::string& start) {
        for (const std::string& line : hop.header_lines) {
            if (line.rfind(start, 0) == 0) return true;
        }
        return false;
    };
    // Each of these lines must reach the same-host hop and be absent from the hop to the other
    // host.
    for (const std::string start : {"Referer: ", "Cookie: ", "authorization: "}) {
        EXPECT_TRUE(has_line(wire.hops[1], start)) << start << " on the same host";
        EXPECT_FALSE(has_line(wire.hops[2], start)) << start << " on another host";
    }
    // Lines that do not speak for the user, such as X-Kept and Accept, still cross to the other
    // host.
    EXPECT_TRUE(has_line(wire.hops[2], "X-Kept: "));
    EXPECT_TRUE(has_line(wire.hops[2], "Accept: "));
    ASSERT_TRUE(wire.hops[2].body);
    // Equal pointers on hop 0 and hop 2 show that the 307 hops reuse one body object.
    EXPECT_EQ(wire.hops[2].body.get(), wire.hops[0].body.get()) << "the body is shared, not copied";
}

TEST(FetchTransport, WhatCountsAsARedirect) {
    struct Case {
        std::string name;
        FetchOutcome first;
        Redirects redirects;
        std::string want_body;
        NetFailure want_failure;
        std::size_t want_hops;
    };
    FetchOutcome no_location = redirect(302, "x");
    no_location.raw_headers = "HTTP/1.1 302 Found\r\n\r\n";
    FetchOutcome not_a_redirect = redirect(300, "/elsewhere");
    FetchOutcome overflowing = redirect(302, "/elsewhere");
    // Marked refused, as an overflowing body would be. The transport must still follow it, since
    // only the redirect itself matters here.
    overflowing.failure = NetFailure::refused;  // its body went beyond the bound
    FetchOutcome padded = redirect(302, "x");
    // A lower-case header name and a value padded with a tab and blanks test how the Location
    // header is read.
    padded.raw_headers = "HTTP/1.1 302 Found\r\nlocation: \t/elsewhere \r\n\r\n";
    const Case cases[] = {
        {"a redirect without Location is an answer", no_location, Redirects::follow, "moved", NetFailure::none, 1},
        {"300 is not followed", not_a_redirect, Redirects::follow, "moved", NetFailure::none, 1},
        {"a redirect whose body overflowed is still a redirect", overflowing, Redirects::follow, "done",
         NetFailure::none, 2},
        {"the header's name in any case, blanks around its value", padded, Redirects::follow, "done",
         NetFailure::none, 2},
        {"a service request stops at it", padded, Redirects::refuse, "", NetFailure::redirected, 1},
    };
    // Each case gets a fresh wire whose second answer is "done", so want_hops shows whether the
    // first answer was followed.
    for (const Case& c : cases) {
        ScriptedWire wire({c.first, page("done")});
        FetchTransport transport({}, wire.fetcher());
        HttpRequest request = build_request("https://h.example/start", method_get, "", default_answer_limit, c.redirects);
        auto exchange = transport.send(std::move(request));
        ASSERT_TRUE(exchange) << c.name;
        EXPECT_EQ(read_body(*exchange), c.want_body) << c.name;
        EXPECT_EQ(static_cast<int>(exchange->failure()), static_cast<int>(c.want_failure)) << c.name;
        EXPECT_EQ(wire.hops.size(), c.want_hops) << c.name;
        // Only followed cases make a second hop, and every one of them must resolve to
        // "/elsewhere" whatever padding its Location had.
        if (wire.hops.size() == 2) {
            EXPECT_EQ(wire.hops[1].path, "/elsewhere") << c.name;
        }
    }
}

}  // namespace
}  // namespace vorbel
