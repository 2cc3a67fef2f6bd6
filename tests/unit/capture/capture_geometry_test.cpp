/*
 * Checks the placement arithmetic of the capture screen over multi-monitor layouts, given in
 * window coordinates whose origin is the top-left of the virtual screen. The tests find the
 * monitor and DPI under a point, scale design sizes to a DPI, place the toolbar by the release
 * point and the result panel at a monitor's bottom, and turn a press and release into a rectangle.
 * Cases with INT_MIN or INT_MAX show that results are clamped, not wrapped.
 */
#include "capture/capture_geometry.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace vorbel {
namespace {

const Monitor primary{{0, 0, 1920, 1080}, 96, true};

TEST(MonitorInWindow, TheMonitorOfTheWindowPointInWindowCoordinates) {
    struct Case {
        const char* name;
        std::vector<Monitor> monitors;
        int x, y;  // window coordinates
        ScreenRect want;
    };
    // With a monitor on the left, the virtual screen starts at -1280, so window x 0 is that
    // monitor's left edge and the primary begins at window x 1280. An upper monitor moves the
    // primary to window y 900 in the same way.
    const Case cases[] = {
        {"primary alone", {primary}, 10, 10, {0, 0, 1920, 1080}},
        {"right monitor of another DPI", {primary, {{1920, 0, 1280, 1024}, 144, false}}, 1920, 0,
         {1920, 0, 1280, 1024}},
        {"last column of the primary", {primary, {{1920, 0, 1280, 1024}, 144, false}}, 1919, 1079,
         {0, 0, 1920, 1080}},
        {"left monitor: the window starts on it", {primary, {{-1280, 0, 1280, 1024}, 96, false}}, 0, 0,
         {0, 0, 1280, 1024}},
        {"primary right of a left monitor", {primary, {{-1280, 0, 1280, 1024}, 96, false}}, 1280, 0,
         {1280, 0, 1920, 1080}},
        {"upper monitor", {primary, {{0, -900, 1600, 900}, 120, false}}, 5, 899, {0, 0, 1600, 900}},
        {"primary under an upper monitor", {primary, {{0, -900, 1600, 900}, 120, false}}, 5, 900,
         {0, 900, 1920, 1080}},
        {"gap below a shorter monitor: the nearest", {primary, {{1920, 0, 1280, 1024}, 96, false}}, 2500, 1050,
         {1920, 0, 1280, 1024}},
        {"no monitors: the window's own area", {}, 5, 5, {0, 0, 640, 480}},
    };
    for (const Case& c : cases) {
        ScreenLayout layout{c.monitors};
        ScreenRect area = virtual_screen(layout);
        if (c.monitors.empty()) area = {0, 0, 640, 480};
        EXPECT_EQ(monitor_in_window(layout, area, c.x, c.y), c.want) << c.name;
    }
}

TEST(ToolbarPlace, BelowTheReleasePointAndWhollyOnItsMonitor) {
    struct Case {
        const char* name;
        ScreenRect monitor;  // window coordinates
        int x2, y2, selection_top;
        WindowPlace want;
    };
    // At 96 DPI the toolbar is 100 x 40, placed 95 left of the release point and 13 below it, so
    // 300 - 95 = 205 and 250 + 13 = 263. When it would pass the bottom it moves above the
    // selection: 900 - 13 - 40 = 847. A result off the monitor is clamped, so 797 becomes 900 and
    // 1205 becomes 1280.
    const Case cases[] = {
        {"room below", {0, 0, 1920, 1080}, 300, 250, 100, {205, 263}},
        {"second monitor: its own left edge", {1920, 0, 1280, 1024}, 1950, 50, 10, {1920, 63}},
        {"second monitor: its own bottom", {1920, 0, 1280, 1024}, 2100, 1010, 900, {2005, 847}},
        {"monitor lower in the window", {1280, 56, 1920, 1080}, 1300, 60, 58, {1280, 73}},
        {"selection top on another monitor: kept on this one", {0, 900, 1920, 1080}, 300, 1975, 850, {205, 900}},
        {"far-off values do not wrap", {0, 0, 1920, 1080}, INT_MIN, INT_MAX, INT_MIN, {0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toolbar_place(c.x2, c.y2, c.selection_top, c.monitor), c.want) << c.name;
    }
}

TEST(ResultPanelPlace, BottomCentreOfItsMonitorAndWhollyOnIt) {
    struct Case {
        const char* name;
        ScreenRect monitor;  // window coordinates
        WindowPlace want;
    };
    // The panel is 576 x 136: 130 above the bottom would leave 6 rows below it.
    const Case cases[] = {
        {"1920 x 1080 primary", {0, 0, 1920, 1080}, {675, 944}},
        {"1365 x 768: half a pixel truncated", {0, 0, 1365, 768}, {397, 632}},
        {"right monitor", {1920, 0, 1280, 1024}, {2275, 888}},
        {"monitor lower in the window", {1280, 56, 1920, 1080}, {1955, 1000}},
        {"upper monitor", {0, 0, 1600, 900}, {515, 764}},
        {"narrower than the panel: at its left edge", {100, 0, 500, 400}, {100, 264}},
        {"odd width: truncated toward zero", {0, 0, 1921, 1080}, {675, 944}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(result_panel_place(c.monitor, 576, 136), c.want) << c.name;
    }
    EXPECT_EQ(result_panel_place({0, 0, 1920, 1080}, 576, 100), (WindowPlace{675, 950}))
        << "a panel that fits stays 130 above the bottom";
}

TEST(ScaleToDpi, RoundsToTheNearestPixelHalvesAwayFromZero) {
    struct Case {
        int design, dpi, want;
    };
    // The result is the design size times dpi over 96, so 13 x 144 / 96 = 19.5 gives 20 and -13
    // gives -20. A dpi of 0 keeps the design size.
    const Case cases[] = {
        {576, 96, 576}, {576, 144, 864}, {136, 144, 204}, {136, 192, 272}, {13, 144, 20} /* 19.5 */,
        {95, 144, 143} /* 142.5 */, {-13, 144, -20}, {7, 120, 9} /* 8.75 */, {7, 108, 8} /* 7.875 */,
        {0, 192, 0}, {5, 0, 5} /* no DPI known: the design's */, {INT_MAX, 192, INT_MAX} /* no wrap */,
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scale_to_dpi(c.design, c.dpi), c.want) << c.design << " at " << c.dpi;
    }
}

TEST(DpiInWindow, TheScaleOfTheMonitorUnderTheWindowPoint) {
    ScreenLayout layout;
    layout.monitors = {Monitor{{-1280, 0, 1280, 1024}, 144, false}, Monitor{{0, 0, 1920, 1080}, 96, true}};
    // The area starts at -1280, so window x 100 is screen x -1180 on the left monitor, and window
    // x 1280 is screen x 0 on the primary.
    const ScreenRect area{-1280, 0, 3200, 1080};
    EXPECT_EQ(dpi_in_window(layout, area, 100, 100), 144);
    EXPECT_EQ(dpi_in_window(layout, area, 1280, 100), 96);
    EXPECT_EQ(dpi_in_window(layout, area, 100, 1050), 144) << "below the left monitor: the nearest one";
    EXPECT_EQ(dpi_in_window(ScreenLayout{}, {0, 0, 640, 480}, 10, 10), 96) << "no monitors";
}

TEST(ToolbarPlace, ScalesItsSizeAndDistancesWithTheMonitor) {
    struct Case {
        const char* name;
        int dpi;
        int x2, y2, selection_top;
        WindowPlace want;
    };
    // At 144 the toolbar is 150 x 60, 143 left of the release point and 20
    // below it; at 192, 200 x 80, 190 and 26.
    const ScreenRect monitor{0, 0, 1920, 1080};
    // At 192 DPI, 300 - 190 = 110 and 250 + 26 = 276, while near the bottom y = 900 - 26 - 80 =
    // 794. At 144 DPI, 1915 - 143 = 1772 would end at 1922, so x moves in to 1920 - 150 = 1770.
    const Case cases[] = {
        {"96: as designed", 96, 300, 250, 100, {205, 263}},
        {"144: room below", 144, 300, 250, 100, {157, 270}},
        {"192: room below", 192, 300, 250, 100, {110, 276}},
        {"192: above the selection near the bottom", 192, 1000, 1000, 900, {810, 794}},
        {"144: moved in from the right edge", 144, 1915, 100, 50, {1770, 120}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toolbar_place(c.x2, c.y2, c.selection_top, monitor, c.dpi), c.want) << c.name;
    }
}

TEST(ResultPanelPlace, ScalesItsDistancesWithTheMonitor) {
    struct Case {
        int dpi, width, height;
        WindowPlace want;
    };
    // Y is 1080 minus the scaled height, so heights 170, 204 and 272 give 910, 876 and 808.
    const Case cases[] = {
        {96, 576, 136, {675, 944}},
        {120, 720, 170, {603, 910}},   // 603.75 truncated; 917 would leave 7 rows off
        {144, 864, 204, {532, 876}},   // 532.5 truncated; kept wholly on the monitor
        {192, 1152, 272, {390, 808}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(result_panel_place({0, 0, 1920, 1080}, c.width, c.height, c.dpi), c.want) << c.dpi;
    }
}

TEST(SelectionRect, CoversThePressCornerButNotTheReleaseCorner) {
    struct Case {
        const char* name;
        int x1, y1, x2, y2;
        ScreenRect want;
    };
    // The release side is excluded, so 100 to 300 gives width 200 and a click gives an empty rect.
    // INT_MIN to INT_MAX gives width INT_MAX.
    const Case cases[] = {
        {"toward the lower right", 100, 100, 300, 250, {100, 100, 200, 150}},
        {"toward the upper left", 300, 250, 100, 100, {100, 100, 200, 150}},
        {"spanning two monitors side by side", 1800, 100, 2000, 200, {1800, 100, 200, 100}},
        {"one pixel", 5, 5, 6, 6, {5, 5, 1, 1}},
        {"a click: empty", 5, 5, 5, 5, {5, 5, 0, 0}},
        {"far apart: no wrap", INT_MIN, 0, INT_MAX, 1, {INT_MIN, 0, INT_MAX, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(selection_rect(c.x1, c.y1, c.x2, c.y2), c.want) << c.name;
    }
}

}  // namespace
}  // namespace vorbel
