/*
 * Tests translate_panel_text, which reads the result panel once, sends that text to the
 * translation service as a signed GET and appends the first translation or a failure line to the
 * panel, along with translation_salt and random_between, which draw the salt the signature uses. A
 * FakeTransport records each request and serves a scripted answer, and the panel doubles record
 * reads and appends. The tests fix the exact query and signature, check that the signed and sent
 * text come from one reading, cover each kind of answer and failure, and pin the salt's two draws
 * and their clamping.
 */
#include "services/translation.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "net/fake/fake_transport.h"
#include "services/fake/fake_result_panel.h"
#include "services/random_source.h"
#include "tests/unit/services/service_doubles.h"
#include "text/md5.h"

namespace vorbel {
namespace {

using test::percent_decode;
using test::raw_query;

ServiceContext context_with_random(FakeTransport& transport, const Endpoints& endpoints,
                                   std::function<int(int, int)> random) {
    // Only the transport, endpoints and random draws are given; the remaining fields are null or
    // empty.
    return ServiceContext{transport, endpoints, std::move(random), nullptr, nullptr, nullptr, Text(), nullptr, Text()};
}

// The one translation request the transport saw.
HttpRequest only_request(const FakeTransport& transport) {
    const auto requests = transport.requests();
    EXPECT_EQ(requests.size(), 1u);
    // Returning an empty request when none was sent lets the caller's checks fail instead of
    // reading from an empty vector.
    return requests.empty() ? HttpRequest{} : requests.front();
}

TEST(TranslatePanelText, SignsAndSendsThePanelTextOverHttps) {
    const Endpoints endpoints = Endpoints::defaults();
    FakeTransport transport(test::answer_with(test::ServiceAnswers{}));
    FakeResultPanel panel;
    panel.set_text("Hello\r\n");

    translate_panel_text(test::context_for(transport, endpoints), panel);

    const HttpRequest request = only_request(transport);
    EXPECT_EQ(request.verb, "GET");
    EXPECT_EQ(request.host, endpoints.translate_host);
    EXPECT_EQ(request.port, 443);
    // The request goes over HTTPS on port 443 with no body; in the path below every byte of the q,
    // from, appid, salt and sign values is written as %XX, letters and digits included, while the
    // to value stays plain.
    EXPECT_TRUE(request.https);
    // Salt 1000010000 from the lowest draws; the signature is the MD5 of
    // "73950264118830472" "Hello\r\n" "1000010000" "Jd7QmX2kRw9TzV4nLp8S".
    EXPECT_EQ(request.path,
              "/api/trans/vip/translate?q=%48%65%6C%6C%6F%0D%0A&from=%61%75%74%6F&to=zh"
              "&appid=%37%33%39%35%30%32%36%34%31%31%38%38%33%30%34%37%32"
              "&salt=%31%30%30%30%30%31%30%30%30%30"
              "&sign=%36%37%34%30%63%30%35%31%32%33%37%30%39%65%65%63%31%66%65%64%32%62%39%63%31%65%31%66%35%36%31%32");
    EXPECT_EQ(request.body, "");
    // The translation is appended straight after the panel's own line break, with no separator of
    // its own.
    EXPECT_EQ(panel.text(), "Hello\r\n\xC4\xE3\xBA\xC3");  // 你好 right after the line break
}

TEST(TranslatePanelText, SendsAndSignsTheTextAsUtf8) {
    const Endpoints endpoints = Endpoints::defaults();
    FakeTransport transport;
    FakeResultPanel panel;
    panel.set_text("He said \xA1\xB0hi\xA1\xB1\r\n");  // He said “hi”

    // Each draw returns its range's upper end, 19999 then 99999, which gives the salt 1999999999.
    translate_panel_text(context_with_random(transport, endpoints, [](int, int high) { return high; }), panel);

    const auto query = raw_query(only_request(transport).path);
    // The panel's two-byte quotation marks go out as their three-byte UTF-8 sequences, and the
    // signature below is taken over the same UTF-8 text.
    EXPECT_EQ(query.at("q"), "%48%65%20%73%61%69%64%20%E2%80%9C%68%69%E2%80%9D%0D%0A");
    EXPECT_EQ(percent_decode(query.at("salt")), "1999999999");
    // MD5 of "73950264118830472" + the UTF-8 text + "1999999999" + the key.
    EXPECT_EQ(percent_decode(query.at("sign")), "319f9c1cc654151f462b570e8e4536df");
}

// A panel whose text changes every time it is read, as when the user
// interface empties or refills it between two readings.
class ShiftingPanel : public ResultPanel {
public:
    void show() override {}
    void append(const Text& text) override { appended.push_back(text); }
    // Each read returns a different line, numbered from 1, so two readings in one translation
    // would give differing texts.
    std::optional<Text> read_text() override { return "reading " + std::to_string(++readings) + "\r\n"; }

    int readings = 0;
    std::vector<Text> appended;
};

TEST(TranslatePanelText, SignatureAndQueryComeFromTheSameReading) {
    const Endpoints endpoints = Endpoints::defaults();
    FakeTransport transport;
    ShiftingPanel panel;

    translate_panel_text(test::context_for(transport, endpoints), panel);

    const auto query = raw_query(only_request(transport).path);
    const std::string q = percent_decode(query.at("q"));
    const std::string salt = percent_decode(query.at("salt"));
    // Recomputing the signature from the decoded q and salt only matches if query and signature
    // were built from one reading; the text is plain ASCII, so its UTF-8 form is the same bytes.
    EXPECT_EQ(percent_decode(query.at("sign")), md5_text(endpoints.translate_appid + q + salt + endpoints.translate_key))
        << "q: " << q;
}

// The failure lines the user reads under the recognised text.
const Text translation_failed = "\xB7\xAD\xD2\xEB\xCA\xA7\xB0\xDC\xA3\xBA";  // 翻译失败：
// Compared byte for byte with what the panel receives; each failure case appends
// translation_failed followed by one of these reasons.
const Text unexpected_answer =
    "\xB7\xFE\xCE\xF1\xC6\xF7\xB7\xB5\xBB\xD8\xC1\xCB\xCE\xDE\xB7\xA8\xCA\xB6\xB1\xF0\xB5\xC4\xC4\xDA\xC8\xDD"
    "\xA1\xA3";  // 服务器返回了无法识别的内容。
const Text bad_signature =
    "\xC7\xA9\xC3\xFB\xB1\xBB\xBE\xDC\xBE\xF8\xA3\xAC\xC7\xEB\xBC\xEC\xB2\xE9\xB7\xAD\xD2\xEB\xC3\xDC\xD4\xBF"
    "\xA1\xA3";  // 签名被拒绝，请检查翻译密钥。
const Text no_connection =
    "\xCE\xDE\xB7\xA8\xC1\xAC\xBD\xD3\xB5\xBD\xB7\xFE\xCE\xF1\xC6\xF7\xA3\xAC\xC7\xEB\xBC\xEC\xB2\xE9\xCD\xF8\xC2\xE7"
    "\xA1\xA3";  // 无法连接到服务器，请检查网络。
const Text timed_out =
    "\xB7\xFE\xCE\xF1\xC6\xF7\xCF\xEC\xD3\xA6\xB3\xAC\xCA\xB1\xA3\xAC\xC7\xEB\xC9\xD4\xBA\xF3\xD4\xD9\xCA\xD4"
    "\xA1\xA3";  // 服务器响应超时，请稍后再试。
const Text redirected =
    "\xB7\xFE\xCE\xF1\xC6\xF7\xB0\xD1\xC7\xEB\xC7\xF3\xD7\xAA\xB5\xBD\xC1\xCB\xB1\xF0\xB5\xC4\xB5\xD8\xD6\xB7\xA3\xAC"
    "\xD2\xD1\xBE\xDC\xBE\xF8\xA1\xA3";  // 服务器把请求转到了别的地址，已拒绝。

TEST(TranslatePanelText, AppendsTheFirstTranslationOrWhyThereIsNone) {
    struct Case {
        const char* name;
        FakeAnswer answer;
        Text want_appended;  // empty: nothing appended
    };
    // An empty translation appends nothing at all rather than an empty string, and an error code
    // other than 54001 is shown with its code and message.
    const Case cases[] = {
        {"typical answer", {test::translation_answer("\\u4f60\\u597d")}, "\xC4\xE3\xBA\xC3"},  // 你好
        {"several dst values: the first only",
         {"{\"trans_result\":[{\"src\":\"a\",\"dst\":\"\\u4e00\"},{\"src\":\"b\",\"dst\":\"\\u4e8c\"}]}"},
         "\xD2\xBB"},  // 一
        {"plain text kept", {test::translation_answer("ok")}, "ok"},
        {"empty translation", {test::translation_answer("")}, ""},
        {"bad signature", {"{\"error_code\":\"54001\",\"error_msg\":\"Invalid Sign\"}"},
         translation_failed + bad_signature},
        {"another error of the service", {"{\"error_code\":\"58002\",\"error_msg\":\"service closed\"}"},
         translation_failed + "\xB7\xFE\xCE\xF1\xB7\xB5\xBB\xD8\xB4\xED\xCE\xF3 58002\xA3\xBAservice closed"},
        {"markers in capitals are no answer", {"{\"SRC\":\"a\",\"DST\":\"\\u4e00\"}"},
         translation_failed + unexpected_answer},
        {"truncated", {"{\"dst\":\"\\u4e00\""}, translation_failed + unexpected_answer},
        {"empty answer", {""}, translation_failed + unexpected_answer},
        {"no connection", {"", "", NetFailure::no_connection}, translation_failed + no_connection},
        {"time-out", {"", "", NetFailure::timed_out}, translation_failed + timed_out},
        // The signed query would go along: a service request follows no redirect.
        {"redirect elsewhere", {"moved", "HTTP/1.1 302 Found\r\nLocation: /api/trans/vip/translate2\r\n\r\n"},
         translation_failed + redirected},
    };
    const Endpoints endpoints = Endpoints::defaults();
    for (const Case& c : cases) {
        // Every request gets the case's scripted answer; for the redirect case the FakeAnswer's
        // second field carries a raw response head.
        FakeTransport transport([&](const HttpRequest&) { return c.answer; });
        FakeResultPanel panel;
        panel.set_text("lines\r\n");

        translate_panel_text(test::context_for(transport, endpoints), panel);

        // The panel is read exactly once before anything else, and append is called only when
        // there is something to show.
        std::vector<std::string> want_calls = {"read"};
        if (!c.want_appended.empty()) want_calls.push_back("append " + c.want_appended);
        EXPECT_EQ(panel.calls(), want_calls) << c.name << "\n  answer: " << c.answer.body;
        EXPECT_EQ(panel.text(), "lines\r\n" + c.want_appended) << c.name;
    }
}

TEST(TranslatePanelText, GonePanelStopsBeforeSending) {
    const Endpoints endpoints = Endpoints::defaults();
    FakeTransport transport(test::answer_with(test::ServiceAnswers{}));
    FakeResultPanel panel;
    panel.set_text("Hello\r\n");
    // With the panel marked gone, translation stops after reading it: no request goes out and
    // nothing is appended.
    panel.set_gone(true);

    translate_panel_text(test::context_for(transport, endpoints), panel);

    EXPECT_TRUE(transport.requests().empty());
    EXPECT_EQ(panel.calls(), std::vector<std::string>{"read"});
}

TEST(TranslatePanelText, RefusedRequestKeepsTheTextAndSaysWhy) {
    const Endpoints endpoints = Endpoints::defaults();
    FakeTransport transport;
    // A refused request is reported with the same reason as a missing connection, after the
    // original text.
    transport.set_refuse(true);
    FakeResultPanel panel;
    panel.set_text("Hello\r\n");

    translate_panel_text(test::context_for(transport, endpoints), panel);

    EXPECT_EQ(panel.text(), "Hello\r\n" + translation_failed + no_connection);
}

TEST(TranslationSalt, DrawsTheTwoRangesInOrder) {
    std::vector<std::pair<int, int>> asked;
    // The first draw is for 10000 to 19999 and the second for 10000 to 99999; their digits are
    // joined, so 12345 and 67890 give 1234567890.
    const Text salt = translation_salt([&](int low, int high) {
        asked.emplace_back(low, high);
        return asked.size() == 1 ? 12345 : 67890;
    });
    EXPECT_EQ(salt, "1234567890");
    const std::vector<std::pair<int, int>> want = {{10000, 19999}, {10000, 99999}};
    EXPECT_EQ(asked, want);
}

TEST(TranslationSalt, KeepsItsShapeWhateverTheSourceGives) {
    struct Case {
        int first, second;
        Text want;
    };
    // Draws outside their range are clamped to it: -5 and 5 both become 10000, 20000 becomes 19999
    // and 100000 becomes 99999, so the salt keeps ten digits.
    const Case cases[] = {
        {10000, 10000, "1000010000"},
        {19999, 99999, "1999999999"},
        {-5, 5, "1000010000"},
        {20000, 100000, "1999999999"},
    };
    for (const Case& c : cases) {
        int calls = 0;
        const Text got = translation_salt([&](int, int) { return ++calls == 1 ? c.first : c.second; });
        EXPECT_EQ(got, c.want) << "draws " << c.first << ", " << c.second;
    }
}

bool has_salt_shape(const Text& salt) {
    if (salt.size() != 10) return false;
    for (char c : salt) {
        // The digit check comes first, so the stoi calls below only see digits and cannot throw.
        if (c < '0' || c > '9') return false;
    }
    const int first = std::stoi(salt.substr(0, 5));
    const int second = std::stoi(salt.substr(5));
    // Ten digits split five and five, each within its draw's range.
    return first >= 10000 && first <= 19999 && second >= 10000 && second <= 99999;
}

TEST(TranslationSalt, SystemSourceGivesTenDigitsInRange) {
    for (int i = 0; i < 200; ++i) {
        // No function is passed, so the salt is drawn from the system source; each of 200 salts
        // must keep the shape.
        const Text salt = translation_salt({});
        ASSERT_TRUE(has_salt_shape(salt)) << salt;
    }
}

TEST(RandomBetween, StaysInsideTheInclusiveRange) {
    struct Case {
        int low, high;
    };
    // Includes a one-value range, where 7 is the only answer, and one spanning zero.
    const Case cases[] = {{10000, 19999}, {10000, 99999}, {0, 1}, {-3, 3}, {7, 7}};
    for (const Case& c : cases) {
        for (int i = 0; i < 100; ++i) {
            const int got = random_between(c.low, c.high);
            ASSERT_GE(got, c.low) << c.low << ".." << c.high;
            ASSERT_LE(got, c.high) << c.low << ".." << c.high;
        }
    }
    // A reversed range is empty and yields its low end, 5.
    EXPECT_EQ(random_between(5, 1), 5) << "an empty range gives its low end";
}

TEST(RandomBetween, ReachesBothEndsOfASmallRange) {
    bool saw_low = false, saw_high = false;
    // Stops as soon as both 0 and 1 have turned up, trying at most 200 draws.
    for (int i = 0; i < 200 && !(saw_low && saw_high); ++i) {
        const int got = random_between(0, 1);
        saw_low = saw_low || got == 0;
        saw_high = saw_high || got == 1;
    }
    EXPECT_TRUE(saw_low && saw_high);
}

}  // namespace
}  // namespace vorbel
