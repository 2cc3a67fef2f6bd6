#include "ui/win32/win32_toolkit.h"

#include "ui/win32/dpi.h"
#include "ui/win32/fonts.h"
#include "ui/win32/window_fonts.h"

namespace vorbel {

// Every bordered window scales the same way: its controls' design geometry
// and fonts (96 DPI) times its monitor's DPI, recomputed whole at each
// change so that moving between monitors never accumulates rounding.
void Win32Toolkit::apply_dpi(Window& window, int dpi, const RECT* suggested) {
    if (window.model.physical() || dpi <= 0) return;
    const int old_dpi = window.model.dpi();
    window.model.set_dpi(dpi);
    window.font_dpi = dpi;

    // New fonts first; the old ones go only once no control uses them.
    GdiObject<HFONT> default_font = make_font(FontDesign{}, dpi);
    GdiObject<HFONT> link_font = make_font(FontDesign{}, dpi, true);
    for (auto& [name, control] : window.controls) {
        const ControlDesign& d = control.design;
        const bool link = d.kind == ControlKind::hyperlink;
        GdiObject<HFONT> own = d.font ? make_font(*d.font, dpi, link) : GdiObject<HFONT>();
        HFONT font = own ? own.get() : link ? link_font.get() : default_font.get();
        const ScreenRect place = window.model.device_rect(name);
        SetWindowPos(control.hwnd, nullptr, place.left, place.top, place.width, place.height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        set_window_font(control.hwnd, font);
        control.font = std::move(own);
    }
    window.default_font = std::move(default_font);
    window.link_font = std::move(link_font);

    RECT r{};
    if (suggested) {
        r = *suggested;
    } else {
        GetWindowRect(window.hwnd, &r);
        r.right = r.left + MulDiv(r.right - r.left, dpi, old_dpi);
        r.bottom = r.top + MulDiv(r.bottom - r.top, dpi, old_dpi);
    }
    SetWindowPos(window.hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(window.hwnd, nullptr, TRUE);
}

}  // namespace vorbel
