// The font of each control, readable from other processes: a window
// property holds a global atom of its description, so the probe of the
// end-to-end tests can measure a control's text as the control draws it.
#pragma once

#include <windows.h>

#include <optional>

namespace vorbel {

inline constexpr wchar_t window_font_property[] = L"VorbelFont";

// Gives `window` `font` and tags it with the font's description.
void set_window_font(HWND window, HFONT font);
// The font `window` was tagged with (height, weight, underline, face);
// nothing when it carries none. Works for any process's window.
std::optional<LOGFONTW> window_font(HWND window);
// Takes the tag off again and releases the atom.
void remove_window_font(HWND window);

}  // namespace vorbel
