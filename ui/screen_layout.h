// The monitors of the desktop, as the windows of the program see them.
//
// Coordinates are those of the virtual screen, in physical pixels: the
// primary monitor's top-left corner is (0, 0), and a monitor left of or
// above it has negative coordinates.
#pragma once

#include <vector>

namespace vorbel {

struct ScreenRect {
    int left = 0, top = 0, width = 0, height = 0;

    int right() const { return left + width; }    // first column past the rectangle
    int bottom() const { return top + height; }   // first row past the rectangle
    bool empty() const { return width <= 0 || height <= 0; }
    bool contains(int x, int y) const { return x >= left && x < right() && y >= top && y < bottom(); }
    bool operator==(const ScreenRect&) const = default;
};

inline constexpr int design_dpi = 96;

struct Monitor {
    ScreenRect area;
    int dpi = design_dpi;  // pixels per logical inch: 96 at 100 %, 144 at 150 %
    bool primary = false;
    bool operator==(const Monitor&) const = default;
};

struct ScreenLayout {
    std::vector<Monitor> monitors;
};

// The smallest rectangle holding every monitor; empty without monitors.
ScreenRect virtual_screen(const ScreenLayout& layout);

// The primary monitor; the first one when none is marked primary; nullptr
// without monitors.
const Monitor* primary_monitor(const ScreenLayout& layout);

// The monitor that holds the point; where none does (a gap between monitors
// of different sizes), the nearest one. nullptr without monitors.
const Monitor* monitor_at(const ScreenLayout& layout, int x, int y);

}  // namespace vorbel
