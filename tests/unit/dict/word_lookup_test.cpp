/*
 * Exercises word splitting, single lookups, left-to-right phrase matching over text, the choice of
 * content words and the function-word list, against the sample dictionary or a missing one.
 * match_text returns one DictionaryMatch per stretch of text, whether a phrase or a single word.
 * summary flattens each match into "words=headword" so whole sequences can be compared in one
 * expectation.
 */
#include "dict/word_lookup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/dict_builder.h"

namespace vorbel {
namespace {

// Loads the unchanged sample content; tests that need extra entries build their own copy instead.
Dictionary sample() { return Dictionary::from_bytes(test::dictionary_bytes(test::sample_dictionary())); }

// "words=headword" for each match, "words=" when not found.
std::vector<std::string> summary(const std::vector<DictionaryMatch>& matches) {
    std::vector<std::string> lines;
    // An unmatched stretch has an empty headword, which gives a trailing "=" as in "purple=".
    for (const DictionaryMatch& match : matches) lines.push_back(match.words + "=" + match.headword);
    return lines;
}

TEST(EnglishWords, SplitsTextIntoWords) {
    struct Case {
        const char* text;
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {"Take off.", {"Take", "off"}},
        {"  as well-as,  the\tzoo\r\n", {"as", "well-as", "the", "zoo"}},
        {"don't stop", {"don't", "stop"}},
        {"the child's apple", {"the", "child", "apple"}},
        {"'quoted' -dash- end-", {"quoted", "dash", "end"}},
        {"3 apples, 42 boxes", {"apples", "boxes"}},
        {"中文 apple 苹果", {"apple"}},
        {"", {}},
        {"... 123 !!!", {}},
    };
    // Possessive "'s" is dropped, inner hyphens and apostrophes stay, leading and trailing quotes
    // and dashes go, and digits and non-Latin text produce no words.
    for (const Case& c : cases) EXPECT_EQ(english_words(c.text), c.words) << c.text;
}

TEST(LookUp, APhraseIsFoundWholeAndThroughItsFirstOrLastWord) {
    const Dictionary dictionary = sample();
    struct Case {
        const char* words;
        const char* headword;
    };
    const Case cases[] = {
        {"take off", "take off"},     {"Take Off!", "take off"},       {"took off", "take off"},
        {"taking  off", "take off"},  {"as well as", "as well as"},     {"credit cards", "credit card"},
        {"apple", "apple"},           {"Mice", "mouse"},               {"take the off", ""},
        {"purple", ""},               {"", ""},
    };
    // "take the off" finds nothing because the whole input is looked up as one unit and the
    // inserted word breaks the phrase.
    for (const Case& c : cases) {
        // match.words must echo the input exactly, spacing, case and punctuation included, while
        // headword is normalized. found() is expected to be true exactly when the expected
        // headword is non-empty.
        const DictionaryMatch match = look_up(dictionary, c.words);
        EXPECT_EQ(match.headword, c.headword) << c.words;
        EXPECT_EQ(match.words, c.words);
        EXPECT_EQ(match.found(), *c.headword != '\0') << c.words;
    }
    // An inflected phrase carries the equivalents of its headword's entry, so "took off" gets
    // those of "take off" in their stored order.
    EXPECT_EQ(look_up(dictionary, "took off").equivalents, (std::vector<std::string>{"起飞", "脱下"}));
}

TEST(MatchText, PhrasesAreMatchedBeforeTheirWords) {
    const Dictionary dictionary = sample();
    struct Case {
        const char* text;
        std::vector<std::string> matches;
    };
    const Case cases[] = {
        {"take off", {"take off=take off"}},
        {"The plane took off", {"The=the", "plane=plane", "took off=take off"}},
        {"apples as well as boxes", {"apples=apple", "as well as=as well as", "boxes=box"}},
        // Only "as well" would match here; the dictionary has no such phrase.
        {"as well", {"as=as", "well=well"}},
        {"take purple off", {"take=take", "purple=", "off=off"}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(summary(match_text(dictionary, c.text)), c.matches) << c.text;
}

TEST(MatchText, APhraseOfFunctionWordsAloneIsNotTaken) {
    test::DictContent content = test::sample_dictionary();
    // Makes "of the" a real entry, so the only reason left to split it is that both of its words
    // are function words.
    content.entries["of the"] = {"之"};
    const Dictionary dictionary = Dictionary::from_bytes(test::dictionary_bytes(content));
    EXPECT_EQ(summary(match_text(dictionary, "of the zoo")),
              (std::vector<std::string>{"of=of", "the=the", "zoo=zoo"}));
}

TEST(ContentWords, KeepsTheWordsThatCarryMeaningInReadingOrderOnce) {
    const Dictionary dictionary = sample();
    struct Case {
        const char* text;
        std::vector<std::string> matches;
    };
    const Case cases[] = {
        {"The child is at the zoo of the city.", {"child=child", "zoo=zoo"}},
        {"Children took off; the children ran.", {"Children=child", "took off=take off", "ran=run"}},
        {"Apples and apple, an apple.", {"Apples=apple"}},
        {"the of is", {}},
    };
    // Function words are dropped and each headword is kept once, at its first occurrence and with
    // that occurrence's spelling. A phrase counts as one content match, as "took off" shows.
    for (const Case& c : cases) EXPECT_EQ(summary(content_word_matches(dictionary, c.text)), c.matches) << c.text;
}

TEST(FunctionWords, AreTold) {
    // The check is case sensitive: "The" is not a function word although "the" is, and the empty
    // string is not one.
    for (const char* word : {"the", "of", "is", "a", "and", "to", "you", "with", "were"}) EXPECT_TRUE(is_function_word(word)) << word;
    for (const char* word : {"apple", "run", "memory", "The", "off-line", ""}) EXPECT_FALSE(is_function_word(word)) << word;
}

// A default-constructed Dictionary finds nothing instead of failing. match_text still returns one
// unmatched entry per word, and content_word_matches returns nothing.
TEST(LookUp, AMissingDictionaryFindsNothing) {
    const Dictionary missing;
    EXPECT_FALSE(look_up(missing, "apple").found());
    EXPECT_EQ(summary(match_text(missing, "apple pie")), (std::vector<std::string>{"apple=", "pie="}));
    EXPECT_TRUE(content_word_matches(missing, "apple pie").empty());
}

}  // namespace
}  // namespace vorbel
