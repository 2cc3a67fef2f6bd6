/*
 * Turns dictionary matches into result-panel lines. Both public builders first check the
 * dictionary and, when it cannot be used, return one line that names its file. match_line formats
 * each match with at most a given number of equivalents, converting them from UTF-8.
 * content_word_lines puts a marked heading first and indents each match line without repeating the
 * mark.
 */
#include "services/dictionary_lines.h"

#include <algorithm>
#include <string>

#include "dict/texts.h"
#include "dict/word_lookup.h"
#include "text/codepage.h"

namespace vorbel {

namespace {

Text unusable_line(const Dictionary& dictionary, const Text& path) {
    // Any status other than damaged is reported as missing.
    const char* why = dictionary.status() == DictStatus::damaged ? dictionary_damaged_message : dictionary_missing_message;
    return Text(dictionary_mark) + why + path;
}

// The words as they were read, with single blanks, lower case: what the
// headword is compared with.
std::string plain_words(const std::string& words) {
    std::string plain;
    for (const std::string& word : english_words(words)) {
        // Single blanks and lower case, so "Went  Home" becomes "went home" before it is compared
        // with the headword.
        if (!plain.empty()) plain += ' ';
        plain += lower_case(word);
    }
    return plain;
}

Text match_line(const DictionaryMatch& match, std::size_t most_equivalents) {
    // The words of a recognised text are ASCII, so they are already code
    // page 936; the equivalents are UTF-8.
    Text line = dictionary_mark;
    // An unknown word gets the mark, the not-found text and its words, and no equivalents.
    if (!match.found()) return line + not_in_dictionary + match.words;
    line += match.words;
    if (plain_words(match.words) != match.headword) line += headword_arrow + match.headword;
    line += equivalents_colon;
    // Capped by what the match has: a match with 2 equivalents under a limit of 4 shows 2.
    const std::size_t count = std::min(most_equivalents, match.equivalents.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) line += equivalents_separator;
        line += utf8_to_cp936(match.equivalents[i]);
    }
    return line;
}

}  // namespace

bool is_short_text(const Text& text) {
    const std::size_t count = english_words(text).size();
    // No words at all is not a short text.
    return count >= 1 && count <= longest_phrase_words;
}

std::vector<Text> short_text_lines(const Dictionary& dictionary, const Text& text, const Text& path) {
    if (!dictionary.usable()) return {unusable_line(dictionary, path)};
    std::vector<Text> lines;
    for (const DictionaryMatch& match : match_text(dictionary, text)) lines.push_back(match_line(match, equivalents_per_word));
    return lines;
}

std::vector<Text> content_word_lines(const Dictionary& dictionary, const Text& text, const Text& path) {
    if (!dictionary.usable()) return {unusable_line(dictionary, path)};
    const std::vector<DictionaryMatch> matches = content_word_matches(dictionary, text);
    // With no content-word matches there is no heading either.
    if (matches.empty()) return {};
    std::vector<Text> lines{Text(dictionary_mark) + word_equivalents_heading};
    for (const DictionaryMatch& match : matches) {
        Text line = match_line(match, equivalents_per_content_word);
        // Under the heading the mark is said once.
        lines.push_back("  " + line.substr(std::string_view(dictionary_mark).size()));
    }
    return lines;
}

}  // namespace vorbel
