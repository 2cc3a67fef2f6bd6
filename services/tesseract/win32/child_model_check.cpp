#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "services/tesseract/model_check.h"
#include "text/codepage.h"

namespace vorbel {

namespace {

// One argument as CommandLineToArgvW reads it back: in quotes, with the
// backslashes before a quote doubled.
std::wstring quoted(const std::wstring& argument) {
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        out.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    out.append(2 * backslashes, L'\\');
    return out + L"\"";
}

std::wstring wide(const std::string& utf8) {
    const std::u16string text = utf8_to_utf16(utf8);
    return std::wstring(text.begin(), text.end());
}

std::wstring own_program() {
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) return std::wstring(path.data(), length);
        path.resize(path.size() * 2);
    }
}

// Runs this very executable with the check's arguments, with no window,
// no console and none of this process's handles.
class ChildModelCheck final : public ModelLoadCheck {
public:
    ModelVerdict check(const std::filesystem::path& model, const std::string& digest) override {
        const std::wstring program = own_program();
        if (program.empty()) return ModelVerdict::not_checked;
        std::wstring command_line = quoted(program);
        for (const std::string& argument : model_check_arguments(model, digest)) {
            command_line += L" " + quoted(wide(argument));
        }

        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION process{};
        if (!CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, FALSE,
                            CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT, nullptr, nullptr, &startup, &process)) {
            return ModelVerdict::not_checked;
        }
        CloseHandle(process.hThread);
        ModelVerdict verdict = ModelVerdict::damaged;
        if (WaitForSingleObject(process.hProcess, model_check_time_limit_ms) == WAIT_OBJECT_0) {
            DWORD code = 0;
            if (GetExitCodeProcess(process.hProcess, &code)) verdict = verdict_of_exit_code(static_cast<int>(code));
        } else {
            TerminateProcess(process.hProcess, 1);  // hung on the file
            WaitForSingleObject(process.hProcess, 5000);
        }
        CloseHandle(process.hProcess);
        return verdict;
    }
};

}  // namespace

std::unique_ptr<ModelLoadCheck> make_child_model_check() { return std::make_unique<ChildModelCheck>(); }

void run_model_check_process(const std::vector<std::string>& arguments) {
    // A crash ends the process without the system's fault dialog, and the
    // runtime's abort writes its note to the (absent) standard error rather
    // than showing a message box, which in a windowed program it would.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    _set_error_mode(_OUT_TO_STDERR);
    // The standard handles of whoever started the program can reach the
    // child whatever the parent asks; the library's complaints about the
    // file must not show up among the command's own messages.
    std::freopen("NUL", "w", stdout);
    std::freopen("NUL", "w", stderr);
    ExitProcess(static_cast<UINT>(run_model_check(arguments)));
}

}  // namespace vorbel
