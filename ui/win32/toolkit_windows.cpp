/*
 * Builds a window from its design on the user-interface thread. It creates the top-level window
 * and enters it in windows_ and window_ids_, then adds a menu bar from the design's menus, then
 * creates the controls in the model's creation order, dropping from the model any the system would
 * not create. Once the controls exist, a bordered window whose own monitor's DPI differs is
 * rescaled, other windows are disabled for a modal one, the handler hears of creation, and the
 * window is shown and focused. disable_others_for and enable_others_after work as a pair through
 * modals_, which keeps track of which windows each modal window disabled.
 */
#include "ui/win32/win32_toolkit.h"

#include <set>
#include <utility>
#include <vector>

#include "ui/win32/dpi.h"
#include "ui/win32/fonts.h"
#include "ui/win32/toolkit_parts.h"
#include "ui/win32/wide_text.h"
#include "ui/win32/window_fonts.h"
#include "ui/win32/window_names.h"

namespace vorbel {

using namespace toolkit_parts;

// Building windows

WindowId Win32Toolkit::load_window(const WindowDesign& design, WindowHandler& handler, bool modal) {
    // Stays no_window when CreateWindowExW fails, because the lambda then returns before setting
    // it.
    WindowId result = no_window;
    on_ui_thread([&] {
        // Text keeps its design size everywhere; only the geometry of a
        // borderless window is physical. A bordered window starts with the
        // primary monitor's DPI and takes its own monitor's once it exists.
        auto window = std::make_shared<Window>(design, monitor_dpi(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY)));
        // The identifier is taken before the system is asked for the window, so a failed creation
        // still uses one up.
        window->id = next_id_++;
        // The handler is held by pointer and is not owned by the window.
        window->handler = &handler;
        const WindowModel& model = window->model;
        window->default_font = make_font(FontDesign{}, window->font_dpi);
        window->link_font = make_font(FontDesign{}, window->font_dpi, true);

        const DWORD style = design.bordered ? (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN)
                                            : (WS_POPUP | WS_CLIPCHILDREN);
        const std::wstring title = to_wide(design.title);
        const wchar_t* window_class = design.bordered ? window_class_name : bare_window_class_name;
        // Passing this toolkit as the creation parameter makes it reach the window procedure
        // through the CREATESTRUCT of the creation messages.
        HWND hwnd = CreateWindowExW(0, window_class, title.c_str(), style, model.to_device(design.left),
                                    model.to_device(design.top), model.to_device(design.width),
                                    model.to_device(design.height), nullptr, nullptr, GetModuleHandleW(nullptr), this);
        // On failure nothing has been entered in the maps yet and no handler event is sent.
        if (!hwnd) return;
        window->hwnd = hwnd;
        const WindowId id = window->id;
        // The window is entered before its menus and controls are built, so find_window(hwnd)
        // already finds it while they are being made.
        windows_[id] = window;
        window_ids_[hwnd] = id;
        set_window_name(hwnd, to_wide(design.name));
        build_menus(*window, design);
        build_controls(*window);
        // This applies only to a non-physical (bordered) window, and only when the monitor it
        // landed on differs in DPI from the primary monitor it was modelled with, for example 96
        // versus 144. A null suggested rectangle means it is scaled in place.
        if (!model.physical() && window_dpi(hwnd) != model.dpi()) apply_dpi(*window, window_dpi(hwnd), nullptr);

        // Set before the handler runs, so a window that the handler destroys in created() still
        // returns its identifier.
        result = id;
        if (modal) disable_others_for(*window);
        guarded([&] { handler.created(id); });
        // created() may have destroyed the window; in that case it is neither shown nor pumped
        // for.
        if (!window_exists(id)) return;
        ShowWindow(hwnd, SW_SHOW);
        focus_first_field(*window);
        UpdateWindow(hwnd);
        // A modal load returns only after the window is gone, while still inside the
        // user-interface call.
        if (modal) pump_until_destroyed(id);
    });
    return result;
}

// Collects every enabled window of the toolkit; modals_.open picks from that list the ones to
// disable and records them against the modal window.
void Win32Toolkit::disable_others_for(Window& modal) {
    std::vector<WindowId> enabled_others;
    for (const auto& [id, other] : windows_) {
        if (IsWindowEnabled(other->hwnd)) enabled_others.push_back(id);
    }
    for (WindowId id : modals_.open(modal.id, enabled_others)) EnableWindow(windows_.at(id)->hwnd, FALSE);
}

void Win32Toolkit::enable_others_after(Window& modal) {
    // Before the modal window goes: the system then hands the activation
    // to the owner rather than to another program's window.
    for (WindowId id : modals_.close(modal.id)) {
        // Windows destroyed since the modal opened are skipped, because they are looked up again
        // by identifier.
        if (const std::shared_ptr<Window> other = find_window(id)) EnableWindow(other->hwnd, TRUE);
    }
}

bool Win32Toolkit::modal_open() const {
    bool open = false;
    on_ui_thread([&] { open = modals_.any_open(); });
    return open;
}

// Menu identifiers run on from first_menu_id across all menus; two menus of 2 and 3 items get
// 40001–40002 and 40003–40005. menu_items maps each identifier back to the item's text.
void Win32Toolkit::build_menus(Window& window, const WindowDesign& design) {
    if (design.menus.empty()) return;
    HMENU bar = CreateMenu();
    if (!bar) return;
    UINT next_id = first_menu_id;
    for (const MenuDesign& menu : design.menus) {
        HMENU popup = CreatePopupMenu();
        // A popup the system refuses drops that whole menu without using up any identifiers.
        if (!popup) continue;
        for (const std::string& item : menu.items) {
            const std::wstring text = to_wide(item);
            AppendMenuW(popup, MF_STRING, next_id, text.c_str());
            window.menu_items[next_id++] = item;
        }
        const std::wstring caption = to_wide(menu.caption);
        AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), caption.c_str());
    }
    SetMenu(window.hwnd, bar);  // destroyed with the window
}

void Win32Toolkit::build_controls(Window& window) {
    // The model orders them so that a group box exists before what it holds.
    const std::vector<std::string> order = window.model.creation_order();
    for (const std::string& name : order) {
        const std::string holder = window.model.holder(name);
        // The holder is looked up among the controls already made, so a group box that was dropped
        // or failed earlier is not found here.
        const Control* container = holder.empty() ? nullptr : find_control(window, holder);
        // A group box the system would not make takes what it holds along.
        if (!holder.empty() && !container) {
            window.model.drop(name);
            continue;
        }
        // operator[] adds the entry before creation, which is why a failed creation must erase it
        // again.
        Control& control = window.controls[name];
        control.design = *window.model.control(name);
        if (!create_control(window, control, container ? container->hwnd : window.hwnd)) {
            window.controls.erase(name);
            window.model.drop(name);
        }
    }
}

HWND Win32Toolkit::create_control(Window& window, Control& control, HWND parent) {
    const ControlDesign& d = control.design;
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS | (d.visible ? WS_VISIBLE : 0);
    DWORD ex_style = 0;
    const wchar_t* window_class = L"STATIC";
    switch (d.kind) {
    case ControlKind::group_box:
        window_class = group_class_name;
        break;
    case ControlKind::radio_button: {
        window_class = L"BUTTON";
        style |= BS_AUTORADIOBUTTON | WS_TABSTOP;
        // The first radio button made in each container gets WS_GROUP and starts a group of its
        // own. Failed radios are erased, so they never count as earlier ones.
        bool first = true;
        for (const auto& [name, other] : window.controls) {
            if (&other != &control && other.design.kind == ControlKind::radio_button &&
                other.design.container == d.container) {
                first = false;
            }
        }
        if (first) style |= WS_GROUP;
        break;
    }
    case ControlKind::label:
        style |= SS_LEFT | SS_NOPREFIX;
        break;
    case ControlKind::button:
        window_class = L"BUTTON";
        style |= BS_PUSHBUTTON | BS_MULTILINE | WS_TABSTOP;
        break;
    case ControlKind::picture_button:
        window_class = L"BUTTON";
        style |= BS_OWNERDRAW | WS_TABSTOP;
        break;
    case ControlKind::picture_box:
        style |= SS_OWNERDRAW;
        break;
    case ControlKind::hyperlink:
        style |= SS_LEFT | SS_NOPREFIX | SS_NOTIFY;
        break;
    case ControlKind::edit_box:
        window_class = L"EDIT";
        style |= ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL;
        ex_style = WS_EX_CLIENTEDGE;
        break;
    case ControlKind::text_field:
        window_class = L"EDIT";
        style |= ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP | (d.masked ? ES_PASSWORD : 0);
        ex_style = WS_EX_CLIENTEDGE;
        break;
    case ControlKind::canvas:
        window_class = Canvas::window_class();
        // A dialog frame around a sunken edge: the double 3-D border.
        ex_style = WS_EX_DLGMODALFRAME | WS_EX_CLIENTEDGE;
        break;
    }
    const std::wstring text = to_wide(d.text);
    // One more than the controls made so far, since names grows only on success: the third control
    // made gets 102.
    const auto id = static_cast<INT_PTR>(first_control_id + window.names.size());
    // In physical pixels, relative to the container that was passed in as parent.
    const ScreenRect place = window.model.device_rect(d.name);
    HWND hwnd = CreateWindowExW(ex_style, window_class, text.c_str(), style, place.left, place.top, place.width,
                                place.height, parent, reinterpret_cast<HMENU>(id), GetModuleHandleW(nullptr), nullptr);
    if (!hwnd) return nullptr;
    control.hwnd = hwnd;
    window.names[hwnd] = d.name;
    set_window_name(hwnd, to_wide(d.name));
    set_window_kind(hwnd, d.kind);
    // Later controls lie above earlier ones, as in the design.
    SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    // Hyperlinks get the underlined link font. A font given in the design replaces either default
    // and is owned by the control.
    HFONT font = d.kind == ControlKind::hyperlink ? window.link_font.get() : window.default_font.get();
    if (d.font) {
        control.font = make_font(*d.font, window.font_dpi, d.kind == ControlKind::hyperlink);
        font = control.font.get();
    }

    switch (d.kind) {
    case ControlKind::picture_button:
    case ControlKind::picture_box:
        control.picture = Picture::from_image(d.picture);
        break;
    case ControlKind::edit_box:
        SendMessageW(hwnd, EM_SETLIMITTEXT, 0, 0);  // no 32K cap on results
        break;
    case ControlKind::canvas: {
        control.canvas = std::make_unique<Canvas>(hwnd);
        // Captures the window's identifier and the control's name by value, rather than references
        // into the maps.
        control.canvas->on_mouse = [this, id = window.id, name = d.name](MouseAction action, int x, int y) {
            on_mouse(id, name, action, x, y);
        };
        break;
    }
    default:
        break;
    }
    set_window_font(hwnd, font);
    return hwnd;
}

}  // namespace vorbel
