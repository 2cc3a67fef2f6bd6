#include "ui/win32/win32_toolkit.h"

#include <algorithm>
#include <mutex>
#include <string_view>
#include <utility>

#include "ui/win32/toolkit_parts.h"
#include "ui/win32/window_names.h"

namespace vorbel {

using namespace toolkit_parts;

// Windows' end, message loops, posted tasks

void Win32Toolkit::destroy_window(WindowId id) {
    on_ui_thread([&] {
        const std::shared_ptr<Window> window = find_window(id);
        if (!window) return;
        announce_destruction(*window);
        if (IsWindow(window->hwnd)) DestroyWindow(window->hwnd);
    });
}

bool Win32Toolkit::before_dispatch(const MSG& message) {
    // With no window holding the focus, the system hands keys to the active
    // window as WM_SYSKEYDOWN; without Alt held (bit 29) they are plain keys.
    const bool plain_key = message.message == WM_KEYDOWN ||
                           (message.message == WM_SYSKEYDOWN && (message.lParam & (1 << 29)) == 0);
    if (!plain_key || !message.hwnd) return false;
    // Ctrl+A selects the whole text of an edit box or text field (the
    // system's edit boxes know Ctrl+C but not Ctrl+A).
    const std::string_view kind = window_kind_name(message.hwnd);
    if (message.wParam == 'A' && GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0 &&
        (kind == "edit_box" || kind == "text_field")) {
        SendMessageW(message.hwnd, EM_SETSEL, 0, -1);
        return true;
    }
    // Tab and Shift+Tab go from field to field and on to the buttons, as in
    // a dialog box; a field reached this way has its text selected.
    if (message.wParam == VK_TAB && (kind == "text_field" || kind == "button")) {
        move_focus(message.hwnd, GetKeyState(VK_SHIFT) < 0);
        return true;
    }
    // Keys reach the focused control; the window it sits in hears of them.
    const std::shared_ptr<Window> window = find_window(GetAncestor(message.hwnd, GA_ROOT));
    if (!window) return false;
    WindowHandler* handler = window->handler;
    guarded([&] { handler->key_pressed(static_cast<int>(message.wParam)); });
    return false;
}

void Win32Toolkit::move_focus(HWND from, bool backwards) {
    const std::shared_ptr<Window> window = find_window(GetAncestor(from, GA_ROOT));
    if (!window) return;
    auto found = window->names.find(from);
    if (found == window->names.end()) return;
    const std::string next_name = window->model.next_tab_stop(found->second, backwards, [&](const std::string& name) {
        const Control* c = find_control(*window, name);
        return c && IsWindowVisible(c->hwnd) && IsWindowEnabled(c->hwnd);
    });
    const Control* next = find_control(*window, next_name);
    if (!next) return;
    SetFocus(next->hwnd);
    if (next->design.kind == ControlKind::text_field) SendMessageW(next->hwnd, EM_SETSEL, 0, -1);
}

void Win32Toolkit::focus_first_field(const Window& window) {
    for (const std::string& name : window.model.tab_order()) {
        const Control* field = find_control(window, name);
        if (!field || field->design.kind != ControlKind::text_field) continue;
        if (!IsWindowVisible(field->hwnd) || !IsWindowEnabled(field->hwnd)) continue;
        SetFocus(field->hwnd);
        SendMessageW(field->hwnd, EM_SETSEL, 0, -1);
        return;
    }
}

void Win32Toolkit::pump_until_destroyed(WindowId window) {
    MSG message;
    while (windows_.count(window) != 0) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            PostQuitMessage(static_cast<int>(message.wParam));  // for the loop around this one
            return;
        }
        if (got == -1) return;
        if (before_dispatch(message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void Win32Toolkit::run_message_loop(WindowId window) {
    on_ui_thread([&] {
        ++loop_depth_;
        pump_until_destroyed(window);
        if (--loop_depth_ == 0) {
            finished_ = true;
            std::lock_guard<std::mutex> lock(tasks_mutex_);
            tasks_.clear();
        }
    });
}

void Win32Toolkit::run_pending_events() {
    on_ui_thread([&] {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(message.wParam));
                return;
            }
            if (before_dispatch(message)) continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    });
}

void Win32Toolkit::post(std::function<void()> task) {
    if (!task) return;
    {
        std::lock_guard<std::mutex> lock(tasks_mutex_);
        if (finished_) return;
        tasks_.push_back(std::move(task));
    }
    // A full message queue only delays the task: the next wake-up runs every
    // task queued so far.
    PostMessageW(message_window_, run_tasks_message, 0, 0);
}

void Win32Toolkit::run_posted_tasks() {
    for (;;) {
        std::function<void()> task;
        {
            std::lock_guard<std::mutex> lock(tasks_mutex_);
            if (tasks_.empty() || finished_) return;
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        guarded(task);
    }
}

void Win32Toolkit::on_ui_thread(const std::function<void()>& call) const {
    if (GetCurrentThreadId() == ui_thread_) {
        call();
        return;
    }
    if (finished_ || !message_window_) return;
    SendMessageW(message_window_, call_message, 0, reinterpret_cast<LPARAM>(&call));
}

}  // namespace vorbel
