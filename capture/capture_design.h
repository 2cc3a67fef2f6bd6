// The layout of capture_window.
#pragma once

#include "capture/texts.h"
#include "text/text_types.h"
#include "ui/screen_layout.h"
#include "ui/toolkit.h"

namespace vorbel {

// Its control names, capture_names::canvas and the others, are in
// capture/texts.txt.

// Size of the toolbar group box.
inline constexpr int toolbar_width = 100;
inline constexpr int toolbar_height = 40;

// capture_window as designed: borderless, the canvas, the hidden toolbar with
// its three picture buttons, and the hidden result panel with its edit box.
// Controls are listed bottom first: both group boxes lie above the canvas.
WindowDesign capture_window_design();

// The design as the window is made: already covering `area` with the canvas
// filling it, where creation and activation would put them. The window is
// then made at its final place and size, and showing it moves nothing, so
// the full-screen window is never stretched (and repainted) step by step.
WindowDesign capture_window_design_covering(const ScreenRect& area);

// Gives `group` (the toolbar or the result panel) and every control it holds
// their design sizes, and the held controls their design places in it, at
// `dpi`: what they need on a monitor of that scale. The group's own place is
// left to its caller. The capture window itself stays one to one with the
// screen.
void scale_control_group(Toolkit& toolkit, WindowId window, const char* group, int dpi);

}  // namespace vorbel
