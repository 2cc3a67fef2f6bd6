// The monitors of the desktop as the system reports them now.
#pragma once

#include "ui/screen_layout.h"

namespace vorbel {

// Every monitor that shows part of the desktop, in virtual-screen
// coordinates and physical pixels (the process must be DPI aware), each with
// its own DPI. Never empty: when the system lists no monitor, the primary
// screen's size stands for one. Safe from any thread.
ScreenLayout read_screen_layout();

}  // namespace vorbel
