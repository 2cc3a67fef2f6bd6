/*
 * Checks how inflected English forms reach their headwords, both through look_up on a sample
 * dictionary and through the raw list that headword_candidates returns. Each dictionary is built
 * by serializing test content to bytes and loading it with Dictionary::from_bytes. The candidate
 * tests pass a default-constructed Dictionary, so their expectations must hold with no entries to
 * lean on. They check which spellings appear, which must not, that none repeats and in what order
 * competing stems come.
 */
#include "dict/lemmatizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "dict/word_lookup.h"
#include "tests/support/dict_builder.h"

namespace vorbel {
namespace {

// One table row holds a surface form and the headword look_up must report for it. The rows mix
// irregular forms, regular suffixes, letter-case variants and a form that is already a headword.
struct FormCase {
    const char* form;
    const char* headword;
};

// Forms of the words in the sample dictionary, and the headword each is
// found under.
const FormCase form_cases[] = {
    {"went", "go"},           {"mice", "mouse"},       {"children", "child"},   {"took", "take"},
    {"running", "run"},       {"runs", "run"},         {"applications", "application"},
    {"apples", "apple"},      {"boxes", "box"},        {"studies", "study"},    {"studied", "study"},
    {"studying", "study"},    {"stopped", "stop"},     {"stopping", "stop"},    {"stops", "stop"},
    {"making", "make"},       {"makes", "make"},       {"happier", "happy"},    {"happiest", "happy"},
    {"cancelled", "cancel"},  {"canceling", "cancel"}, {"zoos", "zoo"},         {"Went", "go"},
    {"MICE", "mouse"},        {"apple", "apple"},
};

// Every row is checked against one freshly loaded sample dictionary. The streamed form names the
// failing row, which matters because several forms share a headword.
TEST(Lemmatizer, FormsFindTheirHeadwords) {
    const Dictionary dictionary = Dictionary::from_bytes(test::dictionary_bytes(test::sample_dictionary()));
    for (const FormCase& c : form_cases) {
        EXPECT_EQ(look_up(dictionary, c.form).headword, c.headword) << c.form;
    }
}

// Only the first two positions are checked. ASSERT_GE ends the test before indexing if fewer than
// two candidates come back.
TEST(Lemmatizer, TheWordItselfComesFirstThenItsIrregularHeadwords) {
    const Dictionary dictionary = Dictionary::from_bytes(test::dictionary_bytes(test::sample_dictionary()));
    const std::vector<std::string> candidates = headword_candidates("went", dictionary);
    ASSERT_GE(candidates.size(), 2u);
    EXPECT_EQ(candidates[0], "went");
    EXPECT_EQ(candidates[1], "go");
}

TEST(Lemmatizer, CandidatesOfTheRegularRules) {
    // A default Dictionary has nothing to look up, so these cases show what the spelling rules
    // alone propose.
    const Dictionary none;
    struct Case {
        const char* word;
        std::vector<std::string> wanted;  // each among the candidates
        // Spellings that must be absent from the candidates; an empty list checks nothing.
        std::vector<std::string> not_wanted;
    };
    const Case cases[] = {
        {"cities", {"city"}, {}},
        {"wishes", {"wish"}, {}},
        {"tried", {"try"}, {}},
        {"hoped", {"hope", "hop"}, {}},
        {"hopped", {"hop"}, {}},
        {"taking", {"take"}, {}},
        {"bigger", {"big"}, {}},
        {"nicest", {"nice"}, {}},
        // No rule makes "glas" of "glass", nor a one-letter stem.
        {"glass", {"glass"}, {"glas"}},
        {"is", {"is"}, {"i"}},
    };
    // For "hoped" both "hope" and "hop" are wanted, so the rules must offer the dropped-e stem and
    // the plain stem together rather than picking one.
    for (const Case& c : cases) {
        const std::vector<std::string> candidates = headword_candidates(c.word, none);
        for (const std::string& wanted : c.wanted) {
            EXPECT_NE(std::find(candidates.begin(), candidates.end(), wanted), candidates.end()) << c.word << " -> " << wanted;
        }
        for (const std::string& unwanted : c.not_wanted) {
            EXPECT_EQ(std::find(candidates.begin(), candidates.end(), unwanted), candidates.end()) << c.word << " -> " << unwanted;
        }
        // Each candidate once.
        std::vector<std::string> sorted = candidates;
        // Sorting a copy puts equal strings next to each other, so adjacent_find returning end
        // proves that no candidate repeats, without disturbing the list's own order.
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << c.word;
    }
    // An empty word yields no candidates at all, not even itself.
    EXPECT_TRUE(headword_candidates("", none).empty());
}

TEST(Lemmatizer, AStemAsItIsComesBeforeItsDoubledConsonantMadeSingle) {
    const Dictionary none;
    // English doubles the last letter of "pass", "fall" and "buzz" in the
    // headword itself, and of "stop" only in its forms.
    for (const auto& [word, whole, single] : std::vector<std::tuple<std::string, std::string, std::string>>{
             {"passing", "pass", "pas"}, {"falling", "fall", "fal"}, {"buzzed", "buzz", "buz"}, {"stopped", "stopp", "stop"}}) {
        // Compares positions in the list: the stem with its doubled letter kept must come before
        // the one with it removed. For "stopped" the kept form is "stopp", so only the order is
        // asserted here, not which one is right.
        const std::vector<std::string> candidates = headword_candidates(word, none);
        const auto at_whole = std::find(candidates.begin(), candidates.end(), whole);
        const auto at_single = std::find(candidates.begin(), candidates.end(), single);
        ASSERT_NE(at_whole, candidates.end()) << word;
        ASSERT_NE(at_single, candidates.end()) << word;
        // Comparing iterators into the same vector compares list positions directly.
        EXPECT_LT(at_whole, at_single) << word;
    }
}

// Adds both "glasses" and "glass" as entries, so an exact entry must win over stripping "es" or
// "s".
TEST(Lemmatizer, AWordTheDictionaryHoldsIsNotTakenForAForm) {
    test::DictContent content = test::sample_dictionary();
    content.entries["glasses"] = {"眼镜"};
    content.entries["glass"] = {"玻璃"};
    const Dictionary dictionary = Dictionary::from_bytes(test::dictionary_bytes(content));
    EXPECT_EQ(look_up(dictionary, "glasses").headword, "glasses");
    EXPECT_EQ(look_up(dictionary, "glass").headword, "glass");
}

}  // namespace
}  // namespace vorbel
