/*
 * Builds 24-bit BMP file images from pixel rows. It fills them by copying the screen into a
 * bottom-up 24-bit DIB section whose memory already has the file's row layout, so the bits go to
 * bmp24_file_image unchanged.
 */
#include "ui/win32/screenshot.h"

#include <windows.h>

#include <cstdint>

#include "ui/bmp_file.h"
#include "ui/win32/gdi_handles.h"
#include "ui/win32/monitors.h"

namespace vorbel {

namespace {

std::size_t row_stride_24(int width) {
    return static_cast<std::size_t>(bmp::row_stride(static_cast<std::uint64_t>(width), 24));
}

}  // namespace

std::string bmp24_file_image(int width, int height, std::string_view rows) {
    if (width <= 0 || height <= 0) return {};
    const std::size_t pixels_size = row_stride_24(width) * static_cast<std::size_t>(height);
    // rows must hold exactly the padded stride times the height: for width 3 that is 9 bytes
    // padded to 12 a row.
    if (rows.size() != pixels_size) return {};
    bmp::Headers headers;
    headers.width = width;
    headers.height = height;
    headers.bits = 24;
    headers.image_size = static_cast<std::uint32_t>(pixels_size);
    return bmp::file_image(headers, rows);
}

// The layout is read at each call, so a monitor added since the last capture is included.
std::string capture_screen_bmp() { return capture_screen_bmp(virtual_screen(read_screen_layout())); }

std::string capture_screen_bmp(const ScreenRect& area) {
    const int width = area.width;
    const int height = area.height;
    if (width <= 0 || height <= 0) return {};

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;  // positive: bottom-up, as the file stores it
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;

    WindowDC screen(nullptr);
    MemoryDC memory;
    if (!screen || !memory) return {};
    void* bits = nullptr;
    GdiObject<HBITMAP> bitmap(CreateDIBSection(screen.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap || !bits) return {};
    {
        // CAPTUREBLT below makes the copy include layered windows, which a plain copy leaves out.
        Selection selected(memory.get(), bitmap.get());
        // The screen's device context spans the virtual screen in its own
        // coordinates, so the area's corner is read where it lies.
        if (!BitBlt(memory.get(), 0, 0, width, height, screen.get(), area.left, area.top, SRCCOPY | CAPTUREBLT)) {
            return {};
        }
    }
    // GDI may batch drawing; the flush makes sure the copy has landed in the bits before they are
    // read.
    GdiFlush();
    const std::size_t size = row_stride_24(width) * static_cast<std::size_t>(height);
    return bmp24_file_image(width, height, std::string_view(static_cast<const char*>(bits), size));
}

}  // namespace vorbel
