/*
 * Tests the three readers of JSON service answers: read_token_answer, read_recognition_answer and
 * read_translation_answer. Each returns its values beside a failure whose kind tells apart
 * success, an error that the service reported (with its code and message), and an answer of
 * unexpected shape. The cases vary spacing, key order, escapes, truncation, non-JSON bodies and
 * sheer size. The later tests hold all three readers to one nesting limit, so an answer deeper
 * than the limit is refused whole, whatever field holds the depth.
 */
#include "services/service_answers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorbel {
namespace {

const Text ni_hao = "\xC4\xE3\xBA\xC3";  // 你好 in code page 936

// A long answer: many lines for the recognition service, a long text for
// the others.
std::string many_words(int count) {
    std::string answer = "{\"log_id\":1,\"words_result\":[";
    for (int i = 0; i < count; ++i) {
        if (i > 0) answer += ",";
        answer += "{\"words\":\"line " + std::to_string(i) + "\"}";
    }
    return answer + "]}";
}

TEST(TokenAnswer, ReadsTheTokenAndItsLifetimeWhateverTheLayout) {
    struct Case {
        const char* name;
        std::string answer;
        Text token;
        long long expires_in;
        FailureKind failure;
        std::string code;
    };
    // A 100,000-character token must come back whole.
    const std::string long_token(100000, 'x');
    const Case cases[] = {
        {"compact", "{\"access_token\":\"24.abc\",\"session_key\":\"9mzd\",\"expires_in\":2592000}", "24.abc", 2592000,
         FailureKind::none, ""},
        {"spaced", "{ \"access_token\" : \"24.abc\" ,\n  \"session_key\" : \"9mzd\", \"expires_in\" : 2592000 }",
         "24.abc", 2592000, FailureKind::none, ""},
        {"reordered, session_key first", "{\"expires_in\":60,\"session_key\":\"k\",\"scope\":\"x\",\"access_token\":\"24.r\"}",
         "24.r", 60, FailureKind::none, ""},
        {"no session_key", "{\"access_token\":\"24.abc\",\"expires_in\":2592000}", "24.abc", 2592000, FailureKind::none,
         ""},
        {"no lifetime", "{\"access_token\":\"24.abc\"}", "24.abc", 0, FailureKind::none, ""},
        {"lifetime not a number", "{\"access_token\":\"24.abc\",\"expires_in\":\"soon\"}", "24.abc", 0,
         FailureKind::none, ""},
        {"escapes decoded", "{\"access_token\":\"24.a\\u0041-\\u005f\"}", "24.aA-_", 0, FailureKind::none, ""},
        // The token goes into a URL: characters other than those of tokens
        // (here a slash, a backslash, a quote, a line break) make it no token.
        {"escapes giving other characters", "{\"access_token\":\"24.a\\/b\\\\c\\\"d\"}", "", 0,
         FailureKind::unexpected_answer, ""},
        {"injected header line", "{\"access_token\":\"tok\\r\\nX-Injected: yes\"}", "", 0,
         FailureKind::unexpected_answer, ""},
        {"upper-case key is another key", "{\"ACCESS_TOKEN\":\"24.abc\"}", "", 0, FailureKind::unexpected_answer, ""},
        {"token not a text", "{\"access_token\":24}", "", 0, FailureKind::unexpected_answer, ""},
        {"empty token", "{\"access_token\":\"\"}", "", 0, FailureKind::unexpected_answer, ""},
        {"account refused", "{\"error\":\"invalid_client\",\"error_description\":\"unknown client id\"}", "", 0,
         FailureKind::service_error, "invalid_client"},
        {"error code form", "{\"error_code\":6,\"error_msg\":\"No permission\"}", "", 0, FailureKind::service_error,
         "6"},
        {"truncated", "{\"access_token\":\"24.abc\",\"expires_in\":259", "", 0, FailureKind::unexpected_answer, ""},
        {"not JSON", "<html>502 Bad Gateway</html>", "", 0, FailureKind::unexpected_answer, ""},
        {"empty", "", "", 0, FailureKind::unexpected_answer, ""},
        {"a list, not an object", "[\"access_token\"]", "", 0, FailureKind::unexpected_answer, ""},
        {"huge token", "{\"access_token\":\"" + long_token + "\",\"expires_in\":1}", long_token, 1, FailureKind::none,
         ""},
    };
    for (const Case& c : cases) {
        // Every field is compared in every case, so a failing answer must also leave the token
        // empty and expires_in at 0.
        const TokenAnswer got = read_token_answer(c.answer);
        EXPECT_EQ(got.token, c.token) << c.name;
        EXPECT_EQ(got.expires_in, c.expires_in) << c.name;
        // On success and on an unexpected answer, the failure code stays empty.
        EXPECT_EQ(got.failure.kind, c.failure) << c.name;
        EXPECT_EQ(got.failure.code, c.code) << c.name;
    }
}

TEST(RecognitionAnswer, ReadsTheWordsInOrderWhateverTheLayout) {
    struct Case {
        const char* name;
        std::string answer;
        std::vector<Text> lines;
        FailureKind failure;
    };
    const Case cases[] = {
        {"the service's usual spacing",
         "{\"log_id\": 1, \"words_result_num\": 2, \"words_result\": [{\"words\": \"Hello\"}, {\"words\": \"big\"}]}",
         {"Hello", "big"}, FailureKind::none},
        {"compact", "{\"log_id\":1,\"words_result\":[{\"words\":\"Hello\"},{\"words\":\"big\"}]}", {"Hello", "big"},
         FailureKind::none},
        {"spread over lines", "{\n  \"words_result\" : [\n    { \"words\" : \"Hello\" }\n  ],\n  \"log_id\" : 1\n}",
         {"Hello"}, FailureKind::none},
        {"other fields around the words",
         "{\"words_result\":[{\"location\":{\"left\":1},\"words\":\"a\",\"probability\":{\"average\":0.9}}]}", {"a"},
         FailureKind::none},
        {"escapes decoded", "{\"words_result\":[{\"words\":\"say \\\"hi\\\" \\\\ \\/ \\u4f60\\u597d\"}]}",
         {"say \"hi\" \\ / " + ni_hao}, FailureKind::none},
        {"Chinese text kept", "{\"words_result\":[{\"words\":\"" + ni_hao + "\"}]}", {ni_hao}, FailureKind::none},
        {"blanks around a line removed, ideographic ones too",
         "{\"words_result\":[{\"words\":\"  a b \\u3000\"}]}", {"a b"}, FailureKind::none},
        {"a blank line ends the list",
         "{\"words_result\":[{\"words\":\"one\"},{\"words\":\"  \"},{\"words\":\"later\"}]}", {"one"},
         FailureKind::none},
        {"no lines", "{\"log_id\": 1, \"words_result_num\": 0, \"words_result\": []}", {}, FailureKind::none},
        {"daily limit", "{\"error_code\":17,\"error_msg\":\"Open api daily request limit reached\"}", {},
         FailureKind::service_error},
        {"error next to words", "{\"error_code\":18,\"words_result\":[{\"words\":\"x\"}]}", {},
         FailureKind::service_error},
        {"words outside the list", "{\"words\":\"no list\"}", {}, FailureKind::unexpected_answer},
        {"truncated", "{\"words_result\":[{\"words\":\"Hel", {}, FailureKind::unexpected_answer},
        {"not JSON", "Service Unavailable", {}, FailureKind::unexpected_answer},
        {"empty", "", {}, FailureKind::unexpected_answer},
    };
    for (const Case& c : cases) {
        const RecognitionAnswer got = read_recognition_answer(c.answer);
        // The lines are compared whole, so both order and count must match.
        EXPECT_EQ(got.lines, c.lines) << c.name;
        // Only the kind is checked here; the code and message are covered further down.
        EXPECT_EQ(got.failure.kind, c.failure) << c.name;
    }
}

TEST(RecognitionAnswer, HugeAnswersAreReadWhole) {
    const RecognitionAnswer got = read_recognition_answer(many_words(20000));
    ASSERT_EQ(got.lines.size(), 20000u);
    EXPECT_EQ(got.lines.front(), "line 0");
    EXPECT_EQ(got.lines.back(), "line 19999");
    // The failure converts to false when there is none.
    EXPECT_FALSE(got.failure);
}

TEST(RecognitionAnswer, DeepNestingIsRefusedOrReadWithoutHarm) {
    // A bare list 100,000 levels deep is refused, and no lines come out of it.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const RecognitionAnswer got = read_recognition_answer(deep);
    EXPECT_TRUE(got.lines.empty());
    EXPECT_EQ(got.failure.kind, FailureKind::unexpected_answer);
}

// `levels` arrays inside each other, written where `before` and `after` meet.
std::string nested(const std::string& before, int levels, const std::string& after) {
    return before + std::string(levels, '[') + std::string(levels, ']') + after;
}

// Walking a value recurses once per level (printing an error code of an
// unexpected shape did), so an answer nested deeper than any the services
// send is refused whole, wherever the nesting sits. Each reader is given the
// nesting in the field it reads first and in one it ignores.
TEST(ServiceAnswers, AnswersNestedTooDeeplyAreRefused) {
    // The failure kind expected from each reader in turn.
    struct Case {
        const char* name;
        std::string answer;
        FailureKind token, recognition, translation;
    };
    constexpr int very_deep = 100000;
    const FailureKind refused = FailureKind::unexpected_answer;
    const FailureKind error = FailureKind::service_error;
    // Every case goes to all three readers. A string of 100,000 brackets is text, so that answer
    // stays a service error. An error code that is a list or an object is refused however shallow,
    // while true still counts as a service error.
    const Case cases[] = {
        {"error code nested very deeply", nested("{\"error_code\":", very_deep, "}"), refused, refused, refused},
        {"error code nested very deeply, message beside it",
         nested("{\"error_msg\":\"x\",\"error_code\":", very_deep, "}"), refused, refused, refused},
        {"token error nested very deeply", nested("{\"error\":", very_deep, "}"), refused, refused, refused},
        {"results nested very deeply",
         nested("{\"access_token\":\"t\",\"words_result\":[{\"words\":\"a\"}],\"trans_result\":", very_deep,
                ",\"x\":1}"),
         refused, refused, refused},
        {"ignored field nested very deeply, the answer otherwise whole",
         nested("{\"access_token\":\"t\",\"words_result\":[{\"words\":\"a\"}],"
                "\"trans_result\":[{\"dst\":\"b\"}],\"extra\":",
                very_deep, "}"),
         refused, refused, refused},
        {"a bare list nested very deeply", nested("", very_deep, ""), refused, refused, refused},
        // Brackets in strings are text, not nesting.
        {"brackets inside a text",
         "{\"error_code\":\"" + std::string(very_deep, '[') + "\\\"\",\"error_msg\":\"]\"}", error, error, error},
        // An error code that is a list or an object is no code, however shallow.
        {"error code a list", "{\"error_code\":[17],\"error_msg\":\"x\"}", refused, refused, refused},
        {"error code an object", "{\"error_code\":{\"a\":17}}", refused, refused, refused},
        {"error code a truth value", "{\"error_code\":true}", error, error, error},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(read_token_answer(c.answer).failure.kind, c.token) << c.name;
        EXPECT_EQ(read_recognition_answer(c.answer).failure.kind, c.recognition) << c.name;
        EXPECT_EQ(read_translation_answer(c.answer).failure.kind, c.translation) << c.name;
    }
}

// The limit: 64 levels in all (the answer's own object counts as one) are
// read, 65 are refused.
TEST(ServiceAnswers, NestingUpToTheLimitIsRead) {
    // An answer that each reader accepts whole, with its last field left open for the nesting.
    const std::string whole = "{\"access_token\":\"t\",\"words_result\":[{\"words\":\"a\"}],"
                              "\"trans_result\":[{\"dst\":\"b\"}],\"extra\":";
    struct Case {
        int levels;  // inside the answer's object
        FailureKind failure;
    };
    // Levels count inside the answer's object: 63 arrays plus the object make 64, which is read;
    // 64 arrays make 65, which is refused.
    const Case cases[] = {{1, FailureKind::none}, {63, FailureKind::none}, {64, FailureKind::unexpected_answer}};
    for (const Case& c : cases) {
        // For 1 level, the answer ends with ,"extra":[]}.
        const std::string answer = nested(whole, c.levels, "}");
        const TokenAnswer token = read_token_answer(answer);
        EXPECT_EQ(token.failure.kind, c.failure) << c.levels;
        // A refused answer yields no token, no lines and no translation, even though the fields
        // before the nesting were whole.
        EXPECT_EQ(token.token, c.failure == FailureKind::none ? "t" : "") << c.levels;
        const RecognitionAnswer lines = read_recognition_answer(answer);
        EXPECT_EQ(lines.failure.kind, c.failure) << c.levels;
        EXPECT_EQ(lines.lines, c.failure == FailureKind::none ? std::vector<Text>{"a"} : std::vector<Text>{}) << c.levels;
        const TranslationAnswer translation = read_translation_answer(answer);
        EXPECT_EQ(translation.failure.kind, c.failure) << c.levels;
        EXPECT_EQ(translation.translation, c.failure == FailureKind::none ? "b" : "") << c.levels;
    }
}

TEST(RecognitionAnswer, ServiceErrorKeepsCodeAndMessage) {
    // error_code comes as a number and is kept as its digits; log_id is ignored.
    const RecognitionAnswer got =
        read_recognition_answer("{\"log_id\":5,\"error_msg\":\"image size error\",\"error_code\":216202}");
    EXPECT_EQ(got.failure.kind, FailureKind::service_error);
    EXPECT_EQ(got.failure.code, "216202");
    EXPECT_EQ(got.failure.message, "image size error");
}

TEST(TranslationAnswer, ReadsTheFirstTranslationWhateverTheLayout) {
    struct Case {
        const char* name;
        std::string answer;
        Text translation;
        FailureKind failure;
        std::string code;
    };
    // 200,000 characters must come back whole.
    const std::string long_text(200000, 'y');
    const Case cases[] = {
        {"compact", "{\"from\":\"en\",\"to\":\"zh\",\"trans_result\":[{\"src\":\"Hello\",\"dst\":\"\\u4f60\\u597d\"}]}",
         ni_hao, FailureKind::none, ""},
        {"spaced", "{ \"from\" : \"en\", \"trans_result\" : [ { \"src\" : \"a\" , \"dst\" : \"b\" } ] }", "b",
         FailureKind::none, ""},
        {"reordered", "{\"trans_result\":[{\"dst\":\"b\",\"src\":\"a\"}],\"to\":\"zh\",\"from\":\"en\"}", "b",
         FailureKind::none, ""},
        {"only the first of several", "{\"trans_result\":[{\"dst\":\"first\"},{\"dst\":\"second\"}]}", "first",
         FailureKind::none, ""},
        {"escapes decoded", "{\"trans_result\":[{\"dst\":\"\\\"q\\\" \\\\ \\/ \\u4f60\"}]}",
         "\"q\" \\ / \xC4\xE3", FailureKind::none, ""},
        {"src holding a dst look-alike", "{\"trans_result\":[{\"src\":\"\\\"dst\\\":\\\"x\\\"}\",\"dst\":\"y\"}]}", "y",
         FailureKind::none, ""},
        {"success code", "{\"error_code\":\"52000\",\"trans_result\":[{\"dst\":\"b\"}]}", "b", FailureKind::none, ""},
        {"bad signature", "{\"error_code\":\"54001\",\"error_msg\":\"Invalid Sign\"}", "", FailureKind::service_error,
         "54001"},
        {"numeric error code", "{\"error_code\":54003,\"error_msg\":\"Invalid Access Limit\"}", "",
         FailureKind::service_error, "54003"},
        {"no result", "{\"from\":\"en\",\"to\":\"zh\"}", "", FailureKind::unexpected_answer, ""},
        {"empty result list", "{\"trans_result\":[]}", "", FailureKind::unexpected_answer, ""},
        {"truncated", "{\"trans_result\":[{\"dst\":\"b", "", FailureKind::unexpected_answer, ""},
        {"not JSON", "<html>error</html>", "", FailureKind::unexpected_answer, ""},
        {"empty", "", "", FailureKind::unexpected_answer, ""},
        {"huge", "{\"trans_result\":[{\"dst\":\"" + long_text + "\"}]}", long_text, FailureKind::none, ""},
    };
    for (const Case& c : cases) {
        const TranslationAnswer got = read_translation_answer(c.answer);
        EXPECT_EQ(got.translation, c.translation) << c.name;
        EXPECT_EQ(got.failure.kind, c.failure) << c.name;
        // Only a service error carries a code.
        EXPECT_EQ(got.failure.code, c.code) << c.name;
    }
}

}  // namespace
}  // namespace vorbel
