// Small dictionary files for tests, laid out as dict/dict_file.h says, so
// the reader and what uses it can be tried on a few words of known content.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace vorbel::test {

struct DictContent {
    // key (lower case) -> equivalents, best first (UTF-8)
    std::map<std::string, std::vector<std::string>> entries;
    // irregular form -> headwords
    std::map<std::string, std::vector<std::string>> irregular;
};

// The bytes of a dictionary file holding `content`.
std::string dictionary_bytes(const DictContent& content);

// A few words and phrases of everyday English, with irregular forms.
DictContent sample_dictionary();

}  // namespace vorbel::test
