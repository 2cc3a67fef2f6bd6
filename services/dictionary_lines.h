// The result panel's lines from the offline dictionary, each marked as
// coming from it ("[离线词典] "), in code page 936 without line ends.
#pragma once

#include <vector>

#include "dict/dictionary.h"
#include "text/text_types.h"

namespace vorbel {

// Equivalents shown for a word of a short text, and under a failed
// translation for each of a longer text's words.
inline constexpr std::size_t equivalents_per_word = 4;
inline constexpr std::size_t equivalents_per_content_word = 3;

// Whether `text` (code page 936) is one English word or a phrase of at
// most longest_phrase_words words, which the panel looks up at once.
bool is_short_text(const Text& text);

// One line for each word or phrase the dictionary knows of a short text:
// the words, "→" and the headword when they differ ("went → go"), then up
// to equivalents_per_word equivalents; a word it does not know gets a line
// saying so. A dictionary that is missing or damaged gives one line that
// names its file (`path`).
std::vector<Text> short_text_lines(const Dictionary& dictionary, const Text& text, const Text& path);

// For a longer text whose translation failed: a heading, then a line for
// each of its content words the dictionary knows, in reading order, with
// up to equivalents_per_content_word equivalents. Nothing when it knows
// none; a missing or damaged dictionary gives the line that names it.
std::vector<Text> content_word_lines(const Dictionary& dictionary, const Text& text, const Text& path);

}  // namespace vorbel
