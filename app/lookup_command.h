// Looking words up in the offline dictionary from the command line:
//   vorbel.exe --lookup WORD...
//   vorbel-lookup WORD...
// prints, for each word (or phrase, given as one argument) in the order
// given, one line: the word as given, a tab, and its Chinese equivalents
// best first separated by "；" (nothing after the tab when none is known).
// Everything printed is UTF-8.
#pragma once

#include <string>
#include <vector>

#include "app/recognize_command.h"
#include "dict/dictionary.h"
#include "text/text_types.h"

namespace vorbel {

// The exit codes of the look-up, beside those of the recognition.
enum LookupExit : int {
    lookup_found = 0,          // at least one word was found
    lookup_none_found = 1,     // no word given was found
    lookup_usage = exit_usage,  // no word given, or an unknown option
    // The dictionary file is missing or damaged (named on standard error):
    // the code of a file the command cannot read.
    lookup_no_dictionary = exit_bad_image,
};

inline constexpr char lookup_option[] = "--lookup";

// Whether vorbel.exe's arguments ask for a look-up (they start with --lookup).
bool is_lookup_command(const std::vector<std::string>& arguments);

// Runs the look-up over the arguments after the program's name (after
// --lookup in program style). `dictionary_path` (code page 936) names the
// file when it is missing or damaged.
CommandResult run_lookup_command(const std::vector<std::string>& arguments, CommandStyle style,
                                 const Dictionary& dictionary, const Text& dictionary_path);

// The message naming a dictionary file that cannot be used, UTF-8 with
// its line end.
std::string unusable_dictionary_message(const Dictionary& dictionary, const Text& dictionary_path);

}  // namespace vorbel
