// English word forms back to their headwords: WordNet's irregular forms
// (kept in the dictionary file) and the regular suffix rules.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dict/dictionary.h"

namespace vorbel {

// The headwords `word` (lower case) may be a form of, most likely first,
// the word itself first of all: then its irregular headwords ("went" ->
// "go", "mice" -> "mouse"), then what the regular endings leave: -ies,
// -es, -s, -ied, -ed, -ing, -ier, -iest, -er, -est, each also with an "e"
// or a "y" put back where English drops it and with a doubled final
// consonant made single ("running" -> "run") after the stem as it is
// ("passing" -> "pass", then "pas"). Stems shorter than two
// letters are left out; nothing is repeated.
std::vector<std::string> headword_candidates(std::string_view word, const Dictionary& dictionary);

}  // namespace vorbel
