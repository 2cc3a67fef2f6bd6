// vorbel-recognize IMAGE.bmp [--translate] [--dictionary]: reads the text of a BMP file
// offline and prints it (app/recognize_command.h).
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/platform_app.h"
#include "app/posix/main/program_files.h"
#include "app/recognize_command.h"
#include "dict/dict_file.h"
#include "dict/dictionary.h"
#include "net/endpoints.h"
#include "net/net_timeouts.h"
#include "net/platform_net.h"
#include "services/tesseract/tesseract_reader.h"
#include "text/codepage.h"

namespace {

// The model beside the program, as vorbel.exe has it, or else the one the
// system's package installed.
std::filesystem::path model_file() {
    std::error_code error;
    // Looks for the running program's own path through the /proc/self/exe link; if that fails,
    // `error` is set and the search falls back to VORBEL_MODEL_FILE.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const std::filesystem::path beside = program.parent_path() / vorbel::model_file_name;
        // The error_code overload does not throw, so an error while checking counts the same as a
        // missing file and falls through to VORBEL_MODEL_FILE.
        if (std::filesystem::exists(beside, error)) return beside;
    }
    return VORBEL_MODEL_FILE;
}

}  // namespace

int main(int argc, char** argv) {
    // Skips argv[0]: the command parser expects only the arguments after the program's name.
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // Started by the reader below to try a model file away from this process.
    if (vorbel::is_model_check_call(arguments)) vorbel::run_model_check_process(arguments);
    const std::filesystem::path model = model_file();
    vorbel::TesseractReader reader(model, vorbel::make_child_model_check());
    const std::unique_ptr<vorbel::HttpTransport> transport =
        vorbel::make_platform_transport(vorbel::NetTimeouts::from_environment());
    const std::unique_ptr<vorbel::ProfileStore> profile = vorbel::make_platform_profile_store();
    const std::unique_ptr<vorbel::Clock> clock = vorbel::make_platform_clock();
    const std::unique_ptr<vorbel::SecretProtector> protector = vorbel::make_platform_protector();
    // Adds the user's own accounts from the settings file to the endpoints, using the profile
    // store, the clock and the protector to read them.
    const vorbel::Endpoints endpoints =
        vorbel::command_endpoints(vorbel::Endpoints::from_environment(), *profile, *clock, *protector);

    const std::filesystem::path dictionary_file = vorbel::beside_program_or(vorbel::dict_file_name, VORBEL_DICT_FILE);
    const vorbel::Dictionary dictionary = vorbel::Dictionary::open(dictionary_file);

    // Tool style takes the image without --recognize. The model and dictionary paths go in as code
    // page 936, the form run_command_line uses for them. `transport` and `endpoints` stay alive
    // until main returns, which the translator requires.
    const vorbel::CommandResult result =
        vorbel::run_command_line(arguments, vorbel::CommandStyle::tool, reader, vorbel::utf8_to_cp936(model.string()),
                                 vorbel::service_translator(*transport, endpoints), &dictionary,
                                 vorbel::utf8_to_cp936(dictionary_file.string()));
    // Standard output is written before standard error, and the command's exit code becomes the
    // process's.
    std::cout << result.out << std::flush;
    std::cerr << result.err << std::flush;
    return result.exit_code;
}
