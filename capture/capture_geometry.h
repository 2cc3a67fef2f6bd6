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

// The toolbar's corner for a selection released at (x2, y2) whose upper
// edge is at `selection_top`, on `monitor` (window coordinates): (x2 - 95,
// y2 + 13), just below the release point. Where it would reach past the
// monitor's bottom it goes above the selection instead, and it is then moved
// in from any edge it would cross, so it lies wholly on the monitor (given
// one at least as large as the toolbar).
WindowPlace toolbar_place(int x2, int y2, int selection_top, const ScreenRect& monitor);

// The result panel's corner on `monitor` (window coordinates): half the
// monitor's width less 285 from its left edge and 130 above its bottom edge
// (each truncated toward zero), then moved in from any edge it would cross,
// so a panel of the given size lies wholly on the monitor.
WindowPlace result_panel_place(const ScreenRect& monitor, int panel_width, int panel_height);

// The picture rectangle of a selection pressed at (x1, y1) and released at
// (x2, y2), whichever way the drag went: the release corner's column and row
// lie outside it. Empty when the corners share a column or a row.
ScreenRect selection_rect(int x1, int y1, int x2, int y2);

}  // namespace vorbel
