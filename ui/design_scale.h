// The scale between design pixels (96 per inch, as windows are designed)
// and a display's physical pixels.
#pragma once

namespace vorbel {

// `design` pixels at `dpi`, rounded to the nearest pixel (halves away from
// zero, so a position left of or above the primary monitor scales as its
// mirror image does). A DPI of 0 or less leaves the value as it is.
int design_to_physical(int design, int dpi);
// The inverse, rounded the same way.
int physical_to_design(int physical, int dpi);

}  // namespace vorbel
