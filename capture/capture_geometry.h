// Where things go on capture_window, which covers the whole virtual screen.
//
// Window coordinates (those of the window, its canvas and its picture) start
// at the window's top-left corner, which lies at the virtual screen's
// top-left corner: window point (x, y) is screen point (area.left + x,
// area.top + y), `area` being the rectangle the window covers.
#pragma once

#include "ui/screen_layout.h"

namespace vorbel {

// A control's top-left corner in window coordinates.
struct WindowPlace {
    int left = 0;
    int top = 0;
    bool operator==(const WindowPlace&) const = default;
};

// The monitor that holds window point (x, y) (or the nearest one), in window
// coordinates. Without monitors, the window's own area.
ScreenRect monitor_in_window(const ScreenLayout& layout, const ScreenRect& area, int x, int y);

// The DPI of the monitor that holds window point (x, y) (or the nearest
// one); the design's 96 without monitors.
int dpi_in_window(const ScreenLayout& layout, const ScreenRect& area, int x, int y);

// `design` pixels (96 per inch) at `dpi`, rounded to the nearest pixel
// (halves away from zero).
int scale_to_dpi(int design, int dpi);

// The toolbar's corner for a selection released at (x2, y2) whose upper
// edge is at `selection_top`, on `monitor` (window coordinates): (x2 - 95,
// y2 + 13), just below the release point. Where it would reach past the
// monitor's bottom it goes above the selection instead, and it is then moved
// in from any edge it would cross, so it lies wholly on the monitor (given
// one at least as large as the toolbar). On a monitor of another `dpi` the
// toolbar, both distances and the toolbar's size scale with it.
WindowPlace toolbar_place(int x2, int y2, int selection_top, const ScreenRect& monitor, int dpi = design_dpi);

// The result panel's corner on `monitor` (window coordinates): half the
// monitor's width less 285 from its left edge and 130 above its bottom edge
// (each truncated toward zero), then moved in from any edge it would cross,
// so a panel of the given size lies wholly on the monitor. At another `dpi`
// the two distances scale with it (before the truncation).
WindowPlace result_panel_place(const ScreenRect& monitor, int panel_width, int panel_height, int dpi = design_dpi);

// The picture rectangle of a selection pressed at (x1, y1) and released at
// (x2, y2), whichever way the drag went: the release corner's column and row
// lie outside it. Empty when the corners share a column or a row.
ScreenRect selection_rect(int x1, int y1, int x2, int y2);

}  // namespace vorbel
