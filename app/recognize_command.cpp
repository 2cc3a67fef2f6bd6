/*
 * Turns a command line into one offline recognition run and produces what to print, without
 * writing anything itself. parse_recognize_arguments builds a RecognizeCommand.
 * run_recognize_command reads the image bytes, reads their text with the given reader, then adds
 * dictionary lines and a translation when asked. Later failures change the exit code while still
 * keeping the text that was already printed. run_command_line joins the two steps and escapes
 * every control character in the output, because service and image text go straight to a terminal.
 */
#include "app/recognize_command.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

#include "app/lookup_command.h"
#include "app/settings.h"
#include "app/texts.h"
#include "app/user_settings.h"
#include "services/dictionary_lines.h"
#include "services/failure_text.h"
#include "services/offline_engine.h"
#include "services/random_source.h"
#include "services/service_context.h"
#include "services/texts.h"
#include "services/translation.h"
#include "text/codepage.h"
#include "text/line_join.h"

namespace vorbel {

namespace {

constexpr std::string_view recognize_option = "--recognize";
constexpr std::string_view translate_option = "--translate";
constexpr std::string_view dictionary_option = "--dictionary";

// An empty `why` gives the usage text alone.
ParsedArguments refused(CommandStyle style, const std::string& why) {
    ParsedArguments parsed;
    parsed.error = why + cp936_to_utf8(style == CommandStyle::program ? program_usage : tool_usage) + "\n";
    return parsed;
}

// Converts a code page 936 text to UTF-8 and ends it with a line feed.
std::string line_of(const Text& cp936) { return cp936_to_utf8(cp936) + "\n"; }

CommandResult failed(int exit_code, std::string err) {
    CommandResult result;
    result.exit_code = exit_code;
    result.err = std::move(err);
    return result;
}

// The whole file; nothing when it is not a file that can be read, or when
// it is larger than any image the command takes.
std::optional<std::string> read_image_file(const std::string& utf8_path) {
    // Built from a u8string so the bytes are taken as UTF-8, not in the locale's narrow encoding.
    const std::filesystem::path path(std::u8string(utf8_path.begin(), utf8_path.end()));
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    // The size is checked before any reading, so a file over largest_image_file (256 MiB) is
    // refused without being read.
    if (error || size > largest_image_file) return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Only bad() counts as failure here; reading to the end of the file is the expected way this
    // loop stops.
    if (file.bad()) return std::nullopt;
    return bytes;
}

// The reader's complaint, as the result panel would show it.
Text read_failure(ReadStatus status, const Text& model_path) {
    // The caller passes only statuses other than ok. Only the two model failures name the model
    // path; every other status gets the general offline message.
    switch (status) {
        case ReadStatus::model_missing:
            return model_missing_message + model_path;
        case ReadStatus::model_damaged:
            return model_damaged_message + model_path;
        case ReadStatus::ok:
        case ReadStatus::failed:
        case ReadStatus::cancelled:
            break;
    }
    return offline_failed_message;
}

// `utf8` as it may reach a terminal: the services' texts and the file's
// text could hold escape sequences or carriage returns that the terminal
// would act on, so every control character but tab and line feed is
// written out, as \xHH (C0 and DEL) or \u00HH (C1, two bytes in UTF-8).
std::string terminal_safe(std::string_view utf8) {
    constexpr char hex[] = "0123456789ABCDEF";
    std::string safe;
    safe.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size(); ++at) {
        const auto byte = static_cast<unsigned char>(utf8[at]);
        // At the last byte `next` is 0, so a lone 0xC2 at the end is copied unchanged.
        const auto next = at + 1 < utf8.size() ? static_cast<unsigned char>(utf8[at + 1]) : 0u;
        // For example, ESC (0x1B) becomes "\x1B" and DEL becomes "\x7F".
        if ((byte < 0x20 && byte != '\t' && byte != '\n') || byte == 0x7F) {
            safe += "\\x";
            safe += hex[byte >> 4];
            safe += hex[byte & 0x0F];
        } else if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
            safe += "\\u00";
            safe += hex[next >> 4];
            safe += hex[next & 0x0F];
            ++at;
        } else {
            safe += utf8[at];
        }
    }
    return safe;
}

}  // namespace

ParsedArguments parse_recognize_arguments(const std::vector<std::string>& arguments, CommandStyle style) {
    ParsedArguments parsed;
    // The tool style needs no --recognize; the program style must see it somewhere in the
    // arguments.
    bool recognize = style == CommandStyle::tool;
    bool have_image = false;
    for (const std::string& argument : arguments) {
        if (argument == translate_option) {
            parsed.command.translate = true;
        } else if (argument == dictionary_option) {
            parsed.command.dictionary = true;
        } else if (style == CommandStyle::program && argument == recognize_option) {
            recognize = true;
        } else if (argument.starts_with("--") || have_image) {
            return refused(style, cp936_to_utf8(unknown_argument) + argument + "\n");
        } else {
            parsed.command.image = argument;
            have_image = true;
        }
    }
    // A program-style command line without --recognize gets just the usage text.
    if (!recognize) return refused(style, "");
    if (!have_image) return refused(style, line_of(no_image_given));
    parsed.ok = true;
    return parsed;
}

bool is_command_line(const std::vector<std::string>& arguments) { return !arguments.empty(); }

Endpoints command_endpoints(Endpoints base, ProfileStore& store, Clock& clock, SecretProtector& protector) {
    // Settings is built only to find the settings file's path; the user settings are loaded from
    // it and nothing is written.
    const Settings settings(store, clock);
    const UserSettingsStore user(store, protector, settings.settings_path());
    return with_user_accounts(std::move(base), user.load().accounts);
}

Translator service_translator(HttpTransport& transport, const Endpoints& endpoints) {
    // Captures references only, so `transport` and `endpoints` must outlive the returned function.
    // Each call builds a new context.
    return [&transport, &endpoints](const Text& text) {
        const ServiceContext context{transport, endpoints, random_between, nullptr, nullptr, nullptr, {}, nullptr, {}};
        return translate_text(context, text);
    };
}

CommandResult run_recognize_command(const RecognizeCommand& command, TextReader& reader, const Text& model_path,
                                    const Translator& translate, const Dictionary* dictionary,
                                    const Text& dictionary_path) {
    const std::optional<std::string> bytes = read_image_file(command.image);
    if (!bytes) return failed(exit_bad_image, cp936_to_utf8(image_unreadable) + command.image + "\n");
    // No result means the bytes are not a BMP this reader takes, which is reported as a bad image.
    // A result with a status other than ok is a recognition failure.
    const std::optional<ReadResult> read = read_bmp_text(reader, *bytes);
    if (!read) return failed(exit_bad_image, cp936_to_utf8(image_not_bmp) + command.image + "\n");
    if (read->status != ReadStatus::ok) {
        return failed(exit_recognition_failed, line_of(read_failure(read->status, model_path)));
    }

    CommandResult result;
    // No text still ends with exit_done. Only a notice goes to standard error, and the dictionary
    // and translation steps are skipped.
    if (read->lines.empty()) {
        result.err = line_of(nothing_recognised_line());
        return result;
    }
    std::vector<Text> lines;
    // The reader's lines are printed as UTF-8 and converted to code page 936 for the dictionary
    // and the translator.
    for (const std::string& line : read->lines) {
        result.out += line + "\n";
        lines.push_back(utf8_to_cp936(line));
    }
    // The same text the result panel shows: the lines run together.
    const Text text = join_lines(lines);
    // An unusable or absent dictionary sets exit_bad_image but does not stop the translation. An
    // absent one is reported through an empty Dictionary.
    if (command.dictionary) {
        if (!dictionary || !dictionary->usable()) {
            result.exit_code = exit_bad_image;
            result.err = unusable_dictionary_message(dictionary ? *dictionary : Dictionary(), dictionary_path);
        } else {
            // A word or short phrase gets the lines the result panel shows for it; longer text
            // gets the lines of its content words.
            const std::vector<Text> dictionary_lines = is_short_text(text)
                                                           ? short_text_lines(*dictionary, text, dictionary_path)
                                                           : content_word_lines(*dictionary, text, dictionary_path);
            for (const Text& line : dictionary_lines) result.out += line_of(line);
        }
    }
    if (!command.translate) return result;

    const TranslationAnswer translation = translate(text);
    if (translation.failure) {
        // This replaces any exit_bad_image left by the dictionary, while `+=` keeps both messages
        // on standard error.
        result.exit_code = exit_translation_failed;
        result.err += line_of(failure_line(ServiceStage::translation, translation.failure));
    } else if (!translation.translation.empty()) {
        result.out += line_of(translation.translation);
    }
    return result;
}

CommandResult run_command_line(const std::vector<std::string>& arguments, CommandStyle style, TextReader& reader,
                               const Text& model_path, const Translator& translate, const Dictionary* dictionary,
                               const Text& dictionary_path) {
    const ParsedArguments parsed = parse_recognize_arguments(arguments, style);
    // Arguments that do not parse give exit_usage with the parser's message.
    CommandResult result = parsed.ok ? run_recognize_command(parsed.command, reader, model_path, translate, dictionary,
                                                             dictionary_path)
                                     : failed(exit_usage, parsed.error);
    // Escaping applies to everything, including the usage text.
    result.out = terminal_safe(result.out);
    result.err = terminal_safe(result.err);
    return result;
}

}  // namespace vorbel
