// Looking words and short phrases of a text up in the offline dictionary:
// a word finds its headword through its forms, and a phrase the dictionary
// knows ("take off", "as well as") is matched before the words in it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dict/dictionary.h"

namespace vorbel {

// The longest phrase matched as one.
inline constexpr std::size_t longest_phrase_words = 3;

struct DictionaryMatch {
    std::string words;                     // as they stand in the text
    std::string headword;                  // the dictionary's key, lower case; empty when not found
    std::vector<std::string> equivalents;  // UTF-8, best first; empty when not found
    bool found() const { return !equivalents.empty(); }
};

// The English words of a text in reading order: runs of ASCII letters,
// with an apostrophe or a hyphen between letters kept inside a word and a
// trailing possessive "'s" dropped. Anything else separates words.
std::vector<std::string> english_words(std::string_view text);

// ASCII letters to lower case; every other byte as it is.
std::string lower_case(std::string_view text);

// A word or a phrase (its words separated by blanks, any case), looked up
// as given, then through the headwords of its first word ("took off" ->
// "take off"), then of its last ("credit cards" -> "credit card").
DictionaryMatch look_up(const Dictionary& dictionary, std::string_view words);

// Every word of a text in reading order, phrases of up to
// longest_phrase_words words taken whole where the dictionary knows them,
// the longest first. A phrase of function words alone is not taken.
// Words the dictionary does not know are given unfound.
std::vector<DictionaryMatch> match_text(const Dictionary& dictionary, std::string_view text);

// The matches of a text that carry its meaning, in reading order: found,
// not a function word ("the", "of", "is" ...), each headword once.
std::vector<DictionaryMatch> content_word_matches(const Dictionary& dictionary, std::string_view text);

// Whether `word` (lower case) is a function word, which carries no meaning
// of its own worth looking up.
bool is_function_word(std::string_view word);

}  // namespace vorbel
