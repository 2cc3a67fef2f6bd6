// Screen capture as a BMP file image.
#pragma once

#include <string>
#include <string_view>

#include "ui/screen_layout.h"

namespace vorbel {

// A 24-bit BMP file image: 14-byte file header, 40-byte information header
// (positive height, so rows bottom row first), pixel data at offset 54.
// `rows` holds the pixel rows bottom row first, each padded to a multiple of
// 4 bytes; empty when the sizes do not match `rows` or are not positive.
std::string bmp24_file_image(int width, int height, std::string_view rows);

// The screen's pixels in `area` (virtual-screen coordinates, which may be
// negative), 1:1, as bmp24_file_image makes them: pixel (0, 0) of the image
// is screen point (area.left, area.top). The process must be DPI aware, or
// the system hands out scaled pixels. Empty for an empty area or when the
// screen cannot be read. Safe from any thread.
std::string capture_screen_bmp(const ScreenRect& area);

// Every monitor: the virtual screen as it is now.
std::string capture_screen_bmp();

}  // namespace vorbel
