// The canvas control: a background picture with pen lines drawn over it.
//
// The background is kept once, as 32-bit pixels in the display's own format,
// converted when the picture is set; painting copies from it without any
// conversion. A 24-bit BMP whose bytes those pixels give back (a screenshot)
// is not kept as bytes besides; any other picture is.
//
// The lines drawn since the last clear are kept as a list and drawn over
// the background by every paint. A clear followed by new lines repaints
// only the old and the new lines' strips, not the whole canvas: a rubber
// band dragged over a full-screen picture costs its outline, not its area.
//
// Every repaint, a clear's or the system's when part of the canvas is
// uncovered, shows the background with the lines drawn since the last
// clear. The background picture itself never receives a line.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/bmp_pixels.h"
#include "ui/win32/gdi_handles.h"

namespace vorbel {

enum class MouseAction { pressed, moved, released };

class Canvas {
public:
    // Window class of canvases; registered once per process.
    static const wchar_t* window_class();

    // Attaches to `window`, a window of window_class(); the canvas must
    // outlive it or be detached first.
    explicit Canvas(HWND window);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Left-button presses, moves and left-button releases in inner
    // coordinates.
    std::function<void(MouseAction, int x, int y)> on_mouse;

    // Replaces the background with the BMP file image `bmp` and repaints
    // the whole canvas from it, dropping the lines. A picture that cannot
    // be read leaves an empty background (button-face colour) but is still
    // what picture() returns.
    void set_picture(std::string bmp);
    // The background picture as it was set, byte for byte.
    std::string picture() const;
    // The background picture as it is kept; valid until the next
    // set_picture.
    CanvasPictureView picture_view() const;

    // Repaints from the background picture: the lines disappear.
    void clear();
    // Width 0 or 1 draws one pixel wide; colour as 0x00BBGGRR.
    void set_pen(int width, std::uint32_t colour_bgr);
    void draw_line(int x1, int y1, int x2, int y2);

    // For the window procedure.
    LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam);

private:
    struct Pen {
        GdiObject<HPEN> handle;
        int width = 0;
        COLORREF colour = 0;
    };
    struct Line {
        int x1, y1, x2, y2;
        std::shared_ptr<const Pen> pen;
    };

    void paint(HDC dc, const RECT& area) const;
    RECT line_bounds(const Line& line) const;

    HWND window_;
    std::string picture_bytes_;    // the picture as set, unless kept as pixels
    std::string picture_headers_;  // the headers as set, when kept as pixels
    MemoryDC background_dc_;
    GdiObject<HBITMAP> background_;
    HGDIOBJ original_bitmap_ = nullptr;
    const unsigned char* background_bits_ = nullptr;
    int background_width_ = 0;
    int background_height_ = 0;
    bool kept_as_pixels_ = false;
    std::shared_ptr<const Pen> pen_;
    std::vector<Line> lines_;       // drawn since the last clear
    GdiObject<HRGN> lines_region_;  // what they cover
};

}  // namespace vorbel
