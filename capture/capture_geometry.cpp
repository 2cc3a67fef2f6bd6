/*
 * Places the capture window's toolbar and result panel in window coordinates. It finds the monitor
 * and DPI under a window point, scales design pixels to that DPI, and pulls each corner back
 * inside that monitor. Callers look up the monitor and dpi first and pass both to the placing
 * functions. Sums are made in 64 bits, and to_int clamps them back into int.
 */
#include "capture/capture_geometry.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "capture/capture_design.h"

namespace vorbel {

namespace {

constexpr int toolbar_offset_left = 95;  // the toolbar ends just right of the release point
constexpr int toolbar_gap = 13;          // between the selection and the toolbar
constexpr double panel_offset_left = 285.0;
constexpr double panel_offset_bottom = 130.0;

// 64-bit throughout, so that positions near the int limits cannot wrap.
int to_int(std::int64_t value) { return static_cast<int>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX)); }

// `value` moved into [low, high - size]; `low` wins where the range is too small.
int keep_inside(std::int64_t value, std::int64_t low, std::int64_t high, std::int64_t size) {
    // Example: keep_inside(1900, 0, 1920, 100) clamps to [0, 1820] and gives 1820. When size
    // exceeds the range, max makes the upper bound equal to low, so the result is low.
    return to_int(std::clamp(value, low, std::max(low, high - size)));
}

}  // namespace

ScreenRect monitor_in_window(const ScreenLayout& layout, const ScreenRect& area, int x, int y) {
    const Monitor* monitor = monitor_at(layout, to_int(std::int64_t{area.left} + x), to_int(std::int64_t{area.top} + y));
    if (!monitor) return {0, 0, area.width, area.height};
    // The monitor's screen corner less the window's screen corner gives the same corner in window
    // coordinates. Width and height need no conversion.
    return {to_int(std::int64_t{monitor->area.left} - area.left), to_int(std::int64_t{monitor->area.top} - area.top),
            monitor->area.width, monitor->area.height};
}

int dpi_in_window(const ScreenLayout& layout, const ScreenRect& area, int x, int y) {
    const Monitor* monitor = monitor_at(layout, to_int(std::int64_t{area.left} + x), to_int(std::int64_t{area.top} + y));
    return monitor && monitor->dpi > 0 ? monitor->dpi : design_dpi;
}

int scale_to_dpi(int design, int dpi) {
    if (dpi <= 0) dpi = design_dpi;
    const std::int64_t product = std::int64_t{design} * dpi;
    const std::int64_t half = design_dpi / 2;
    // Adding half of 96 before dividing rounds to the nearest pixel. Example: scale_to_dpi(13,
    // 144) is (1872 + 48) / 96 = 20. The negative branch mirrors it, so -13 gives -20 and halves
    // go away from zero.
    return to_int(product >= 0 ? (product + half) / design_dpi : -((-product + half) / design_dpi));
}

WindowPlace toolbar_place(int x2, int y2, int selection_top, const ScreenRect& monitor, int dpi) {
    const std::int64_t width = scale_to_dpi(toolbar_width, dpi), height = scale_to_dpi(toolbar_height, dpi);
    const std::int64_t gap = scale_to_dpi(toolbar_gap, dpi);
    const std::int64_t left = std::int64_t{x2} - scale_to_dpi(toolbar_offset_left, dpi);
    std::int64_t top = std::int64_t{y2} + gap;
    const std::int64_t bottom = std::int64_t{monitor.top} + monitor.height;
    // Example: bottom 1080, y2 1050, gap 13, height 40 gives 1063 + 40 > 1080, so top becomes
    // selection_top - 53. keep_inside still clamps that if it is above the monitor.
    if (top + height > bottom) top = std::int64_t{selection_top} - gap - height;
    return {keep_inside(left, monitor.left, std::int64_t{monitor.left} + monitor.width, width),
            keep_inside(top, monitor.top, bottom, height)};
}

WindowPlace result_panel_place(const ScreenRect& monitor, int panel_width, int panel_height, int dpi) {
    // Computed in floating point and truncated toward zero, so an odd width
    // loses its half pixel.
    const double scale = static_cast<double>(dpi > 0 ? dpi : design_dpi) / design_dpi;
    // Example: width 1920 at dpi 144 gives scale 1.5 and 960 - 427.5 = 532.5, which truncates to
    // 532 past monitor.left.
    const auto left = std::int64_t{monitor.left} +
                      static_cast<std::int64_t>(monitor.width / 2.0 - panel_offset_left * scale);
    const auto top = std::int64_t{monitor.top} +
                     static_cast<std::int64_t>(monitor.height - panel_offset_bottom * scale);
    return {keep_inside(left, monitor.left, std::int64_t{monitor.left} + monitor.width, panel_width),
            keep_inside(top, monitor.top, std::int64_t{monitor.top} + monitor.height, panel_height)};
}

ScreenRect selection_rect(int x1, int y1, int x2, int y2) {
    return {std::min(x1, x2), std::min(y1, y2), to_int(std::llabs(std::int64_t{x2} - x1)),
            to_int(std::llabs(std::int64_t{y2} - y1))};
}

}  // namespace vorbel
