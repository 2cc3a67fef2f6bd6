/*
 * Enumerates the desktop's monitors, each appended by a callback to the ScreenLayout passed as
 * LPARAM. With none listed, one primary monitor stands in, sized to the primary screen and at the
 * system DPI.
 */
#include "ui/win32/monitors.h"

#include <windows.h>

#include "ui/win32/dpi.h"

namespace vorbel {

namespace {

BOOL CALLBACK add_monitor(HMONITOR handle, HDC, LPRECT, LPARAM list) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    // An unreadable monitor is skipped; TRUE keeps the enumeration going.
    if (!GetMonitorInfoW(handle, &info)) return TRUE;
    const RECT& r = info.rcMonitor;
    Monitor monitor;
    monitor.area = {r.left, r.top, r.right - r.left, r.bottom - r.top};
    monitor.dpi = monitor_dpi(handle);
    monitor.primary = (info.dwFlags & MONITORINFOF_PRIMARY) != 0;
    reinterpret_cast<ScreenLayout*>(list)->monitors.push_back(monitor);
    return TRUE;
}

}  // namespace

ScreenLayout read_screen_layout() {
    ScreenLayout layout;
    EnumDisplayMonitors(nullptr, nullptr, add_monitor, reinterpret_cast<LPARAM>(&layout));
    if (layout.monitors.empty()) {
        layout.monitors.push_back(
            Monitor{{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}, display_dpi(), true});
    }
    return layout;
}

}  // namespace vorbel
