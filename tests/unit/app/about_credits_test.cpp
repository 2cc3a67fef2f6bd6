#include <gtest/gtest.h>

#include <string>

#include "app/about_window.h"
#include "app/texts.h"

namespace vorbel {
namespace {

// The offline dictionary's sources ask to be credited wherever it ships:
// CC-CEDICT with its licence and its maker, jieba and WordNet.
TEST(AboutWindow, CreditsTheDictionarySourcesAfterTheParagraph) {
    const Text text = about_text();
    const Text paragraph = about_paragraph;
    ASSERT_EQ(text.substr(0, paragraph.size()), paragraph);
    const Text credit = text.substr(paragraph.size());
    for (const char* name : {"CC-CEDICT", "MDBG", "CC BY-SA 4.0", "jieba", "MIT", "WordNet 3.0", "NOTICES-dictionary.txt"}) {
        EXPECT_NE(credit.find(name), Text::npos) << name;
    }
}

}  // namespace
}  // namespace vorbel
