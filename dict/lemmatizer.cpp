#include "dict/lemmatizer.h"

#include <algorithm>
#include <array>

namespace vorbel {

namespace {

struct SuffixRule {
    std::string_view ending;
    std::string_view replacement;
};

// Tried in this order; the dictionary compiler keeps the same list to know
// which forms the reader finds by rule.
constexpr std::array<SuffixRule, 14> suffix_rules{{
    {"ies", "y"}, {"es", ""}, {"s", ""}, {"ied", "y"}, {"ed", ""}, {"ed", "e"}, {"ing", ""},
    {"ing", "e"}, {"ier", "y"}, {"iest", "y"}, {"er", ""}, {"er", "e"}, {"est", ""}, {"est", "e"},
}};

constexpr std::size_t shortest_stem = 2;

bool is_vowel(char letter) { return std::string_view("aeiou").find(letter) != std::string_view::npos; }

// "stopp" -> "stop", "runn" -> "run", "cancell" -> "cancel". The stem as
// it is comes first, so "passing" finds "pass" before "pas".
bool ends_in_doubled_consonant(std::string_view stem) {
    if (stem.size() < 3) return false;
    const char last = stem.back();
    return last == stem[stem.size() - 2] && !is_vowel(last);
}

void add_once(std::vector<std::string>& list, std::string candidate) {
    if (candidate.size() < shortest_stem) return;
    if (std::find(list.begin(), list.end(), candidate) == list.end()) list.push_back(std::move(candidate));
}

}  // namespace

std::vector<std::string> headword_candidates(std::string_view word, const Dictionary& dictionary) {
    std::vector<std::string> candidates;
    if (word.empty()) return candidates;
    candidates.emplace_back(word);
    for (const std::string_view headword : dictionary.irregular_headwords(word)) add_once(candidates, std::string(headword));
    for (const SuffixRule& rule : suffix_rules) {
        if (!word.ends_with(rule.ending) || word.size() <= rule.ending.size()) continue;
        if (rule.ending == "s" && word.ends_with("ss")) continue;  // "glass" is no plural
        const std::string_view stem = word.substr(0, word.size() - rule.ending.size());
        add_once(candidates, std::string(stem) + std::string(rule.replacement));
        if (rule.replacement.empty() && ends_in_doubled_consonant(stem)) {
            add_once(candidates, std::string(stem.substr(0, stem.size() - 1)));
        }
    }
    return candidates;
}

}  // namespace vorbel
