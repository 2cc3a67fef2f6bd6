/*
 * Names windows and records their control kind as window properties: the name lives in a global
 * atom so other processes can read it, and the kind is a small integer; remove_window_name clears
 * both.
 */
#include "ui/win32/window_names.h"

#include <iterator>

namespace vorbel {

namespace {
// The kind is stored plus one, so that "no property" (0) stays distinct.
constexpr const char* kind_names[] = {
    "group_box", "radio_button", "label", "button", "picture_button",
    "picture_box", "hyperlink", "edit_box", "canvas", "text_field",
};
}  // namespace

bool set_window_name(HWND window, const std::wstring& name) {
    // Empty names are refused before any atom is made, so an empty read-back never stands for a
    // stored name.
    if (name.empty()) return false;
    const ATOM atom = GlobalAddAtomW(name.c_str());
    if (atom == 0) return false;
    if (!SetPropW(window, window_name_property, reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(atom)))) {
        GlobalDeleteAtom(atom);
        return false;
    }
    return true;
}

void set_window_kind(HWND window, ControlKind kind) {
    // Stored plus one: a kind whose value is 2 is stored as 3 and read back as kind_names[2].
    SetPropW(window, window_kind_property,
             reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(static_cast<int>(kind) + 1)));
}

std::wstring window_name(HWND window) {
    const auto atom = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(GetPropW(window, window_name_property)));
    if (atom == 0) return {};
    wchar_t buffer[256];
    const UINT n = GlobalGetAtomNameW(atom, buffer, 256);
    // A failed lookup gives n of 0 and so an empty name.
    return std::wstring(buffer, n);
}

const char* window_kind_name(HWND window) {
    const auto stored = reinterpret_cast<ULONG_PTR>(GetPropW(window, window_kind_property));
    // Zero means no property; a value past the table also falls back to "window".
    if (stored == 0 || stored > std::size(kind_names)) return "window";
    return kind_names[stored - 1];
}

void remove_window_name(HWND window) {
    const auto atom = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(RemovePropW(window, window_name_property)));
    if (atom != 0) GlobalDeleteAtom(atom);
    RemovePropW(window, window_kind_property);
}

}  // namespace vorbel
