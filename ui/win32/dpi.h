// DPI awareness and the scale between design pixels and physical pixels.
//
// The program is per-monitor DPI aware (version 2 where the system has it):
// every size it reads or sets is physical pixels, and each window scales
// its layout and fonts for the DPI of the monitor it is on.
#pragma once

#include <windows.h>

#include "ui/design_scale.h"

namespace vorbel {

// Asks for per-monitor DPI awareness, version 2, else version 1, else
// system DPI awareness, whichever the system has first. The program's
// manifest asks for the same before it starts; this covers the tests and
// tools that have none. Safe to call repeatedly; later calls change nothing.
void make_process_dpi_aware();

// Pixels per logical inch of the system (the primary display at start), 96
// at 100 %.
int display_dpi();

// The DPI of a monitor, or of the monitor a window is on; the system's
// where the system cannot tell one monitor from another.
int monitor_dpi(HMONITOR monitor);
int window_dpi(HWND window);

}  // namespace vorbel
