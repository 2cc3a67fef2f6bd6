// Offline recognition from the command line, without any window:
//   vorbel.exe --recognize IMAGE.bmp [--translate] [--dictionary]
//   vorbel-recognize IMAGE.bmp [--translate] [--dictionary]
// reads the text of a 24- or 32-bit BMP file with the offline reader and
// prints it, one line per line of text; with --dictionary the offline
// dictionary's lines for it after that (those the result panel would show
// for a word or short phrase, else those of its content words), and with
// --translate its Chinese translation last. Everything printed is UTF-8: the text on standard
// output, what went wrong on standard error.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/clock.h"
#include "app/profile_store.h"
#include "app/secret_protector.h"
#include "dict/dictionary.h"
#include "net/endpoints.h"
#include "net/transport.h"
#include "services/service_answers.h"
#include "services/text_reader.h"
#include "text/text_types.h"

namespace vorbel {

// The exit codes of the command.
enum CommandExit : int {
    exit_done = 0,                // the text was read (there may be none) and translated if asked
    exit_recognition_failed = 1,  // no model, a damaged model, or the reader gave up
    exit_usage = 2,               // the arguments do not make a command
    exit_bad_image = 3,           // the file cannot be read or is no 24- or 32-bit BMP
    exit_translation_failed = 4,  // the text was printed, its translation failed
};

// Which program's arguments: vorbel.exe takes the image after --recognize,
// vorbel-recognize takes it alone.
enum class CommandStyle { program, tool };

struct RecognizeCommand {
    std::string image;  // the path as given, UTF-8
    bool translate = false;
    bool dictionary = false;
};

struct ParsedArguments {
    bool ok = false;
    RecognizeCommand command;
    std::string error;  // UTF-8, with the usage line, when not ok
};

// The arguments after the program's name. --recognize (program style) and
// --translate may come in any order; exactly one image, and nothing else.
ParsedArguments parse_recognize_arguments(const std::vector<std::string>& arguments, CommandStyle style);

// Whether vorbel.exe was started as a command rather than as the windowed
// program: any argument at all makes it one (a wrong one is then told).
bool is_command_line(const std::vector<std::string>& arguments);

// Gives the translation of a code page 936 text, or why there is none.
using Translator = std::function<TranslationAnswer(const Text& text)>;

// `base` with the user's own accounts from the config.ini beside the
// program, as the windowed program translates with them. Reads only.
Endpoints command_endpoints(Endpoints base, ProfileStore& store, Clock& clock, SecretProtector& protector);

// The translation service over `transport` at `endpoints`, which must
// outlive the translator.
Translator service_translator(HttpTransport& transport, const Endpoints& endpoints);

struct CommandResult {
    int exit_code = exit_done;
    std::string out;  // standard output, UTF-8
    std::string err;  // standard error, UTF-8
};

// The files the command reads are at most this large.
inline constexpr std::uintmax_t largest_image_file = 256u << 20;

// Runs the command: reads the image file, reads its text with `reader`
// (whose model is `model_path`, code page 936, named when it is missing or
// damaged), adds the lines of `dictionary` when asked (a missing or damaged
// one, or none, is named by `dictionary_path` on standard error, with
// exit_bad_image, after the text) and translates it with `translate` when
// asked.
CommandResult run_recognize_command(const RecognizeCommand& command, TextReader& reader, const Text& model_path,
                                    const Translator& translate, const Dictionary* dictionary = nullptr,
                                    const Text& dictionary_path = {});

// parse_recognize_arguments, then run_recognize_command.
CommandResult run_command_line(const std::vector<std::string>& arguments, CommandStyle style, TextReader& reader,
                               const Text& model_path, const Translator& translate,
                               const Dictionary* dictionary = nullptr, const Text& dictionary_path = {});

}  // namespace vorbel
