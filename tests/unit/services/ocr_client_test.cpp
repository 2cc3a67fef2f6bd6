/*
 * Tests the cloud text-recognition client against a scripted FakeTransport and a FakeResultPanel.
 * The tests cover fetching a token and percent-encoding the account in its query, and the order of
 * token, recognition and translation requests in run_recognition. They also cover keeping a token
 * between jobs and retrying once when it is refused, building the request body, and turning each
 * answer into panel text or a failure message. Each test builds Endpoints::defaults(), a transport
 * whose responder picks an answer by request path, and a job from job_for. After run_recognition
 * it checks the recorded requests and the panel's list of calls.
 */
#include "services/ocr_client.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "net/fake/fake_transport.h"
#include "net/transport.h"
#include "services/fake/fake_result_panel.h"
#include "services/recognition_worker.h"
#include "tests/support/mode_names.h"
#include "text/encoders.h"
#include "tests/unit/services/service_doubles.h"

namespace vorbel {
namespace {

using test::answer_with;
using test::path_only;
using test::ServiceAnswers;

const Text hello_in_chinese = "\xC4\xE3\xBA\xC3";  // 你好

// The image is held as shared const bytes and the panel is always a fresh FakeResultPanel, which
// panel_of relies on when it downcasts; every other job field keeps its default.
RecognitionJob job_for(RecognitionMode mode, Bytes image) {
    RecognitionJob job;
    job.mode = mode;
    job.image = std::make_shared<const Bytes>(std::move(image));
    job.panel = std::make_shared<FakeResultPanel>();
    return job;
}

// The static_cast is valid only for a job whose panel is a FakeResultPanel, as job_for makes it; a
// job whose panel was reset would dereference null here.
FakeResultPanel& panel_of(const RecognitionJob& job) {
    return static_cast<FakeResultPanel&>(*job.panel);
}

// Paths come in sending order, so comparing this list also checks that the token request comes
// before the recognition and translation requests.
std::vector<std::string> paths_of(const FakeTransport& transport) {
    std::vector<std::string> paths;
    for (const HttpRequest& request : transport.requests()) paths.push_back(path_only(request));
    return paths;
}

// An empty want means the answer is refused: a missing, errored or badly formed access_token gives
// an empty Text rather than an exception, and each case is run for both account kinds.
TEST(FetchOcrToken, ReadsTheTokenAsJson) {
    struct Case {
        const char* name;
        std::string answer;
        Text want;
    };
    const Case cases[] = {
        {"typical answer", "{\"access_token\":\"24.abc\",\"session_key\":\"9mzd\",\"scope\":\"public\"}", "24.abc"},
        {"session_key elsewhere or missing", "{\"expires_in\":2592000,\"access_token\":\"24.abc\"}", "24.abc"},
        {"error answer", "{\"error\":\"invalid_client\",\"error_description\":\"unknown client id\"}", ""},
        {"empty answer", "", ""},
        // A token goes into a URL and the Referer line: only the characters
        // tokens are made of are accepted.
        {"blanks and escapes are no token", "{\"access_token\":\" 24.a\\/b \",\"session_key\":\"k\"}", ""},
        {"an injected header line is no token", "{\"access_token\":\"tok\\r\\nX-Injected: yes\"}", ""},
        {"URL characters are no token", "{\"access_token\":\"tok&client_secret=x\"}", ""},
        {"letters, digits, dot, minus and underscore", "{\"access_token\":\"24.Ab-9_z.1\"}", "24.Ab-9_z.1"},
    };
    const Endpoints endpoints = Endpoints::defaults();
    for (const Case& c : cases) {
        for (OcrAccountKind account : {OcrAccountKind::general, OcrAccountKind::accurate}) {
            // The responder ignores the request and gives the same answer to whatever is sent, so
            // only the token parsing is under test.
            FakeTransport transport([&](const HttpRequest&) { return FakeAnswer{c.answer}; });
            EXPECT_EQ(fetch_ocr_token(transport, endpoints, account), c.want) << c.name;
        }
    }
}

// The expected paths hold the default account values as they are, so a change to
// Endpoints::defaults() has to be copied here.
TEST(FetchOcrToken, PostsAnEmptyBodyToEachAccountsTokenAddress) {
    struct Case {
        OcrAccountKind account;
        std::string want_path;
    };
    const Case cases[] = {
        {OcrAccountKind::general,
         "/oauth/2.0/token?grant_type=client_credentials&client_id=Hq8sN2vLm5XcT9bRw3ZkF6yD"
         "&client_secret=pE4gW7uKa2MzQ9rJx5VdC8nLt3YhB6sF"},
        {OcrAccountKind::accurate,
         "/oauth/2.0/token?grant_type=client_credentials&client_id=Rk3mZ8qTw2LpVx9dNc4HbJ7s"
         "&client_secret=aY6fKd2WsQ9mXr4TzB8nVe3LcG7hPu5J"},
    };
    const Endpoints endpoints = Endpoints::defaults();
    for (const Case& c : cases) {
        // A transport without a responder is enough here: the answer is not checked, only the one
        // recorded request.
        FakeTransport transport;
        fetch_ocr_token(transport, endpoints, c.account);
        const auto requests = transport.requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].verb, "POST");
        EXPECT_EQ(requests[0].host, endpoints.ocr_host);
        EXPECT_EQ(requests[0].port, 443);
        EXPECT_TRUE(requests[0].https) << "the token request goes over TLS";
        EXPECT_EQ(requests[0].path, c.want_path);
        EXPECT_EQ(requests[0].body, "");
    }
}

// A typed account goes into the query: whatever it holds, each value stays
// one value and the query keeps its two fields.
TEST(FetchOcrToken, AccountValuesArePercentEncodedInTheQuery) {
    struct Case {
        const char* name;
        OcrAccount account;
        std::string want_query;
    };
    const Case cases[] = {
        {"plain letters, digits and -._~ as they are", {"Ab-1.c_d~", "S3cr.et"},
         "client_id=Ab-1.c_d~&client_secret=S3cr.et"},
        {"a field separator and a new field", {"id&client_secret=x", "s"},
         "client_id=id%26client_secret%3Dx&client_secret=s"},
        {"a fragment mark cutting the query", {"id", "se#cret"}, "client_id=id&client_secret=se%23cret"},
        {"plus and percent, read as blank and escape", {"a+b", "100%41"},
         "client_id=a%2Bb&client_secret=100%2541"},
        {"blanks and a line break", {"a b", "x\r\nHost: y"},
         "client_id=a%20b&client_secret=x%0D%0AHost%3A%20y"},
        {"code page 936 bytes each encoded", {"\xC4\xE3", "/?"}, "client_id=%C4%E3&client_secret=%2F%3F"},
    };
    // The typed account is written into whichever Endpoints member matches the kind, so both
    // account fields are checked for encoding. For example, "id&client_secret=x" gives %26 and %3D
    // and stays a single client_id value.
    for (const Case& c : cases) {
        for (OcrAccountKind kind : {OcrAccountKind::general, OcrAccountKind::accurate}) {
            Endpoints endpoints = Endpoints::defaults();
            (kind == OcrAccountKind::general ? endpoints.general_account : endpoints.accurate_account) = c.account;
            FakeTransport transport;
            fetch_ocr_token(transport, endpoints, kind);
            const auto requests = transport.requests();
            ASSERT_EQ(requests.size(), 1u) << c.name;
            EXPECT_EQ(requests[0].path, "/oauth/2.0/token?grant_type=client_credentials&" + c.want_query) << c.name;
        }
    }
}

// With the transport refusing, the call still returns normally and gives an empty token.
TEST(FetchOcrToken, FailedRequestGivesEmptyToken) {
    FakeTransport transport;
    transport.set_refuse(true);
    EXPECT_EQ(fetch_ocr_token(transport, Endpoints::defaults(), OcrAccountKind::accurate), "");
}

// The panel is shown first, then gets the recognised lines joined with blanks and a line break, is
// read once, and then gets the translation. The normal mode uses the general recognition address.
TEST(RecognizeGeneral, ShowsTheJoinedLinesThenAppendsTheTranslation) {
    const Endpoints endpoints = Endpoints::defaults();
    FakeTransport transport(answer_with(ServiceAnswers{}));
    const RecognitionJob job = job_for(RecognitionMode::normal, "BM");

    run_recognition(test::context_for(transport, endpoints), job);

    const std::vector<std::string> want_calls = {
        "show", "append Hello big world", "append \r\n", "read", "append " + hello_in_chinese,
    };
    EXPECT_EQ(panel_of(job).calls(), want_calls);
    EXPECT_EQ(panel_of(job).text(), "Hello big world\r\n" + hello_in_chinese);
    const std::vector<std::string> want_paths = {std::string(test::token_path), std::string(test::general_path),
                                                 std::string(test::translate_path)};
    EXPECT_EQ(paths_of(transport), want_paths);
}

// Each token request gets the next numbered token (tok-1, tok-2, ...), so a second token fetch
// would show up as tok-2 in the second recognition query. Both modes are run, each with its own
// account.
TEST(Recognition, KeepsEachAccountsTokenBetweenRecognitions) {
    for (RecognitionMode mode : {RecognitionMode::normal, RecognitionMode::accurate}) {
        const Endpoints endpoints = Endpoints::defaults();
        int tokens_given = 0;
        FakeTransport transport([&](const HttpRequest& request) {
            if (path_only(request) == test::token_path) {
                return FakeAnswer{"{\"access_token\":\"tok-" + std::to_string(++tokens_given) +
                                  "\",\"expires_in\":2592000}"};
            }
            return answer_with(ServiceAnswers{})(request);
        });
        const ServiceContext context = test::context_for(transport, endpoints);

        run_recognition(context, job_for(mode, "BM"));
        run_recognition(context, job_for(mode, "BM"));

        std::vector<std::string> recognition_queries;
        for (const HttpRequest& request : transport.requests()) {
            // Only recognition requests go under /rest/; the part from '?' onward holds just the
            // token that was sent.
            if (test::starts_with(request.path, "/rest/")) {
                recognition_queries.push_back(request.path.substr(request.path.find('?')));
            }
        }
        EXPECT_EQ(recognition_queries, (std::vector<std::string>{"?access_token=tok-1", "?access_token=tok-1"}))
            << mode;
        EXPECT_EQ(tokens_given, 1) << mode << ": one token request for both recognitions";
    }
}

// A recognition service that knows only the tokens in `valid` (error 110
// otherwise), and a token service that hands out the given answers in turn.
struct RefusingService {
    // Answers given to token requests in turn; index token_requests picks the next one.
    std::vector<std::string> token_answers;
    // Tokens the recognition side accepts; any other token, the empty one included, gets error
    // 110.
    std::vector<std::string> valid;
    // Every token seen on a recognition request, in order, including an empty one.
    std::vector<std::string> sent_tokens;

    // The lambda captures this, so the service has to outlive every transport that holds the
    // responder.
    FakeTransport::Responder responder() {
        return [this](const HttpRequest& request) {
            const std::string path = path_only(request);
            if (path == test::token_path) {
                // Once the list runs out, the answer is empty, which gives an empty token.
                const std::size_t n = token_requests++;
                return FakeAnswer{n < token_answers.size() ? token_answers[n] : std::string()};
            }
            if (test::starts_with(path, "/rest/")) {
                const std::string token = test::raw_query(request.path)["access_token"];
                sent_tokens.push_back(token);
                for (const std::string& v : valid) {
                    if (v == token) return FakeAnswer{test::words_answer({"Hello"})};
                }
                // The test cases show the client answering this code by fetching one new token and
                // sending the image again.
                return FakeAnswer{"{\"error_code\":110,\"error_msg\":\"Access token invalid or no longer valid\"}"};
            }
            return answer_with(ServiceAnswers{})(request);
        };
    }
    // Counts token requests so far; it starts at zero for each service.
    std::size_t token_requests = 0;
};

// The failure texts are code page 936 bytes as the panel gets them; a failure always begins with
// recognition_failed followed by the reason.
const Text recognition_failed = "\xCA\xB6\xB1\xF0\xCA\xA7\xB0\xDC\xA3\xBA";  // 识别失败：
const Text bad_ocr_account =
    "\xD5\xCB\xBA\xC5\xCE\xDE\xD0\xA7\xA3\xAC\xC7\xEB\xBC\xEC\xB2\xE9 API Key \xBA\xCD Secret Key"
    "\xA1\xA3";  // 账号无效，请检查 API Key 和 Secret Key。
const Text bad_token =
    "\xB7\xC3\xCE\xCA\xC1\xEE\xC5\xC6\xCE\xDE\xD0\xA7\xBB\xF2\xD2\xD1\xB9\xFD\xC6\xDA\xA1\xA3";  // 访问令牌无效或已过期。

// Traced: in "fresh token refused too", "old" is sent and refused, "new" is fetched, sent and
// refused again, and no third try follows. In "token request fails twice", the empty token is sent
// once, the second fetch also fails, and no second send follows, so the account is blamed rather
// than the token.
TEST(Recognition, RefusedTokenIsFetchedAgainAndTheImageSentOnceMore) {
    struct Case {
        const char* name;
        std::vector<std::string> token_answers;
        std::vector<std::string> valid;
        std::vector<std::string> want_sent;
        Text want_text_start;
    };
    const std::string refused = "{\"error\":\"invalid_client\",\"error_description\":\"unknown client id\"}";
    const Case cases[] = {
        {"expired token replaced", {test::token_answer("old"), test::token_answer("new")}, {"new"}, {"old", "new"},
         "Hello\r\n"},
        {"fresh token refused too: one retry only", {test::token_answer("old"), test::token_answer("new")}, {},
         {"old", "new"}, recognition_failed + bad_token},
        {"failed token sent empty, then fetched again", {refused, test::token_answer("new")}, {"new"}, {"", "new"},
         "Hello\r\n"},
        {"token request fails twice: why is shown", {refused, refused}, {"new"}, {""},
         recognition_failed + bad_ocr_account},
    };
    for (const Case& c : cases) {
        for (RecognitionMode mode : {RecognitionMode::normal, RecognitionMode::accurate}) {
            const Endpoints endpoints = Endpoints::defaults();
            // The service is built before the transport and lives past it within each pass, as the
            // captured this requires.
            RefusingService service{c.token_answers, c.valid, {}};
            FakeTransport transport(service.responder());
            const RecognitionJob job = job_for(mode, "BM");

            run_recognition(test::context_for(transport, endpoints), job);

            EXPECT_EQ(service.sent_tokens, c.want_sent) << c.name << ", " << mode;
            // Only the start is compared, because a success also appends the translation after
            // "Hello\r\n".
            EXPECT_EQ(panel_of(job).text().substr(0, c.want_text_start.size()), c.want_text_start)
                << c.name << ", " << mode;
        }
    }
}

// "BM" is Base64 "Qk0=", and every character is then percent-encoded, letters included:
// %51%6B%30%3D. The token 24.tok comes from the default token answer. An empty image still gives
// the bare "image=".
TEST(RecognitionRequest, PostsTheImageAsEncodedBase64ToTheModesEndpoint) {
    struct Case {
        const char* name;
        RecognitionMode mode;
        Bytes image;
        std::string want_path;
        std::string want_body;
    };
    const Case cases[] = {
        {"accurate", RecognitionMode::accurate, "BM", "/rest/2.0/ocr/v1/accurate_basic?access_token=24.tok", "image=%51%6B%30%3D"},
        {"general", RecognitionMode::normal, "BM", "/rest/2.0/ocr/v1/general_basic?access_token=24.tok", "image=%51%6B%30%3D"},
        {"empty image still sent", RecognitionMode::accurate, "", "/rest/2.0/ocr/v1/accurate_basic?access_token=24.tok",
         "image="},
        {"bytes with NUL and high bytes", RecognitionMode::accurate, std::string("\0\xFF\x10", 3),
         "/rest/2.0/ocr/v1/accurate_basic?access_token=24.tok", "image=%41%50%38%51"},
    };
    const Endpoints endpoints = Endpoints::defaults();
    for (const Case& c : cases) {
        FakeTransport transport(answer_with(ServiceAnswers{}));
        const RecognitionJob job = job_for(c.mode, c.image);

        run_recognition(test::context_for(transport, endpoints), job);

        const HttpRequest* recognition = nullptr;
        const auto requests = transport.requests();
        // The last /rest/ request is kept; with the default answers exactly one is sent.
        for (const HttpRequest& request : requests) {
            if (test::starts_with(request.path, "/rest/")) recognition = &request;
        }
        ASSERT_NE(recognition, nullptr) << c.name;
        EXPECT_EQ(recognition->verb, "POST") << c.name;
        EXPECT_EQ(recognition->host, endpoints.ocr_host) << c.name;
        EXPECT_TRUE(recognition->https) << c.name;
        EXPECT_EQ(recognition->path, c.want_path) << c.name;
        EXPECT_EQ(recognition->body, c.want_body) << c.name;
    }
}

// Gives repeatable bytes seeded from the size, each taken from the top byte of a linear
// congruential state, so bodies of different sizes differ.
Bytes pseudo_random_image(std::size_t size) {
    Bytes bytes(size, '\0');
    unsigned state = static_cast<unsigned>(size) * 2654435761u;
    for (char& c : bytes) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 24);
    }
    return bytes;
}

// The body built in one pass is byte for byte the body of the two encoders
// one after the other, for images whose Base64 text ends without padding,
// with one "=" (%3D) and with two.
TEST(RecognitionBody, IsImageFollowedByTheEncodedBase64Text) {
    // Each 3 image bytes give 4 Base64 characters, and each character becomes a 3-byte %XX, so 12
    // body bytes per started group. For example, 1537 bytes give 513 groups and 6 + 6156 = 6162
    // bytes, and 1537 mod 3 = 1 leaves two "=".
    struct Case {
        std::size_t image_size;
        const char* want_end;
    };
    const Case cases[] = {
        {0, "image="},
        {1, "%3D%3D"},
        {2, "%3D"},
        {3, ""},
        {4, "%3D%3D"},
        {54, ""},          // a BMP's headers alone
        {102, ""},         // a 5 x 3 pixel 24-bit crop
        {1537, "%3D%3D"},  // just past one pass's block of bytes
        {1538, "%3D"},
        {90054, ""},       // a 200 x 150 pixel 24-bit crop
        {90055, "%3D%3D"},
        {90056, "%3D"},
        {6220854, ""},     // a whole 1920 x 1080 screen
        {6220855, "%3D%3D"},
        {6220856, "%3D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("image of " + std::to_string(c.image_size) + " bytes");
        const Bytes image = pseudo_random_image(c.image_size);
        const Text body = recognition_body(image);
        EXPECT_EQ(body.size(), 6 + 12 * ((c.image_size + 2) / 3));
        // EXPECT_TRUE reports only true or false, so a mismatch on the multi-megabyte cases prints
        // no body.
        EXPECT_TRUE(body == "image=" + url_encode(base64_encode(image)));
        const std::string_view end = c.want_end;
        ASSERT_GE(body.size(), end.size());
        EXPECT_EQ(body.substr(body.size() - end.size()), end);
        // For sizes with remainder 2 there is one "=" only: the last six bytes must not be two
        // encoded "=".
        if (c.image_size % 3 == 2) {
            EXPECT_NE(body.substr(body.size() - 6), "%3D%3D");
        }
    }
}

// Every answer without usable lines gives show, one message and a line break, and no translation
// request. Codes 17, 18 and 216202 have their own messages. Any other code shows the code, a
// separator and the service's own words. A blank first line counts as no text even when later
// lines follow.
TEST(RecognitionAnswer, WithoutLinesShowsWhyAndTranslatesNothing) {
    const Text no_connection =
        "\xCE\xDE\xB7\xA8\xC1\xAC\xBD\xD3\xB5\xBD\xB7\xFE\xCE\xF1\xC6\xF7\xA3\xAC\xC7\xEB\xBC\xEC\xB2\xE9\xCD\xF8\xC2\xE7"
        "\xA1\xA3";  // 无法连接到服务器，请检查网络。
    const Text timed_out =
        "\xB7\xFE\xCE\xF1\xC6\xF7\xCF\xEC\xD3\xA6\xB3\xAC\xCA\xB1\xA3\xAC\xC7\xEB\xC9\xD4\xBA\xF3\xD4\xD9\xCA\xD4"
        "\xA1\xA3";  // 服务器响应超时，请稍后再试。
    const Text unexpected =
        "\xB7\xFE\xCE\xF1\xC6\xF7\xB7\xB5\xBB\xD8\xC1\xCB\xCE\xDE\xB7\xA8\xCA\xB6\xB1\xF0\xB5\xC4\xC4\xDA\xC8\xDD"
        "\xA1\xA3";  // 服务器返回了无法识别的内容。
    const Text daily_limit =
        "\xBD\xF1\xC8\xD5\xB5\xF7\xD3\xC3\xB4\xCE\xCA\xFD\xD2\xD1\xB4\xEF\xC9\xCF\xCF\xDE\xA1\xA3";  // 今日调用次数已达上限。
    const Text too_frequent =
        "\xC7\xEB\xC7\xF3\xB9\xFD\xD3\xDA\xC6\xB5\xB7\xB1\xA3\xAC\xC7\xEB\xC9\xD4\xBA\xF3\xD4\xD9\xCA\xD4"
        "\xA1\xA3";  // 请求过于频繁，请稍后再试。
    const Text image_size = "\xCD\xBC\xC6\xAC\xB9\xFD\xB4\xF3\xBB\xF2\xB9\xFD\xD0\xA1\xA1\xA3";  // 图片过大或过小。
    const Text nothing = "\xCE\xB4\xCA\xB6\xB1\xF0\xB5\xBD\xCE\xC4\xD7\xD6\xA1\xA3";  // 未识别到文字。
    const Text service_error = "\xB7\xFE\xCE\xF1\xB7\xB5\xBB\xD8\xB4\xED\xCE\xF3 ";  // 服务返回错误
    const Text redirected =
        "\xB7\xFE\xCE\xF1\xC6\xF7\xB0\xD1\xC7\xEB\xC7\xF3\xD7\xAA\xB5\xBD\xC1\xCB\xB1\xF0\xB5\xC4\xB5\xD8\xD6\xB7\xA3\xAC"
        "\xD2\xD1\xBE\xDC\xBE\xF8\xA1\xA3";  // 服务器把请求转到了别的地址，已拒绝。
    struct Case {
        const char* name;
        FakeAnswer answer;
        Text want;
    };
    const Case cases[] = {
        {"no connection", {"", "", NetFailure::no_connection}, recognition_failed + no_connection},
        {"time-out", {"", "", NetFailure::timed_out}, recognition_failed + timed_out},
        // The access token would go along: a service request follows no redirect.
        {"redirect elsewhere", {"moved", "HTTP/1.1 307 Temporary Redirect\r\nLocation: https://elsewhere.example/r\r\n\r\n"},
         recognition_failed + redirected},
        {"empty answer", {""}, recognition_failed + unexpected},
        {"not JSON", {"<html>Bad Gateway</html>"}, recognition_failed + unexpected},
        {"words outside the list", {"{\"words\":\"no list\"}"}, recognition_failed + unexpected},
        {"daily limit", {"{\"error_code\":17,\"error_msg\":\"Open api daily request limit reached\"}"},
         recognition_failed + daily_limit},
        {"request rate", {"{\"error_code\":18,\"error_msg\":\"Open api qps request limit reached\"}"},
         recognition_failed + too_frequent},
        {"image too large or small", {"{\"error_code\":216202,\"error_msg\":\"image size error\"}"},
         recognition_failed + image_size},
        {"other error: code and the service's words",
         {"{\"error_code\":282003,\"error_msg\":\"missing parameters\"}"},
         recognition_failed + service_error + "282003\xA3\xBAmissing parameters"},
        {"no line", {"{\"log_id\": 1, \"words_result_num\": 0, \"words_result\": []}"}, nothing},
        {"blank first line", {"{\"log_id\": 1, \"words_result\": [{\"words\": \"  \"}, {\"words\": \"later\"}]}"},
         nothing},
    };
    const Endpoints endpoints = Endpoints::defaults();
    for (const Case& c : cases) {
        // Only the recognition request gets the case's answer; token and translation requests get
        // the default answers.
        FakeTransport transport([&](const HttpRequest& request) {
            if (test::starts_with(request.path, "/rest/")) return c.answer;
            return answer_with(ServiceAnswers{})(request);
        });
        const RecognitionJob job = job_for(RecognitionMode::accurate, "BM");

        run_recognition(test::context_for(transport, endpoints), job);

        EXPECT_EQ(panel_of(job).calls(), (std::vector<std::string>{"show", "append " + c.want, "append \r\n"}))
            << c.name;
        for (const HttpRequest& request : transport.requests()) {
            EXPECT_NE(path_only(request), test::translate_path) << c.name;
        }
    }
}

TEST(RecognitionAnswer, LinesAreJoinedUpToTheFirstEmptyOne) {
    struct Case {
        std::string answer;
        Text want_lines;
    };
    const Case cases[] = {
        {test::words_answer({"Hello", "big", "world"}), "Hello big world\r\n"},
        {test::words_answer({"  padded  ", "x"}), "padded x\r\n"},
        {test::words_answer({"a \\u0041 \\\"q\\\"", "b"}), "a A \"q\" b\r\n"},
        {test::words_answer({"first", " ", "after the empty one"}), "first\r\n"},
        {test::words_answer({"\xD6\xD0", "\xCE\xC4"}), "\xD6\xD0\xCE\xC4\r\n"},  // 中文: no blank between
    };
    const Endpoints endpoints = Endpoints::defaults();
    for (const Case& c : cases) {
        ServiceAnswers service;
        service.recognition = c.answer;
        service.translation = test::translation_answer("");
        FakeTransport transport(answer_with(service));
        const RecognitionJob job = job_for(RecognitionMode::accurate, "BM");

        run_recognition(test::context_for(transport, endpoints), job);

        EXPECT_EQ(panel_of(job).text(), c.want_lines) << "answer: " << c.answer;
    }
}

// A job without a panel sends nothing, whether it goes through run_recognition or straight to an
// engine through run_recognition_with. The mode none also leaves its panel untouched, without even
// a show.
TEST(RunRecognition, JobWithoutPanelOrModeSendsNothing) {
    const Endpoints endpoints = Endpoints::defaults();
    FakeTransport transport(answer_with(ServiceAnswers{}));
    const ServiceContext context = test::context_for(transport, endpoints);

    RecognitionJob no_panel = job_for(RecognitionMode::normal, "BM");
    no_panel.panel.reset();
    run_recognition(context, no_panel);
    CloudOcrEngine accurate(context, OcrAccountKind::accurate);
    run_recognition_with(accurate, context, no_panel);
    const RecognitionJob no_mode = job_for(RecognitionMode::none, "BM");
    run_recognition(context, no_mode);

    EXPECT_TRUE(transport.requests().empty());
    EXPECT_TRUE(panel_of(no_mode).calls().empty());
}

}  // namespace
}  // namespace vorbel
