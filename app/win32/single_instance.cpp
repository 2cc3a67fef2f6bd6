#include "app/win32/single_instance.h"

#include <iterator>
#include <string>

#include "ui/win32/toolkit_parts.h"
#include "ui/win32/window_names.h"

namespace vorbel {

namespace {

// "Local\": one claim per logon session, so every user has their own copy.
constexpr wchar_t mutex_name[] = L"Local\\Vorbel1.0.single-instance";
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

SingleInstance::SingleInstance() : mutex_(CreateMutexW(nullptr, FALSE, mutex_name)) {
    // Without a mutex there is nothing to tell by: the start goes ahead.
    first_ = !(mutex_ && GetLastError() == ERROR_ALREADY_EXISTS);
}

SingleInstance::~SingleInstance() {
    if (mutex_) CloseHandle(mutex_);
}

void bring_running_copy_forward() {
    DWORD process = 0;
    HWND window = running_main_window(&process);
    // Started at nearly the same moment, the first copy may not have made
    // its window yet.
    for (int tries = 0; !window && tries < 50; ++tries) {
        Sleep(100);
        window = running_main_window(&process);
    }
    if (!window || !IsWindowVisible(window)) return;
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
}

}  // namespace vorbel
