// vorbel-lookup WORD...: looks words up in the offline dictionary and prints
// their Chinese equivalents (app/lookup_command.h).
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/lookup_command.h"
#include "app/posix/main/program_files.h"
#include "dict/dict_file.h"
#include "dict/dictionary.h"
#include "text/codepage.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // A dictionary beside the executable is used first; otherwise the path compiled in as
    // VORBEL_DICT_FILE is used.
    const std::filesystem::path file = vorbel::beside_program_or(vorbel::dict_file_name, VORBEL_DICT_FILE);
    const vorbel::Dictionary dictionary = vorbel::Dictionary::open(file);
    // The path is converted to code page 936 because run_lookup_command takes it in that form and
    // converts it back for its messages.
    const vorbel::CommandResult result = vorbel::run_lookup_command(arguments, vorbel::CommandStyle::tool, dictionary,
                                                                    vorbel::utf8_to_cp936(file.string()));
    // Both streams are written even when empty, and the command's exit code becomes the process's.
    std::cout << result.out << std::flush;
    std::cerr << result.err << std::flush;
    return result.exit_code;
}
