// The dictionary file the build made from the real sources: how its words
// are ranked and how many of a check list of common words it answers well.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "dict/dictionary.h"
#include "dict/word_lookup.h"

namespace vorbel {
namespace {

// An unset variable gives an empty path.
std::filesystem::path env_path(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::filesystem::path(value) : std::filesystem::path();
}

const Dictionary& built_dictionary() {
    // Opened once on first use and shared by every test here.
    static const Dictionary dictionary = Dictionary::open(env_path("VORBEL_DICT_FILE"));
    return dictionary;
}

struct CheckItem {
    std::string words;
    std::set<std::string> accepted;
};

std::vector<CheckItem> check_list() {
    std::vector<CheckItem> items;
    // Each line holds the words, a tab, then accepted equivalents separated by '|'; empty lines,
    // lines starting with '#' and lines without a tab are skipped. A file that cannot be opened
    // yields no items.
    std::ifstream file(env_path("VORBEL_TEST_DATA") / "dict" / "quality_check.tsv", std::ios::binary);
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        CheckItem item{line.substr(0, tab), {}};
        std::istringstream accepted(line.substr(tab + 1));
        std::string one;
        while (std::getline(accepted, one, '|')) item.accepted.insert(one);
        items.push_back(std::move(item));
    }
    return items;
}

class BuiltDictionary : public testing::Test {
protected:
    // Each test stops at once when the dictionary is not usable, naming the path it was opened
    // from.
    void SetUp() override { ASSERT_TRUE(built_dictionary().usable()) << env_path("VORBEL_DICT_FILE"); }
};

TEST_F(BuiltDictionary, ThePlainEverydayWordComesFirst) {
    struct Case {
        const char* word;
        std::set<std::string> first;  // the first equivalent is one of these
    };
    // Where two renderings are both common, either may come first.
    const Case cases[] = {
        {"apple", {"苹果"}},   {"memory", {"内存", "记忆"}}, {"cancel", {"取消"}},
        {"water", {"水"}},     {"computer", {"计算机", "电脑"}}, {"student", {"学生"}},
        {"music", {"音乐"}}, {"weather", {"天气"}},
    };
    for (const Case& c : cases) {
        const DictionaryMatch match = look_up(built_dictionary(), c.word);
        ASSERT_TRUE(match.found()) << c.word;
        // front() relies on a found match carrying at least one equivalent.
        EXPECT_TRUE(c.first.count(match.equivalents.front())) << c.word << " -> " << match.equivalents.front();
    }
}

TEST_F(BuiltDictionary, ProperNamesComeAfterTheCommonNoun) {
    // 苹果 is also the name of a company; the fruit is what a reader means.
    const DictionaryMatch apple = look_up(built_dictionary(), "apple");
    ASSERT_TRUE(apple.found());
    EXPECT_EQ(apple.equivalents.front(), "苹果");
}

TEST_F(BuiltDictionary, FormsFindTheirHeadwords) {
    struct Case {
        const char* form;
        const char* headword;
    };
    // Irregular verbs and plurals, and regular forms that double a consonant or change y to ies.
    const Case cases[] = {{"went", "go"}, {"mice", "mouse"}, {"running", "run"}, {"applications", "application"},
                          {"children", "child"}, {"bought", "buy"}, {"stopped", "stop"}, {"cities", "city"}};
    for (const Case& c : cases) {
        const DictionaryMatch match = look_up(built_dictionary(), c.form);
        EXPECT_EQ(match.headword, c.headword) << c.form;
    }
}

TEST_F(BuiltDictionary, PhrasesMatchBeforeTheirWords) {
    std::vector<std::string> headwords;
    // match_text matches over a whole sentence; both phrase headwords must be among its matches.
    for (const DictionaryMatch& match : match_text(built_dictionary(), "the plane will take off as well as land")) {
        headwords.push_back(match.headword);
    }
    EXPECT_NE(std::find(headwords.begin(), headwords.end(), "take off"), headwords.end());
    EXPECT_NE(std::find(headwords.begin(), headwords.end(), "as well as"), headwords.end());
}

// The shares of the check list whose first equivalent is accepted, and
// whose first three hold an accepted one. The floors sit just under what
// the dictionary reaches now, so a worse ranking fails here.
TEST_F(BuiltDictionary, CheckListShares) {
    const std::vector<CheckItem> items = check_list();
    // Fewer than 200 items, as when the check file could not be read, fails here before any share
    // is counted.
    ASSERT_GE(items.size(), 200u);
    int first_accepted = 0;
    int three_accepted = 0;
    for (const CheckItem& item : items) {
        const DictionaryMatch match = look_up(built_dictionary(), item.words);
        const std::vector<std::string>& equivalents = match.equivalents;
        // An item with no equivalents counts as a miss on both shares.
        if (!equivalents.empty() && item.accepted.count(equivalents.front())) ++first_accepted;
        bool in_three = false;
        // Only the first three equivalents are looked at, or all of them if there are fewer.
        for (std::size_t i = 0; i < equivalents.size() && i < 3; ++i) in_three = in_three || item.accepted.count(equivalents[i]);
        if (in_three) ++three_accepted;
        // Misses are printed to show which words fell out of the first three.
        if (!in_three) std::cout << "  not in the first three: " << item.words << "\n";
    }
    // Percent of all items: 160 accepted of 200 gives 80.0.
    const double first_share = 100.0 * first_accepted / items.size();
    const double three_share = 100.0 * three_accepted / items.size();
    std::cout << "check list: " << items.size() << " items, first equivalent accepted " << first_share
              << " %, one of the first three " << three_share << " %\n";
    // The shares are also recorded as test properties in gtest's output.
    RecordProperty("first_share", std::to_string(first_share));
    RecordProperty("three_share", std::to_string(three_share));
    EXPECT_GE(first_share, 79.0);
    EXPECT_GE(three_share, 94.0);
}

}  // namespace
}  // namespace vorbel
