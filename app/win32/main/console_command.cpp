/*
 * Runs the program's command-line mode on Windows: takes the arguments as UTF-8, opens the
 * dictionary beside the program, and either answers a lookup from the dictionary alone or builds
 * the recognizer, transport, clock and protector for a full command. The result is written only
 * after the command has finished, to standard output and error: inherited redirections get UTF-8
 * bytes, the parent's console gets UTF-16. The lookup path creates no reader, transport or clock.
 */
#include "app/win32/main/console_command.h"

#include <windows.h>
#include <shellapi.h>

#include <filesystem>
#include <memory>

#include "app/lookup_command.h"
#include "app/platform_app.h"
#include "app/recognize_command.h"
#include "dict/dict_file.h"
#include "dict/dictionary.h"
#include "net/endpoints.h"
#include "net/net_timeouts.h"
#include "net/platform_net.h"
#include "services/tesseract/tesseract_reader.h"
#include "text/codepage.h"

namespace vorbel {

namespace {

// Null, INVALID_HANDLE_VALUE and handles of unknown file type are all treated as absent.
bool usable(HANDLE handle) {
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

struct OutputHandles {
    HANDLE out = nullptr;
    HANDLE err = nullptr;
};

// A program of the windows subsystem gets no console of its own. Handles
// it inherited (a redirection to a file or a pipe) are used as they are;
// the others go to the console of the program that started it, if any.
OutputHandles output_handles() {
    // Attaching fails when the parent has no console; then only inherited handles are used.
    const bool attached = AttachConsole(ATTACH_PARENT_PROCESS) != 0;
    OutputHandles handles{GetStdHandle(STD_OUTPUT_HANDLE), GetStdHandle(STD_ERROR_HANDLE)};
    // CONOUT$ fills only the missing slots, so with stdout redirected to a file stderr still
    // reaches the console. If opening it fails, the slot gets INVALID_HANDLE_VALUE, which
    // write_text then skips.
    if (attached && (!usable(handles.out) || !usable(handles.err))) {
        const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                           nullptr, OPEN_EXISTING, 0, nullptr);
        if (!usable(handles.out)) handles.out = console;
        if (!usable(handles.err)) handles.err = console;
    }
    return handles;
}

// A console shows UTF-16 whatever its code page; anything else gets the
// UTF-8 bytes.
void write_text(HANDLE handle, const std::string& utf8) {
    if (utf8.empty() || !usable(handle)) return;
    DWORD mode = 0;
    // GetConsoleMode succeeds only on a console handle, which tells a console from a file or pipe.
    if (GetConsoleMode(handle, &mode)) {
        const std::u16string wide = utf8_to_utf16(utf8);
        DWORD written = 0;
        // UTF-16 code units are shown correctly whatever the console's output code page.
        WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
        return;
    }
    std::size_t done = 0;
    while (done < utf8.size()) {
        DWORD written = 0;
        // At most 1 MiB per call, advancing by what WriteFile reports; a failure or a zero-byte
        // write ends the loop, so a closed pipe cannot keep it spinning.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(utf8.size() - done, 1u << 20));
        if (!WriteFile(handle, utf8.data() + done, chunk, &written, nullptr) || written == 0) return;
        done += written;
    }
}

}  // namespace

std::vector<std::string> program_arguments() {
    std::vector<std::string> arguments;
    int count = 0;
    // Windows quoting rules split the UTF-16 command line; argv[0], the program itself, is
    // skipped, and a failed split gives no arguments.
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
    if (argv == nullptr) return arguments;
    for (int i = 1; i < count; ++i) arguments.push_back(utf16_to_utf8(reinterpret_cast<const char16_t*>(argv[i])));
    LocalFree(argv);
    return arguments;
}

// The console is attached only after the command has run, so output_handles is reached on both
// paths just before writing.
int run_console_command(const std::vector<std::string>& arguments) {
    // The same model and dictionary as the windowed program's: beside vorbel.exe.
    const std::unique_ptr<ProfileStore> profile = make_platform_profile_store();
    const Text dictionary_path = profile->program_dir() + "\\" + dict_file_name;
    // Paths are code page 936 texts, turned into UTF-16 for std::filesystem so non-ASCII folder
    // names open.
    const Dictionary dictionary = Dictionary::open(std::filesystem::path(cp936_to_utf16(dictionary_path)));
    if (is_lookup_command(arguments)) {
        const CommandResult result = run_lookup_command(arguments, CommandStyle::program, dictionary, dictionary_path);
        const OutputHandles handles = output_handles();
        write_text(handles.out, result.out);
        write_text(handles.err, result.err);
        return result.exit_code;
    }
    const Text model = profile->program_dir() + "\\" + model_file_name;
    TesseractReader reader(std::filesystem::path(cp936_to_utf16(model)), make_child_model_check());
    const std::unique_ptr<HttpTransport> transport = make_platform_transport(NetTimeouts::from_environment());
    const std::unique_ptr<Clock> clock = make_platform_clock();
    const std::unique_ptr<SecretProtector> protector = make_platform_protector();
    const Endpoints endpoints = command_endpoints(Endpoints::from_environment(), *profile, *clock, *protector);

    // The command's exit code becomes the process's, as on the lookup path.
    const CommandResult result = run_command_line(arguments, CommandStyle::program, reader, model,
                                                  service_translator(*transport, endpoints), &dictionary, dictionary_path);
    const OutputHandles handles = output_handles();
    write_text(handles.out, result.out);
    write_text(handles.err, result.err);
    return result.exit_code;
}

}  // namespace vorbel
