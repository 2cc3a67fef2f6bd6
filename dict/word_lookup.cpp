/*
 * Splits English text into words and looks them up, taking the longest phrase the dictionary knows
 * at each place. english_words takes runs of ASCII letters joined by inner apostrophes or hyphens;
 * known_key turns lowered words into the first dictionary key it reaches, trying the words as they
 * are and then headword candidates of the first or the last word. match_text walks the text
 * greedily, look_up takes a whole selection as a single phrase, and content_word_matches keeps
 * only found matches that are not function words, one per headword.
 */
#include "dict/word_lookup.h"

#include <algorithm>
#include <array>

#include "dict/lemmatizer.h"

namespace vorbel {

namespace {

// Words that only hold a sentence together; sorted for the binary search.
constexpr std::array<std::string_view, 96> function_words{{
    "a",     "about", "after", "all",   "also",  "am",    "an",    "and",   "any",   "are",   "as",    "at",
    "be",    "been",  "being", "but",   "by",    "can",   "could", "did",   "do",    "does",  "each",  "for",
    "from",  "had",   "has",   "have",  "he",    "her",   "here",  "him",   "his",   "how",   "i",     "if",
    "in",    "into",  "is",    "it",    "its",   "just",  "may",   "me",    "might", "more",  "most",  "must",
    "my",    "no",    "nor",   "not",   "of",    "off",   "on",    "or",    "our",   "out",   "over",  "shall",
    "she",   "should", "so",   "some",  "such",  "than",  "that",  "the",   "their", "them",  "then",  "there",
    "these", "they",  "this",  "those", "to",    "too",   "up",    "us",    "very",  "was",   "we",    "were",
    "what",  "when",  "where", "which", "while", "who",   "will",  "with",  "would", "yet",   "you",   "your",
}};

// ASCII letters only: digits, punctuation and every byte of a UTF-8 character end a word.
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Joins `count` words from `first` with single spaces, the form the stored keys take.
std::string joined(const std::vector<std::string>& words, std::size_t first, std::size_t count) {
    std::string text;
    for (std::size_t i = first; i < first + count; ++i) {
        if (!text.empty()) text += ' ';
        text += words[i];
    }
    return text;
}

DictionaryMatch found_as(const Dictionary& dictionary, std::string words, const std::string& key) {
    // Words as given, headword and equivalents left empty until the key yields equivalents.
    DictionaryMatch match{std::move(words), {}, {}};
    const std::vector<std::string_view> equivalents = dictionary.equivalents(key);
    if (equivalents.empty()) return match;
    match.headword = key;
    match.equivalents.assign(equivalents.begin(), equivalents.end());
    return match;
}

// The first key among `keys` the dictionary has.
std::optional<std::string> first_known(const Dictionary& dictionary, const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
        if (dictionary.contains(key)) return key;
    }
    return std::nullopt;
}

// For one word its candidates are tried in order; for a phrase, the phrase itself, then variants
// of its first word, then of its last, one word varied at a time. For "looked after" the keys run
// "looked after", "look after", "looke after", then "looked after", "looked aft", "looked afte".
std::optional<std::string> known_key(const Dictionary& dictionary, const std::vector<std::string>& words) {
    if (words.empty()) return std::nullopt;
    const std::string whole = joined(words, 0, words.size());
    if (words.size() == 1) return first_known(dictionary, headword_candidates(whole, dictionary));
    if (dictionary.contains(whole)) return whole;
    const std::string rest = joined(words, 1, words.size() - 1);
    std::vector<std::string> keys;
    for (const std::string& first : headword_candidates(words.front(), dictionary)) keys.push_back(first + " " + rest);
    const std::string front = joined(words, 0, words.size() - 1);
    for (const std::string& last : headword_candidates(words.back(), dictionary)) keys.push_back(front + " " + last);
    return first_known(dictionary, keys);
}

}  // namespace

std::string lower_case(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lowered;
}

// A trailing 's or 'S is cut from words longer than two characters, so "John's" gives "John".
std::vector<std::string> english_words(std::string_view text) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        if (!is_letter(text[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size()) {
            if (is_letter(text[end])) {
                ++end;
            } else if ((text[end] == '\'' || text[end] == '-') && end + 1 < text.size() && is_letter(text[end + 1])) {
                end += 2;
            } else {
                break;
            }
        }
        std::string word(text.substr(i, end - i));
        if (word.size() > 2 && (word.ends_with("'s") || word.ends_with("'S"))) word.resize(word.size() - 2);
        words.push_back(std::move(word));
        i = end;
    }
    return words;
}

bool is_function_word(std::string_view word) {
    // binary_search needs function_words kept in sorted order.
    return std::binary_search(function_words.begin(), function_words.end(), word);
}

DictionaryMatch look_up(const Dictionary& dictionary, std::string_view words) {
    std::vector<std::string> lowered;
    for (const std::string& word : english_words(words)) lowered.push_back(lower_case(word));
    // The match keeps the selection exactly as given, punctuation included; an empty selection
    // finds nothing and comes back unmatched.
    std::string as_given(words);
    const std::optional<std::string> key = known_key(dictionary, lowered);
    if (!key) return DictionaryMatch{std::move(as_given), {}, {}};
    return found_as(dictionary, std::move(as_given), *key);
}

std::vector<DictionaryMatch> match_text(const Dictionary& dictionary, std::string_view text) {
    const std::vector<std::string> words = english_words(text);
    std::vector<std::string> lowered;
    for (const std::string& word : words) lowered.push_back(lower_case(word));

    std::vector<DictionaryMatch> matches;
    std::size_t at = 0;
    while (at < words.size()) {
        const std::size_t longest = std::min(longest_phrase_words, words.size() - at);
        bool matched = false;
        // Counts fall from the longest allowed phrase to one; the first known phrase wins and the
        // loop stops.
        for (std::size_t count = longest; count >= 1 && !matched; --count) {
            const std::vector<std::string> phrase(lowered.begin() + at, lowered.begin() + at + count);
            // A phrase made only of function words, such as "of the", is skipped so it cannot
            // swallow words; a single function word is still looked up.
            if (count > 1 && std::all_of(phrase.begin(), phrase.end(), is_function_word)) continue;
            const std::optional<std::string> key = known_key(dictionary, phrase);
            if (!key) continue;
            // The match's words are the original-case words joined by single spaces, not the
            // text's own spacing.
            matches.push_back(found_as(dictionary, joined(words, at, count), *key));
            at += count;
            matched = true;
        }
        if (!matched) {
            // A word with no key becomes its own unmatched entry, and the walk moves one word on.
            matches.push_back(DictionaryMatch{words[at], {}, {}});
            ++at;
        }
    }
    return matches;
}

std::vector<DictionaryMatch> content_word_matches(const Dictionary& dictionary, std::string_view text) {
    std::vector<DictionaryMatch> content;
    for (DictionaryMatch& match : match_text(dictionary, text)) {
        // Function words are checked on the whole lowered match, so a found single function word
        // is dropped; later matches reaching an earlier match's headword are dropped too.
        if (!match.found() || is_function_word(lower_case(match.words))) continue;
        const bool seen = std::any_of(content.begin(), content.end(),
                                      [&](const DictionaryMatch& earlier) { return earlier.headword == match.headword; });
        if (!seen) content.push_back(std::move(match));
    }
    return content;
}

}  // namespace vorbel
