/*
 * Checks virtual_screen, primary_monitor and monitor_at on four fixed monitors placed around a
 * 1920 by 1080 primary. A Monitor holds a rectangle as x, y, width and height, a DPI value, and
 * whether it is marked primary.
 */
#include "ui/screen_layout.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace vorbel {
namespace {

const Monitor primary{{0, 0, 1920, 1080}, 96, true};
const Monitor right_144{{1920, 0, 1280, 1024}, 144, false};
const Monitor left_96{{-1280, 56, 1280, 1024}, 96, false};
const Monitor above_120{{320, -900, 1600, 900}, 120, false};

TEST(VirtualScreen, HoldsEveryMonitor) {
    struct Case {
        const char* name;
        std::vector<Monitor> monitors;
        ScreenRect want;
    };
    // The result is the bounding rectangle. With the monitor above, x runs from 0 to 1920 and y
    // from -900 to 1080, so the height is 1980. A monitor of zero size adds nothing even when far
    // away, and no monitors give all zeros.
    const Case cases[] = {
        {"primary alone", {primary}, {0, 0, 1920, 1080}},
        {"side by side, different DPI", {primary, right_144}, {0, 0, 3200, 1080}},
        {"one left of the primary", {primary, left_96}, {-1280, 0, 3200, 1080}},
        {"one above the primary", {above_120, primary}, {0, -900, 1920, 1980}},
        {"three", {left_96, primary, right_144}, {-1280, 0, 4480, 1080}},
        {"an empty monitor counts for nothing", {primary, {{5000, 5000, 0, 0}, 96, false}}, {0, 0, 1920, 1080}},
        {"no monitors", {}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(virtual_screen(ScreenLayout{c.monitors}), c.want) << c.name;
    }
}

// The marked monitor wins wherever it stands in the list. With none marked the first one is taken,
// and an empty layout gives nullptr.
TEST(PrimaryMonitor, TheMarkedOneElseTheFirst) {
    const ScreenLayout marked{{left_96, primary}};
    ASSERT_NE(primary_monitor(marked), nullptr);
    EXPECT_EQ(*primary_monitor(marked), primary);
    const ScreenLayout unmarked{{left_96, right_144}};
    ASSERT_NE(primary_monitor(unmarked), nullptr);
    EXPECT_EQ(*primary_monitor(unmarked), left_96);
    EXPECT_EQ(primary_monitor(ScreenLayout{}), nullptr);
}

TEST(MonitorAt, TheMonitorHoldingThePointElseTheNearest) {
    const ScreenLayout layout{{left_96, primary, right_144, above_120}};
    struct Case {
        const char* name;
        int x, y;
        const Monitor* want;
    };
    // A rectangle includes its left and top edges but not its right one, so 1919 is in the primary
    // and 1920 is in the right monitor. A point in no monitor goes to the nearest: at (2500, 1050)
    // the right monitor ends 26 rows above, while the primary is 580 columns to the left. Extreme
    // coordinates still find a monitor.
    const Case cases[] = {
        {"origin", 0, 0, &primary},
        {"last pixel of the primary", 1919, 1079, &primary},
        {"first column of the right monitor", 1920, 0, &right_144},
        {"negative x", -1, 100, &left_96},
        {"left monitor's first pixel", -1280, 56, &left_96},
        {"negative y", 400, -1, &above_120},
        {"above the left monitor's top: nearest is the left one", -1000, 10, &left_96},
        {"below the right monitor: the gap, nearest is the right one", 2500, 1050, &right_144},
        {"far off to the right", INT_MAX, 0, &right_144},
        {"far off up and left", INT_MIN, INT_MIN, &left_96},
    };
    for (const Case& c : cases) {
        const Monitor* got = monitor_at(layout, c.x, c.y);
        ASSERT_NE(got, nullptr) << c.name;
        EXPECT_EQ(*got, *c.want) << c.name;
    }
    EXPECT_EQ(monitor_at(ScreenLayout{}, 0, 0), nullptr);
}

}  // namespace
}  // namespace vorbel
