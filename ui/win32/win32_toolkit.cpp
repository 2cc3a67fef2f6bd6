/*
 * Constructs and tears down the toolkit and carries out most per-window operations. The
 * constructor records the creating thread as the user-interface thread, registers the window
 * classes once per process and makes a message-only window. Nearly every operation wraps its work
 * in on_ui_thread and turns a window identifier plus an optional control name into a handle
 * through find_window, find_control and target; an empty name means the window itself. A missing
 * window or control makes setters do nothing and getters give false, zero or empty. Moves and
 * resizes edit the current physical rectangle through change_geometry, then store the design value
 * in the model through remember_design.
 */
#include "ui/win32/win32_toolkit.h"

#include <cstring>
#include <vector>

#include "ui/win32/dpi.h"
#include "ui/win32/monitors.h"
#include "ui/win32/screenshot.h"
#include "ui/win32/toolkit_parts.h"
#include "ui/win32/wide_text.h"

namespace vorbel {

using namespace toolkit_parts;

// ui_thread_ is the constructing thread. DPI awareness is set before any class or window exists.
Win32Toolkit::Win32Toolkit() : ui_thread_(GetCurrentThreadId()) {
    make_process_dpi_aware();
    register_classes();
    // A message-only window (HWND_MESSAGE) never shows; this toolkit is its creation parameter.
    message_window_ = CreateWindowExW(0, message_class_name, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                      GetModuleHandleW(nullptr), this);
}

Win32Toolkit::~Win32Toolkit() {
    finished_ = true;
    // Windows still open go without their events: their handlers may be
    // gone already.
    std::vector<HWND> open;
    // The handles are copied first and destroyed from the copy, not while iterating windows_.
    for (auto& [id, window] : windows_) {
        window->destroy_announced = true;
        open.push_back(window->hwnd);
    }
    for (HWND hwnd : open) {
        // IsWindow skips handles that are no longer valid by the time their turn comes.
        if (IsWindow(hwnd)) DestroyWindow(hwnd);
    }
    if (message_window_) DestroyWindow(message_window_);
}

namespace {
// The identifier of the program's icon among the executable's resources.
constexpr int program_icon_id = 1;
}  // namespace

void Win32Toolkit::register_classes() {
    // A function-local static runs the registration once per process, even if several toolkits are
    // made, and its initialisation is thread-safe.
    static const bool registered = [] {
        HINSTANCE instance = GetModuleHandleW(nullptr);
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.hInstance = instance;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        // A system colour index plus one, used as the brush, is the Win32 convention for a
        // system-colour background.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));

        wc.lpfnWndProc = window_procedure;
        // The program's own icon (resource 1 of vorbel.exe) on every window
        // and the taskbar, large and small; a program without it, such as a
        // test, shows the system's.
        wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(program_icon_id));
        if (!wc.hIcon) wc.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
        // If the small icon cannot be loaded, hIconSm stays null and the system takes a small size
        // from hIcon.
        wc.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(program_icon_id), IMAGE_ICON,
                                                   GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
        wc.lpszClassName = window_class_name;
        RegisterClassExW(&wc);

        // Same procedure and icons as the bordered class, but with no background brush, so default
        // erasing paints nothing. The brush is restored for the group class.
        wc.hbrBackground = nullptr;
        wc.lpszClassName = bare_window_class_name;
        RegisterClassExW(&wc);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));

        // Group boxes have their own procedure, no icons and the button-face background.
        wc.lpfnWndProc = group_procedure;
        wc.hIcon = nullptr;
        wc.hIconSm = nullptr;
        wc.lpszClassName = group_class_name;
        RegisterClassExW(&wc);

        wc.lpfnWndProc = message_procedure;
        wc.hbrBackground = nullptr;
        wc.lpszClassName = message_class_name;
        RegisterClassExW(&wc);
        Canvas::window_class();
        return true;
    }();
    (void)registered;
}

// Lookup

std::shared_ptr<Win32Toolkit::Window> Win32Toolkit::find_window(WindowId id) const {
    auto found = windows_.find(id);
    return found == windows_.end() ? nullptr : found->second;
}

// Resolves the handle to an identifier and then to the window; a handle not in window_ids_ gives
// nullptr.
std::shared_ptr<Win32Toolkit::Window> Win32Toolkit::find_window(HWND hwnd) const {
    auto found = window_ids_.find(hwnd);
    return found == window_ids_.end() ? nullptr : find_window(found->second);
}

const Win32Toolkit::Control* Win32Toolkit::find_control(const Window& window, const std::string& name) const {
    auto found = window.controls.find(name);
    return found == window.controls.end() ? nullptr : &found->second;
}

Win32Toolkit::Control* Win32Toolkit::find_control(Window& window, const std::string& name) {
    auto found = window.controls.find(name);
    return found == window.controls.end() ? nullptr : &found->second;
}

// An empty control name selects the window itself. An unknown window or control gives nullptr.
HWND Win32Toolkit::target(WindowId id, const std::string& control) const {
    const std::shared_ptr<Window> window = find_window(id);
    if (!window) return nullptr;
    if (control.empty()) return window->hwnd;
    const Control* c = find_control(*window, control);
    return c ? c->hwnd : nullptr;
}

// Not carried to the user-interface thread, which is why callers must already be on it.
HWND Win32Toolkit::native_handle(WindowId window, const std::string& control) const { return target(window, control); }

bool Win32Toolkit::window_exists(WindowId window) const {
    bool exists = false;
    on_ui_thread([&] { exists = windows_.count(window) != 0; });
    return exists;
}

// ---------------------------------------------------------------------------
// Geometry, visibility, state

void Win32Toolkit::change_geometry(WindowId id, const std::string& control,
                                   const std::function<void(RECT&, const Window&)>& edit) {
    on_ui_thread([&] {
        const std::shared_ptr<Window> window = find_window(id);
        HWND hwnd = target(id, control);
        if (!window || !hwnd) return;
        RECT r{};
        GetWindowRect(hwnd, &r);
        // GetWindowRect gives screen coordinates. For a control they are mapped into its parent's
        // client area, which is where SetWindowPos places child windows; mapping two points
        // converts the whole RECT.
        if (!control.empty()) MapWindowPoints(HWND_DESKTOP, GetParent(hwnd), reinterpret_cast<POINT*>(&r), 2);
        const RECT before = r;
        edit(r, *window);
        // Nothing to move: no message, no repaint.
        if (EqualRect(&r, &before)) return;
        SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
    });
}

// Only controls are remembered in the model; a window's own geometry is not stored.
void Win32Toolkit::remember_design(WindowId id, const std::string& control, GeometryField field, int value) {
    on_ui_thread([&] {
        const std::shared_ptr<Window> window = find_window(id);
        if (window && !control.empty()) window->model.remember(control, field, value);
    });
}

// The left edge moves and the width stays: a rectangle 10–110 given left 30 becomes 30–130.
void Win32Toolkit::set_left(WindowId window, const std::string& control, int value) {
    change_geometry(window, control, [&](RECT& r, const Window& w) {
        const int left = w.model.to_device(value);
        r.right += left - r.left;
        r.left = left;
    });
    remember_design(window, control, GeometryField::left, value);
}

void Win32Toolkit::set_top(WindowId window, const std::string& control, int value) {
    change_geometry(window, control, [&](RECT& r, const Window& w) {
        const int top = w.model.to_device(value);
        r.bottom += top - r.top;
        r.top = top;
    });
    remember_design(window, control, GeometryField::top, value);
}

// The left edge stays; only the right edge moves to left plus the converted width.
void Win32Toolkit::set_width(WindowId window, const std::string& control, int value) {
    change_geometry(window, control, [&](RECT& r, const Window& w) { r.right = r.left + w.model.to_device(value); });
    remember_design(window, control, GeometryField::width, value);
}

void Win32Toolkit::set_height(WindowId window, const std::string& control, int value) {
    change_geometry(window, control, [&](RECT& r, const Window& w) { r.bottom = r.top + w.model.to_device(value); });
    remember_design(window, control, GeometryField::height, value);
}

// Reads the outer size in pixels and converts it back into the model's units; missing targets give
// 0.
int Win32Toolkit::read_size(WindowId id, const std::string& control, bool want_width) const {
    int size = 0;
    on_ui_thread([&] {
        const std::shared_ptr<Window> window = find_window(id);
        HWND hwnd = target(id, control);
        if (!window || !hwnd) return;
        RECT r{};
        GetWindowRect(hwnd, &r);
        size = window->model.from_device(want_width ? r.right - r.left : r.bottom - r.top);
    });
    return size;
}

int Win32Toolkit::width(WindowId window, const std::string& control) const { return read_size(window, control, true); }

int Win32Toolkit::height(WindowId window, const std::string& control) const {
    return read_size(window, control, false);
}

void Win32Toolkit::set_visible(WindowId window, const std::string& control, bool visible) {
    on_ui_thread([&] {
        HWND hwnd = target(window, control);
        if (hwnd) ShowWindow(hwnd, visible ? SW_SHOW : SW_HIDE);
    });
}

bool Win32Toolkit::visible(WindowId window, const std::string& control) const {
    bool result = false;
    on_ui_thread([&] {
        HWND hwnd = target(window, control);
        if (!hwnd) return;
        // A window counts as visible when it shows; a control when it is not
        // hidden itself, whatever its window does.
        result = control.empty() ? IsWindowVisible(hwnd) != FALSE : (GetWindowLongW(hwnd, GWL_STYLE) & WS_VISIBLE) != 0;
    });
    return result;
}

void Win32Toolkit::set_enabled(WindowId window, const std::string& control, bool enabled) {
    on_ui_thread([&] {
        HWND hwnd = target(window, control);
        if (!hwnd) return;
        // A control that loses its enabled state while it has the keyboard
        // focus leaves the focus nowhere, and keys (Escape in the capture
        // window) would no longer reach the window: hand it to the window.
        const bool had_focus = !enabled && GetFocus() == hwnd;
        EnableWindow(hwnd, enabled ? TRUE : FALSE);
        if (had_focus) SetFocus(GetAncestor(hwnd, GA_ROOT));
    });
}

bool Win32Toolkit::enabled(WindowId window, const std::string& control) const {
    bool result = false;
    on_ui_thread([&] {
        HWND hwnd = target(window, control);
        result = hwnd && IsWindowEnabled(hwnd);
    });
    return result;
}

void Win32Toolkit::set_text(WindowId id, const std::string& control, const std::string& text) {
    on_ui_thread([&] {
        const std::shared_ptr<Window> window = find_window(id);
        HWND hwnd = target(id, control);
        if (!window || !hwnd) return;
        const std::wstring wide = to_wide(text);
        SetWindowTextW(hwnd, wide.c_str());
    });
}

std::string Win32Toolkit::text(WindowId window, const std::string& control) const {
    std::string result;
    on_ui_thread([&] {
        HWND hwnd = target(window, control);
        if (hwnd) result = from_wide(window_text(hwnd));
    });
    return result;
}

// Needs an existing control, so an empty name does nothing. An edit box gets the text inserted at
// the end and scrolls to it; any other control has its whole text rebuilt.
void Win32Toolkit::append_text(WindowId id, const std::string& control, const std::string& text) {
    on_ui_thread([&] {
        const std::shared_ptr<Window> window = find_window(id);
        if (!window) return;
        const Control* c = find_control(*window, control);
        if (!c) return;
        const std::wstring wide = to_wide(text);
        if (c->design.kind != ControlKind::edit_box) {
            const std::wstring whole = window_text(c->hwnd) + wide;
            SetWindowTextW(c->hwnd, whole.c_str());
            return;
        }
        const int end = GetWindowTextLengthW(c->hwnd);
        // Collapsing the selection to the end makes EM_REPLACESEL append without replacing
        // anything.
        SendMessageW(c->hwnd, EM_SETSEL, end, end);
        SendMessageW(c->hwnd, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(wide.c_str()));
        SendMessageW(c->hwnd, EM_SCROLLCARET, 0, 0);
    });
}

// Only radio buttons react. Setting the check does not clear the others in the group, so checking
// is followed by uncheck_other_radios.
void Win32Toolkit::set_checked(WindowId id, const std::string& control, bool checked) {
    on_ui_thread([&] {
        const std::shared_ptr<Window> window = find_window(id);
        if (!window) return;
        Control* c = find_control(*window, control);
        if (!c || (c->design.kind != ControlKind::radio_button)) return;
        SendMessageW(c->hwnd, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
        if (checked) uncheck_other_radios(*window, control);
    });
}

bool Win32Toolkit::checked(WindowId id, const std::string& control) const {
    bool result = false;
    on_ui_thread([&] {
        const std::shared_ptr<Window> window = find_window(id);
        if (!window) return;
        const Control* c = find_control(*window, control);
        if (c && c->design.kind == ControlKind::radio_button) {
            // The indeterminate state counts as unchecked.
            result = SendMessageW(c->hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED;
        }
    });
    return result;
}

// ---------------------------------------------------------------------------
// Canvas

namespace {
// Runs call only when the window exists and the named control has a canvas; otherwise it does
// nothing.
template <typename Window, typename Call>
void with_canvas(const std::shared_ptr<Window>& window, const std::string& name, Call&& call) {
    if (!window) return;
    auto found = window->controls.find(name);
    if (found != window->controls.end() && found->second.canvas) call(*found->second.canvas);
}
}  // namespace

void Win32Toolkit::set_canvas_picture(WindowId window, const std::string& canvas, std::string bmp) {
    on_ui_thread([&] { with_canvas(find_window(window), canvas, [&](Canvas& c) { c.set_picture(std::move(bmp)); }); });
}

std::string Win32Toolkit::canvas_picture(WindowId window, const std::string& canvas) const {
    std::string result;
    on_ui_thread([&] { with_canvas(find_window(window), canvas, [&](Canvas& c) { result = c.picture(); }); });
    return result;
}

// use runs once in either case: with the live view on the user-interface thread, or afterwards
// with an empty view on the caller's thread when no canvas was found.
void Win32Toolkit::with_canvas_picture(WindowId window, const std::string& canvas,
                                       const std::function<void(const CanvasPictureView&)>& use) const {
    bool found = false;
    on_ui_thread([&] {
        with_canvas(find_window(window), canvas, [&](Canvas& c) {
            found = true;
            use(c.picture_view());
        });
    });
    if (!found) use(CanvasPictureView{});
}

void Win32Toolkit::clear_canvas(WindowId window, const std::string& canvas) {
    on_ui_thread([&] { with_canvas(find_window(window), canvas, [&](Canvas& c) { c.clear(); }); });
}

void Win32Toolkit::set_pen(WindowId window, const std::string& canvas, int width, std::uint32_t colour_bgr) {
    on_ui_thread([&] { with_canvas(find_window(window), canvas, [&](Canvas& c) { c.set_pen(width, colour_bgr); }); });
}

void Win32Toolkit::draw_line(WindowId window, const std::string& canvas, int x1, int y1, int x2, int y2) {
    on_ui_thread([&] { with_canvas(find_window(window), canvas, [&](Canvas& c) { c.draw_line(x1, y1, x2, y2); }); });
}

// ---------------------------------------------------------------------------
// Window placement, hotkey, message box, screen

void Win32Toolkit::centre_window(WindowId window) {
    // A hidden window is not moved. A minimized or maximized window is restored first, so that its
    // normal size is centred.
    on_ui_thread([&] {
        HWND hwnd = target(window, "");
        if (!hwnd || !IsWindowVisible(hwnd)) return;  // a minimized window is visible too
        if (IsIconic(hwnd)) ShowWindow(hwnd, SW_SHOWNOACTIVATE);
        // Leaving the maximized state has no non-activating form.
        if (IsZoomed(hwnd)) ShowWindow(hwnd, SW_RESTORE);
        RECT r{};
        GetWindowRect(hwnd, &r);
        // Centres on the primary screen: a 800-pixel-wide window on a 1920-pixel screen gets left
        // 560.
        const int left = (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2;
        const int top = (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2;
        SetWindowPos(hwnd, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    });
}

void Win32Toolkit::set_topmost(WindowId window, bool topmost) {
    on_ui_thread([&] {
        HWND hwnd = target(window, "");
        if (hwnd) {
            SetWindowPos(hwnd, topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
    });
}

// Hotkey identifiers count up from 1 and are never reused, and one is used up even when
// RegisterHotKey fails. The result is 0 on failure or once last_hotkey_id has been passed.
int Win32Toolkit::register_hotkey(WindowId id, int key, int modifiers) {
    UINT system_modifiers = 0;
    if (modifiers & modifier_ctrl) system_modifiers |= MOD_CONTROL;
    if (modifiers & modifier_alt) system_modifiers |= MOD_ALT;
    if (modifiers & modifier_shift) system_modifiers |= MOD_SHIFT;
    int result = 0;
    on_ui_thread([&] {
        const std::shared_ptr<Window> window = find_window(id);
        if (!window || next_hotkey_ > last_hotkey_id) return;
        const int hotkey = next_hotkey_++;
        if (!RegisterHotKey(window->hwnd, hotkey, system_modifiers, static_cast<UINT>(key))) return;
        window->hotkeys.insert(hotkey);
        result = hotkey;
    });
    return result;
}

// Only a hotkey recorded for that window is unregistered; anything else is ignored.
void Win32Toolkit::unregister_hotkey(WindowId id, int hotkey) {
    on_ui_thread([&] {
        const std::shared_ptr<Window> window = find_window(id);
        if (!window || window->hotkeys.erase(hotkey) == 0) return;
        UnregisterHotKey(window->hwnd, hotkey);
    });
}

// Runs on the caller's thread with no owner; MB_TASKMODAL disables the calling thread's top-level
// windows while it shows.
void Win32Toolkit::message_box(const std::string& text) {
    const std::wstring wide = to_wide(text);
    MessageBoxW(nullptr, wide.c_str(), message_box_title, MB_OK | MB_TASKMODAL);
}

bool Win32Toolkit::copy_text(const std::string& text) {
    const std::wstring wide = to_wide(text);
    // Includes the terminating null: "ab" takes 3 × 2 = 6 bytes.
    const std::size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!memory) return false;
    if (void* target = GlobalLock(memory)) {
        std::memcpy(target, wide.c_str(), bytes);
        GlobalUnlock(memory);
    } else {
        GlobalFree(memory);
        return false;
    }
    if (!OpenClipboard(nullptr)) {
        GlobalFree(memory);
        return false;
    }
    EmptyClipboard();
    // Once set, the clipboard owns the memory.
    const bool set = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    CloseClipboard();
    // If the clipboard refused the data, the memory is still this function's to free.
    if (!set) GlobalFree(memory);
    return set;
}

ScreenLayout Win32Toolkit::screen_layout() const { return read_screen_layout(); }
std::string Win32Toolkit::screenshot(const ScreenRect& area) { return capture_screen_bmp(area); }

}  // namespace vorbel
