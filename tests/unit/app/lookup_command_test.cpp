/*
 * Tests the dictionary lookup command and the dictionary option of the recognize command. Each run
 * returns a CommandResult whose exit code, standard output and standard error are compared whole.
 * Words are printed one per line as the word, a tab and its meaning, and every message expected in
 * err is a cp936 text converted to UTF-8. Program style needs --lookup first, while tool style
 * takes the words directly. Wrong arguments give the usage, and a missing or damaged dictionary is
 * named with its path. The recognize tests feed fixed lines through a FakeTextReader and check the
 * dictionary lines added after the text.
 */
#include "app/lookup_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/recognize_command.h"
#include "app/texts.h"
#include "dict/texts.h"
#include "services/fake/fake_text_reader.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/dict_builder.h"
#include "tests/support/temp_dir.h"
#include "text/codepage.h"

namespace vorbel {
namespace {

using Args = std::vector<std::string>;

// This path only appears in the expected error texts, after the missing or damaged message; the
// dictionaries themselves are built in memory.
const Text dict_path = "C:\\vorbel\\vorbel-dict.dat";

// Serialises test::sample_dictionary() to bytes and loads it through from_bytes, so the loader's
// parsing runs in every test that uses it.
Dictionary sample() { return Dictionary::from_bytes(test::dictionary_bytes(test::sample_dictionary())); }

TEST(LookupCommand, PrintsALinePerWordAndTellsWhetherAnyWasFound) {
    const Dictionary dictionary = sample();
    // This notice goes to err, with a newline, only when no word at all has a meaning.
    const std::string none_found = cp936_to_utf8(no_word_found) + "\n";
    struct Case {
        const char* name;
        CommandStyle style;
        Args arguments;
        int exit_code;
        std::string out;
        std::string err;
    };
    // Words are echoed as given, so "Went" keeps its capital and "took off" stays one argument. An
    // unknown word still gets its line, with nothing after the tab. One known word is enough for
    // lookup_found, and a lone "-" is looked up as a word rather than taken as an option.
    const Case cases[] = {
        {"one word", CommandStyle::program, {"--lookup", "apple"}, lookup_found, "apple\t苹果\n", ""},
        {"forms and a phrase, as given", CommandStyle::program, {"--lookup", "Went", "took off", "mice"}, lookup_found,
         "Went\t去；走\ntook off\t起飞；脱下\nmice\t老鼠；鼠标\n", ""},
        {"one known of two", CommandStyle::tool, {"purple", "zoo"}, lookup_found, "purple\t\nzoo\t动物园\n", ""},
        {"none known", CommandStyle::tool, {"purple", "xyzzy"}, lookup_none_found, "purple\t\nxyzzy\t\n", none_found},
        {"a lone hyphen is a word", CommandStyle::tool, {"-"}, lookup_none_found, "-\t\n", none_found},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case uses the same dictionary and path; only the arguments and the style vary.
        const CommandResult result = run_lookup_command(c.arguments, c.style, dictionary, dict_path);
        EXPECT_EQ(result.exit_code, c.exit_code);
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.err, c.err);
    }
}

TEST(LookupCommand, WrongArgumentsGiveTheUsage) {
    const Dictionary dictionary = sample();
    // Each usage error ends with the usage line of its style. A missing word puts no_word_given
    // first, and an unknown argument follows unknown_argument directly on the same line, which is
    // why unknown has no newline.
    const std::string program_usage_line = cp936_to_utf8(lookup_program_usage) + "\n";
    const std::string tool_usage_line = cp936_to_utf8(lookup_tool_usage) + "\n";
    const std::string no_word = cp936_to_utf8(no_word_given) + "\n";
    const std::string unknown = cp936_to_utf8(unknown_argument);
    struct Case {
        const char* name;
        CommandStyle style;
        Args arguments;
        std::string err;
    };
    // In program style, arguments not starting with --lookup get only the usage line; tool style
    // treats --lookup as an unknown argument.
    const Case cases[] = {
        {"program: no word", CommandStyle::program, {"--lookup"}, no_word + program_usage_line},
        {"program: no --lookup", CommandStyle::program, {"apple"}, program_usage_line},
        {"program: unknown option", CommandStyle::program, {"--lookup", "apple", "--all"}, unknown + "--all\n" + program_usage_line},
        {"tool: nothing", CommandStyle::tool, {}, no_word + tool_usage_line},
        {"tool: takes no --lookup", CommandStyle::tool, {"--lookup", "apple"}, unknown + "--lookup\n" + tool_usage_line},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandResult result = run_lookup_command(c.arguments, c.style, dictionary, dict_path);
        // Every usage error shares the lookup_usage exit code and prints nothing to out.
        EXPECT_EQ(result.exit_code, lookup_usage);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, c.err);
    }
}

TEST(LookupCommand, AMissingOrDamagedDictionaryIsNamed) {
    // A default-built Dictionary is the missing case. The damaged one starts with a header-like
    // line but holds nothing usable.
    const Dictionary missing;
    const Dictionary damaged = Dictionary::from_bytes("VBDICT\r\n and then nothing of use");
    for (const Dictionary* dictionary : {&missing, &damaged}) {
        const CommandResult result = run_lookup_command({"--lookup", "apple"}, CommandStyle::program, *dictionary, dict_path);
        EXPECT_EQ(result.exit_code, lookup_no_dictionary);
        EXPECT_EQ(result.out, "");
        // The pointer comparison picks the expected message; the path is appended to the message
        // text before the whole line is converted to UTF-8.
        const char* why = dictionary == &missing ? dictionary_missing_message : dictionary_damaged_message;
        EXPECT_EQ(result.err, cp936_to_utf8(Text(why) + dict_path) + "\n");
    }
}

// Only the first argument decides; a --lookup later in the list does not count.
TEST(IsLookupCommand, OnlyWhenTheArgumentsStartWithLookup) {
    EXPECT_TRUE(is_lookup_command({"--lookup"}));
    EXPECT_TRUE(is_lookup_command({"--lookup", "apple"}));
    EXPECT_FALSE(is_lookup_command({}));
    EXPECT_FALSE(is_lookup_command({"--recognize", "--lookup"}));
    EXPECT_FALSE(is_lookup_command({"apple"}));
}

// In program style --dictionary may follow the image path, and in tool style it may come before
// --translate and the path. Without the option the flag stays false.
TEST(RecognizeWithDictionary, ParsesTheOptionInEitherStyle) {
    const ParsedArguments program = parse_recognize_arguments({"--recognize", "a.bmp", "--dictionary"}, CommandStyle::program);
    ASSERT_TRUE(program.ok);
    EXPECT_TRUE(program.command.dictionary);
    const ParsedArguments tool = parse_recognize_arguments({"--dictionary", "--translate", "a.bmp"}, CommandStyle::tool);
    ASSERT_TRUE(tool.ok);
    EXPECT_TRUE(tool.command.dictionary);
    EXPECT_TRUE(tool.command.translate);
    EXPECT_FALSE(parse_recognize_arguments({"a.bmp"}, CommandStyle::tool).command.dictionary);
}

class RecognizeWithDictionaryFiles : public ::testing::Test {
protected:
    // Writes a fresh 30 by 12 bitmap into the test folder on each call and returns its path. The
    // recognized lines come from the FakeTextReader, not from the picture.
    std::string image() {
        const std::filesystem::path path = folder_ / "text.bmp";
        EXPECT_TRUE(test::write_file(path, test::build_bmp(30, 12, 24)));
        return path.string();
    }
    test::TempDir folder_;
};

TEST_F(RecognizeWithDictionaryFiles, AddsTheDictionaryLinesAfterTheText) {
    const Dictionary dictionary = sample();
    // Translation is not asked for (the second RecognizeCommand field is false), so the translator
    // only has to return an empty answer.
    const Translator no_translation = [](const Text&) { return TranslationAnswer{}; };
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        bool dictionary;
        std::string out;
    };
    // A single phrase gets one line that shows its base form. A longer text gets a heading line
    // and then one indented line for each listed word, with inflected forms mapped to their base;
    // only children, went and zoo appear here. When the option is off, only the text is printed.
    const Case cases[] = {
        {"a phrase", {"took off"}, true, "took off\n[离线词典] took off → take off：起飞；脱下\n"},
        {"a longer text", {"The children went", "to the zoo."}, true,
         "The children went\nto the zoo.\n[离线词典] 词语释义：\n  children → child：孩子；儿童\n  went → go：去；走\n  zoo：动物园\n"},
        {"not asked", {"took off"}, false, "took off\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeTextReader reader({ReadStatus::ok, c.lines});
        RecognizeCommand command{image(), false, c.dictionary};
        const CommandResult result = run_recognize_command(command, reader, "model", no_translation, &dictionary, dict_path);
        // Adding the dictionary lines leaves the exit code at exit_done.
        EXPECT_EQ(result.exit_code, exit_done);
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.err, "");
    }
}

TEST_F(RecognizeWithDictionaryFiles, AMissingDictionaryIsNamedAfterTheText) {
    const Dictionary missing;
    FakeTextReader reader({ReadStatus::ok, {"apple"}});
    const Translator no_translation = [](const Text&) { return TranslationAnswer{}; };
    // A Dictionary that was never loaded and a null pointer are both reported as a missing
    // dictionary.
    for (const Dictionary* dictionary : {&missing, static_cast<const Dictionary*>(nullptr)}) {
        const CommandResult result =
            run_recognize_command({image(), false, true}, reader, "model", no_translation, dictionary, dict_path);
        // The recognized text still reaches out, while the exit code becomes exit_bad_image and
        // err names the dictionary path.
        EXPECT_EQ(result.exit_code, exit_bad_image);
        EXPECT_EQ(result.out, "apple\n");
        EXPECT_EQ(result.err, cp936_to_utf8(Text(dictionary_missing_message) + dict_path) + "\n");
    }
}

}  // namespace
}  // namespace vorbel
