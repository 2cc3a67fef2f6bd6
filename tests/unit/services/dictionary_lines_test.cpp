/*
 * Checks how the offline dictionary adds lines to a recognition result. is_short_text decides
 * whether a text has one to three English words; short_text_lines then gives one marked line per
 * word or phrase with its base form and at most four equivalents, and content_word_lines gives a
 * heading and the content words of a longer text. show_recognition_result places a short text's
 * lines between the recognised text and the translation, and a longer text's word lines only after
 * a failed translation. A missing or damaged dictionary becomes a single line that names the path.
 */
#include "services/dictionary_lines.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "net/fake/fake_transport.h"
#include "services/fake/fake_result_panel.h"
#include "services/recognition_worker.h"
#include "tests/support/dict_builder.h"
#include "tests/unit/services/service_doubles.h"
#include "text/codepage.h"

namespace vorbel {
namespace {

// Test texts are written in UTF-8; the panel holds code page 936.
Text cp(const std::string& utf8) { return utf8_to_cp936(utf8); }

// Built with from_bytes on bytes made from the sample content, so the tests go through the same
// parsing as a dictionary read from a file.
std::shared_ptr<const Dictionary> sample() {
    return std::make_shared<const Dictionary>(Dictionary::from_bytes(test::dictionary_bytes(test::sample_dictionary())));
}

TEST(ShortText, IsOneToThreeEnglishWords) {
    // Surrounding spaces and punctuation are allowed. Digits, four or more words, and empty or
    // blank text are not short.
    for (const char* text : {"apple", "Take off!", "as well as", "  the  red apple. "}) EXPECT_TRUE(is_short_text(text)) << text;
    for (const char* text : {"", "   ", "123 456", "one two three four", "The plane took off at noon."}) {
        EXPECT_FALSE(is_short_text(text)) << text;
    }
}

TEST(ShortTextLines, OneMarkedLinePerWordOrPhrase) {
    const std::shared_ptr<const Dictionary> dictionary = sample();
    struct Case {
        const char* text;
        std::vector<std::string> lines;  // UTF-8
    };
    // Each line keeps the word as typed ("Apple") with its base form after an arrow ("mice →
    // mouse"). "took off" is found as one phrase, two unrelated words get a line each, and an
    // unknown word gets the not-in-dictionary line.
    const Case cases[] = {
        {"apple", {"[离线词典] apple：苹果"}},
        {"Apple", {"[离线词典] Apple：苹果"}},
        {"took off", {"[离线词典] took off → take off：起飞；脱下"}},
        {"mice", {"[离线词典] mice → mouse：老鼠；鼠标"}},
        {"zoo apples", {"[离线词典] zoo：动物园", "[离线词典] apples → apple：苹果"}},
        {"purple", {"[离线词典] 词典中没有：purple"}},
    };
    for (const Case& c : cases) {
        std::vector<Text> wanted;
        for (const std::string& line : c.lines) wanted.push_back(cp(line));
        // The path appears only in the error lines, so with a valid dictionary it does not change
        // the result.
        EXPECT_EQ(short_text_lines(*dictionary, c.text, "C:\\v\\vorbel-dict.dat"), wanted) << c.text;
    }
}

TEST(ShortTextLines, AtMostFourEquivalentsBestFirst) {
    test::DictContent content = test::sample_dictionary();
    // Five equivalents are stored, and the line keeps the first four in stored order, joined by
    // "；".
    content.entries["run"] = {"跑", "运行", "经营", "竞选", "流"};
    const Dictionary dictionary = Dictionary::from_bytes(test::dictionary_bytes(content));
    EXPECT_EQ(short_text_lines(dictionary, "run", ""), std::vector<Text>{cp("[离线词典] run：跑；运行；经营；竞选")});
}

TEST(DictionaryLines, AMissingOrDamagedDictionaryIsNamed) {
    const Text path = "C:\\vorbel\\vorbel-dict.dat";
    // A default-constructed Dictionary counts as missing, while unparsable bytes count as damaged.
    // content_word_lines reports damage with the same single line.
    const Dictionary missing;
    const Dictionary damaged = Dictionary::from_bytes("not a dictionary");
    EXPECT_EQ(short_text_lines(missing, "apple", path), std::vector<Text>{cp("[离线词典] 找不到离线词典文件：") + path});
    EXPECT_EQ(short_text_lines(damaged, "apple", path), std::vector<Text>{cp("[离线词典] 离线词典文件已损坏：") + path});
    EXPECT_EQ(content_word_lines(damaged, "the child ran to the zoo", path),
              std::vector<Text>{cp("[离线词典] 离线词典文件已损坏：") + path});
}

TEST(ContentWordLines, AHeadingThenTheContentWordsInReadingOrder) {
    const std::shared_ptr<const Dictionary> dictionary = sample();
    // Function words such as "The", "to" and "and" are skipped, and "took off" stays one phrase in
    // reading order.
    EXPECT_EQ(content_word_lines(*dictionary, "The children went to the zoo and took off.", ""),
              (std::vector<Text>{cp("[离线词典] 词语释义："), cp("  children → child：孩子；儿童"), cp("  went → go：去；走"),
                                 cp("  zoo：动物园"), cp("  took off → take off：起飞；脱下")}));
    // When no word is both a content word and in the dictionary, even the heading is left out.
    EXPECT_TRUE(content_word_lines(*dictionary, "of the purple and is", "").empty());
}

ServiceContext context_with(FakeTransport& transport, const Endpoints& endpoints,
                            std::shared_ptr<const Dictionary> dictionary) {
    // Starts from test::context_for and adds the dictionary and the path that the error lines
    // name.
    ServiceContext context = test::context_for(transport, endpoints);
    context.dictionary = std::move(dictionary);
    context.dictionary_path = "C:\\v\\vorbel-dict.dat";
    return context;
}

TEST(ShowRecognitionResult, AShortTextGetsItsDictionaryLinesBeforeTheTranslation) {
    const Endpoints endpoints = Endpoints::defaults();
    FakeTransport transport(test::answer_with(test::ServiceAnswers{}));
    FakeResultPanel panel;
    show_recognition_result(context_with(transport, endpoints, sample()), panel,
                            RecognitionResult::recognised({"took", "off"}));
    // A short text's dictionary lines each end in CRLF and come after the recognised text and its
    // line break but before "read" and the translation.
    EXPECT_EQ(panel.calls(), (std::vector<std::string>{"show", "append took off", "append \r\n",
                                                       "append " + cp("[离线词典] took off → take off：起飞；脱下\r\n"),
                                                       "read", "append \xC4\xE3\xBA\xC3"}));
    // The translation gets the recognised text, not the dictionary's lines.
    ASSERT_EQ(transport.requests().size(), 1u);
    // Percent-decoded, q holds the recognised words and their CRLF, without the dictionary line.
    EXPECT_EQ(test::percent_decode(test::raw_query(transport.requests()[0].path).at("q")), "took off\r\n");
}

TEST(ShowRecognitionResult, AShortTextKeepsItsDictionaryLinesWhenTheTranslationFails) {
    const Endpoints endpoints = Endpoints::defaults();
    test::ServiceAnswers answers;
    answers.translation = "no JSON here";
    FakeTransport transport(test::answer_with(answers));
    FakeResultPanel panel;
    show_recognition_result(context_with(transport, endpoints, sample()), panel, RecognitionResult::recognised({"mice"}));
    const std::vector<std::string> calls = panel.calls();
    // The six calls are show, the text, the break, the dictionary line, read and the failure line,
    // so the dictionary line survives the failed translation.
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[3], "append " + cp("[离线词典] mice → mouse：老鼠；鼠标\r\n"));
    EXPECT_TRUE(test::starts_with(calls[5], "append " + cp("翻译失败："))) << calls[5];
}

TEST(ShowRecognitionResult, ALongerTextWhoseTranslationFailsGetsItsWordsEquivalents) {
    const Endpoints endpoints = Endpoints::defaults();
    test::ServiceAnswers answers;
    answers.translation = "no JSON here";
    FakeTransport transport(test::answer_with(answers));
    FakeResultPanel panel;
    show_recognition_result(context_with(transport, endpoints, sample()), panel,
                            RecognitionResult::recognised({"The children went", "to the zoo."}));
    const std::vector<std::string> calls = panel.calls();
    // Nine calls: the five before the failure, then the heading and three word lines, each
    // starting with CRLF rather than ending with it as a short text's lines do.
    ASSERT_EQ(calls.size(), 9u);
    EXPECT_EQ(calls[1], "append The children went to the zoo.");
    EXPECT_EQ(calls[3], "read");
    EXPECT_TRUE(test::starts_with(calls[4], "append " + cp("翻译失败："))) << calls[4];
    EXPECT_EQ(std::vector<std::string>(calls.begin() + 5, calls.end()),
              (std::vector<std::string>{"append \r\n" + cp("[离线词典] 词语释义："), "append \r\n" + cp("  children → child：孩子；儿童"),
                                        "append \r\n" + cp("  went → go：去；走"), "append \r\n" + cp("  zoo：动物园")}));
}

TEST(ShowRecognitionResult, ALongerTextTranslatedGetsNoDictionaryLines) {
    const Endpoints endpoints = Endpoints::defaults();
    FakeTransport transport(test::answer_with(test::ServiceAnswers{}));
    FakeResultPanel panel;
    show_recognition_result(context_with(transport, endpoints, sample()), panel,
                            RecognitionResult::recognised({"The children went", "to the zoo."}));
    // A successful translation of a longer text leaves five calls and no dictionary lines.
    EXPECT_EQ(panel.calls(), (std::vector<std::string>{"show", "append The children went to the zoo.", "append \r\n", "read",
                                                       "append \xC4\xE3\xBA\xC3"}));
}

TEST(ShowRecognitionResult, AMissingDictionaryIsNamedUnderAShortText) {
    const Endpoints endpoints = Endpoints::defaults();
    FakeTransport transport(test::answer_with(test::ServiceAnswers{}));
    FakeResultPanel panel;
    show_recognition_result(context_with(transport, endpoints, std::make_shared<const Dictionary>()), panel,
                            RecognitionResult::recognised({"apple"}));
    const std::vector<std::string> calls = panel.calls();
    ASSERT_EQ(calls.size(), 6u);
    // The missing-dictionary line takes the place of the word's line, and the translation still
    // follows at calls[5].
    EXPECT_EQ(calls[3], "append " + cp("[离线词典] 找不到离线词典文件：") + "C:\\v\\vorbel-dict.dat\r\n");
    EXPECT_EQ(calls[5], "append \xC4\xE3\xBA\xC3");
}

}  // namespace
}  // namespace vorbel
