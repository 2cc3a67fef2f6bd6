/*
 * Answers questions about a monitor layout. It gives the bounding rectangle of all non-empty
 * monitor areas and the primary monitor, falling back to the first one. It also finds the monitor
 * that holds a point, falling back to the nearest one by across-plus-down pixel distance.
 */
#include "ui/screen_layout.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace vorbel {

namespace {

// Distance from the point to the nearest pixel of the rectangle, across plus
// down; 64-bit, so far-off points cannot overflow.
std::int64_t distance(const ScreenRect& r, int x, int y) {
    // Example: left 0 and width 100 give right() 100, so x = 105 lies 105 - 99 = 6 columns past
    // the last one.
    const std::int64_t dx = x < r.left ? std::int64_t{r.left} - x : x >= r.right() ? std::int64_t{x} - (r.right() - 1) : 0;
    const std::int64_t dy = y < r.top ? std::int64_t{r.top} - y : y >= r.bottom() ? std::int64_t{y} - (r.bottom() - 1) : 0;
    return dx + dy;
}

}  // namespace

ScreenRect virtual_screen(const ScreenLayout& layout) {
    bool first = true;
    int left = 0, top = 0, right = 0, bottom = 0;
    for (const Monitor& m : layout.monitors) {
        // Empty monitors are skipped, so a layout with no non-empty monitor gives {0, 0, 0, 0}.
        if (m.area.empty()) continue;
        left = first ? m.area.left : std::min(left, m.area.left);
        top = first ? m.area.top : std::min(top, m.area.top);
        right = first ? m.area.right() : std::max(right, m.area.right());
        bottom = first ? m.area.bottom() : std::max(bottom, m.area.bottom());
        first = false;
    }
    return {left, top, right - left, bottom - top};
}

const Monitor* primary_monitor(const ScreenLayout& layout) {
    for (const Monitor& m : layout.monitors) {
        if (m.primary) return &m;
    }
    return layout.monitors.empty() ? nullptr : &layout.monitors.front();
}

const Monitor* monitor_at(const ScreenLayout& layout, int x, int y) {
    const Monitor* nearest = nullptr;
    std::int64_t best = std::numeric_limits<std::int64_t>::max();
    for (const Monitor& m : layout.monitors) {
        if (m.area.contains(x, y)) return &m;
        // An empty monitor is scored as best, which never beats an earlier candidate but is still
        // taken when nothing came before it.
        const std::int64_t d = m.area.empty() ? best : distance(m.area, x, y);
        if (!nearest || d < best) {
            nearest = &m;
            best = d;
        }
    }
    return nearest;
}

}  // namespace vorbel
