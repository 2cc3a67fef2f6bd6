/*
 * Runs the dictionary look-up command. run_lookup_command drops the leading option in program
 * style and refuses any argument starting with "--" or an empty word list with a usage text.
 * Otherwise it looks each word up and writes one tab-separated line per word to out. Messages are
 * converted from code page 936 to UTF-8 before they go into the CommandResult.
 */
#include "app/lookup_command.h"

#include "app/texts.h"
#include "dict/texts.h"
#include "dict/word_lookup.h"
#include "text/codepage.h"

namespace vorbel {

namespace {

// The reason comes first and the usage text for the calling style follows, so an empty reason
// leaves only the usage.
CommandResult refused(CommandStyle style, const std::string& why) {
    CommandResult result;
    result.exit_code = lookup_usage;
    result.err = why + cp936_to_utf8(style == CommandStyle::program ? lookup_program_usage : lookup_tool_usage) + "\n";
    return result;
}

// For a match with no equivalents, the line is the word followed by a tab and nothing else.
std::string equivalents_line(const std::string& word, const DictionaryMatch& match) {
    const std::string separator = cp936_to_utf8(equivalents_separator);
    std::string line = word + "\t";
    for (std::size_t i = 0; i < match.equivalents.size(); ++i) {
        if (i > 0) line += separator;
        line += match.equivalents[i];
    }
    return line + "\n";
}

}  // namespace

bool is_lookup_command(const std::vector<std::string>& arguments) {
    return !arguments.empty() && arguments.front() == lookup_option;
}

std::string unusable_dictionary_message(const Dictionary& dictionary, const Text& dictionary_path) {
    const char* why = dictionary.status() == DictStatus::damaged ? dictionary_damaged_message : dictionary_missing_message;
    return cp936_to_utf8(Text(why) + dictionary_path) + "\n";
}

CommandResult run_lookup_command(const std::vector<std::string>& arguments, CommandStyle style,
                                 const Dictionary& dictionary, const Text& dictionary_path) {
    // The arguments are copied so that program style can erase its option without touching the
    // caller's list.
    std::vector<std::string> words(arguments.begin(), arguments.end());
    if (style == CommandStyle::program) {
        if (!is_lookup_command(words)) return refused(style, "");
        words.erase(words.begin());
    }
    for (const std::string& word : words) {
        // A word never starts with "--"; a single "-" may (a hyphen typed alone).
        if (word.starts_with("--")) return refused(style, cp936_to_utf8(unknown_argument) + word + "\n");
    }
    if (words.empty()) return refused(style, cp936_to_utf8(no_word_given) + "\n");

    CommandResult result;
    // This is checked only after the arguments, so a usage error is still reported when the
    // dictionary file is missing or damaged.
    if (!dictionary.usable()) {
        result.exit_code = lookup_no_dictionary;
        result.err = unusable_dictionary_message(dictionary, dictionary_path);
        return result;
    }
    // Every word gets a line, found or not; the none-found code and message are set only when no
    // word matched.
    bool any_found = false;
    for (const std::string& word : words) {
        const DictionaryMatch match = look_up(dictionary, word);
        any_found = any_found || match.found();
        result.out += equivalents_line(word, match);
    }
    if (!any_found) {
        result.exit_code = lookup_none_found;
        result.err = cp936_to_utf8(no_word_found) + "\n";
    }
    return result;
}

}  // namespace vorbel
