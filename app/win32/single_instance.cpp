#include "app/win32/single_instance.h"

#include <sddl.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "ui/win32/toolkit_parts.h"
#include "ui/win32/window_names.h"

namespace vorbel {

namespace {

// "Local\": one claim per logon session, so every user has their own copy.
constexpr wchar_t mutex_name[] = L"Local\\Vorbel1.0.single-instance";

// The current user's SID as text ("S-1-5-21-..."); empty when it cannot be
// had.
std::wstring user_sid_text() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> buffer(size);
    std::wstring text;
    if (size > 0 && GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
        const auto* user = reinterpret_cast<const TOKEN_USER*>(buffer.data());
        LPWSTR sid = nullptr;
        if (ConvertSidToStringSidW(user->User.Sid, &sid)) {
            text = sid;
            LocalFree(sid);
        }
    }
    CloseHandle(token);
    return text;
}
constexpr wchar_t main_window_name[] = L"main_window";

struct Search {
    DWORD own_process = 0;
    HWND main_window = nullptr;
    DWORD main_process = 0;
};

bool is_program_window(HWND window) {
    wchar_t class_name[64] = {};
    GetClassNameW(window, class_name, static_cast<int>(std::size(class_name)));
    return std::wstring(class_name) == toolkit_parts::window_class_name;
}

BOOL CALLBACK find_main_window(HWND window, LPARAM context) {
    auto& search = *reinterpret_cast<Search*>(context);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == search.own_process || !is_program_window(window)) return TRUE;
    if (window_name(window) != main_window_name) return TRUE;
    search.main_window = window;
    search.main_process = process;
    return FALSE;
}

struct ModalSearch {
    DWORD process = 0;
    HWND found = nullptr;
};

// A window of the same copy that takes input while main_window does not:
// the modal window that disabled it.
BOOL CALLBACK find_modal_window(HWND window, LPARAM context) {
    auto& search = *reinterpret_cast<ModalSearch*>(context);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != search.process || !is_program_window(window)) return TRUE;
    if (!IsWindowVisible(window) || !IsWindowEnabled(window)) return TRUE;
    search.found = window;
    return FALSE;
}

HWND running_main_window(DWORD* process) {
    Search search;
    search.own_process = GetCurrentProcessId();
    EnumWindows(find_main_window, reinterpret_cast<LPARAM>(&search));
    *process = search.main_process;
    return search.main_window;
}

}  // namespace

std::wstring single_instance_guard_name() {
    const std::wstring sid = user_sid_text();
    return sid.empty() ? std::wstring(mutex_name) : std::wstring(mutex_name) + L"." + sid;
}

SingleInstance::SingleInstance() : mutex_(CreateMutexW(nullptr, FALSE, single_instance_guard_name().c_str())) {
    // Without a mutex there is nothing to tell by: the start goes ahead.
    first_ = !(mutex_ && GetLastError() == ERROR_ALREADY_EXISTS);
}

SingleInstance::~SingleInstance() {
    if (mutex_) CloseHandle(mutex_);
}

bool bring_running_copy_forward(DWORD wait_ms) {
    DWORD process = 0;
    HWND window = running_main_window(&process);
    // Started at nearly the same moment, the first copy may not have made
    // its window yet.
    for (DWORD waited = 0; !window && waited < wait_ms; waited += 100) {
        Sleep(100);
        window = running_main_window(&process);
    }
    if (!window) return false;
    // A copy whose main_window is hidden has capture_window open: it stays
    // as it is, and it still answers for this session.
    if (!IsWindowVisible(window)) return true;
    if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
    if (!IsWindowEnabled(window)) {
        ModalSearch modal;
        modal.process = process;
        EnumWindows(find_modal_window, reinterpret_cast<LPARAM>(&modal));
        if (modal.found) window = modal.found;
    }
    // This process was started by the user, so it may hand the foreground
    // to the running copy.
    SetForegroundWindow(window);
    return true;
}

}  // namespace vorbel
