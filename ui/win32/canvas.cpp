/*
 * Implements the canvas control, whose window procedure forwards messages to the Canvas attached
 * through the window's user data. set_picture fills a bitmap selected into a memory DC. It either
 * converts plain 24-bit BMP bytes straight into the bitmap's pixels or draws the decoded picture
 * into it, and keeps the headers or the bytes so picture() can give the picture back. draw_line
 * records each line with the pen current at that moment and adds its padded bounds to a region
 * that clear invalidates. paint fills what the picture leaves uncovered, copies the background and
 * redraws the recorded lines.
 */
#include "ui/win32/canvas.h"

#include <windowsx.h>

#include <algorithm>
#include <utility>

#include "ui/bmp_file.h"
#include "ui/win32/picture.h"

namespace vorbel {

namespace {

constexpr wchar_t canvas_class_name[] = L"VorbelCanvas";

LRESULT CALLBACK canvas_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // The constructor sets the user data and the destructor zeroes it, so messages outside that
    // span get the default handling, with background erasing still suppressed.
    auto* canvas = reinterpret_cast<Canvas*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (canvas) return canvas->handle(message, wparam, lparam);
    if (message == WM_ERASEBKGND) return 1;
    return DefWindowProcW(window, message, wparam, lparam);
}

GdiObject<HRGN> empty_region() { return GdiObject<HRGN>(CreateRectRgn(0, 0, 0, 0)); }

}  // namespace

const wchar_t* Canvas::window_class() {
    static const bool registered = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = canvas_procedure;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = nullptr;  // every paint covers its whole area
        wc.lpszClassName = canvas_class_name;
        return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    (void)registered;
    return canvas_class_name;
}

// The starting pen is solid black and one pixel wide, so draw_line works before any set_pen.
Canvas::Canvas(HWND window) : window_(window), lines_region_(empty_region()) {
    auto pen = std::make_shared<Pen>();
    pen->handle = GdiObject<HPEN>(CreatePen(PS_SOLID, 0, RGB(0, 0, 0)));
    pen_ = std::move(pen);
    // The DC's initial bitmap is remembered so it can be reselected before a picture's bitmap is
    // released.
    if (background_dc_) original_bitmap_ = GetCurrentObject(background_dc_.get(), OBJ_BITMAP);
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

Canvas::~Canvas() {
    if (IsWindow(window_)) SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    if (background_dc_ && original_bitmap_) SelectObject(background_dc_.get(), original_bitmap_);
}

void Canvas::set_picture(std::string bmp) {
    // The old bitmap is deselected before the reset, and every field of the previous picture is
    // cleared, so an unreadable picture leaves an empty background.
    if (background_dc_ && original_bitmap_) SelectObject(background_dc_.get(), original_bitmap_);
    background_.reset();
    background_bits_ = nullptr;
    background_width_ = background_height_ = 0;
    kept_as_pixels_ = false;
    picture_headers_.clear();
    picture_bytes_.clear();

    bmp::Layout layout;
    const bool readable = bmp::read_layout(bmp, layout);
    unsigned char* bits = nullptr;
    // Without a readable layout or a memory DC, background_ stays empty and painting shows only
    // the button face.
    if (readable && background_dc_) background_.reset(create_surface_bitmap(layout.width, layout.height, &bits));
    if (background_) {
        background_bits_ = bits;
        background_width_ = layout.width;
        background_height_ = layout.height;
        SelectObject(background_dc_.get(), background_.get());
        // Only the headers of a plain 24-bit BMP are kept; picture_view rebuilds it from those
        // headers plus the bitmap's pixels.
        if (is_plain_bmp24(bmp)) {
            // Converted once here; the bytes are not kept besides.
            bmp24_to_pixels(bmp, bits);
            kept_as_pixels_ = true;
            picture_headers_.assign(bmp, 0, bmp::headers_size);
        } else if (std::unique_ptr<Picture> picture = Picture::from_bmp(bmp)) {
            picture->draw(background_dc_.get(), 0, 0);
            // Flushes pending GDI drawing so the bits read directly through background_bits_ hold
            // the drawn picture.
            GdiFlush();
        }
    }
    // Any picture not kept as pixels, an unreadable one included, keeps its bytes so picture()
    // returns it as set.
    if (!kept_as_pixels_) picture_bytes_ = std::move(bmp);

    lines_.clear();
    // The lines belong to the old background, and the whole canvas is invalidated because the
    // picture may differ everywhere.
    lines_region_ = empty_region();
    InvalidateRect(window_, nullptr, FALSE);
}

std::string Canvas::picture() const { return picture_bmp(picture_view()); }

CanvasPictureView Canvas::picture_view() const {
    CanvasPictureView view;
    if (kept_as_pixels_) {
        view.headers = picture_headers_;
        view.pixels = {background_bits_, background_width_, background_height_};
    } else {
        view.bmp = picture_bytes_;
    }
    return view;
}

void Canvas::clear() {
    if (lines_.empty()) return;
    // Only the lines' strips differ from the background; the invalidated
    // strips join those of the lines drawn next, and one paint does both.
    InvalidateRgn(window_, lines_region_.get(), FALSE);
    lines_.clear();
    lines_region_ = empty_region();
}

void Canvas::set_pen(int width, std::uint32_t colour_bgr) {
    auto pen = std::make_shared<Pen>();
    // Negative widths become 0, which CreatePen draws one pixel wide; the mask drops the high byte
    // to leave a plain BGR COLORREF.
    pen->width = std::max(0, width);
    pen->colour = static_cast<COLORREF>(colour_bgr & 0x00FFFFFF);
    pen->handle = GdiObject<HPEN>(CreatePen(PS_SOLID, pen->width, pen->colour));
    // When the pen cannot be created, the previous pen stays in use.
    if (!pen->handle) return;
    pen_ = std::move(pen);
}

RECT Canvas::line_bounds(const Line& line) const {
    // Example: width 3 gives margin 4, so a line from (10,10) to (20,10) covers {6, 6, 25, 15};
    // the extra 1 on the right and bottom is there because RECT excludes those edges.
    const int margin = std::max(1, line.pen->width) + 1;
    return RECT{std::min(line.x1, line.x2) - margin, std::min(line.y1, line.y2) - margin,
                std::max(line.x1, line.x2) + margin + 1, std::max(line.y1, line.y2) + margin + 1};
}

void Canvas::draw_line(int x1, int y1, int x2, int y2) {
    if (!pen_ || !pen_->handle) return;
    // Each line shares the pen it was drawn with, so a later set_pen does not change how it
    // repaints.
    lines_.push_back(Line{x1, y1, x2, y2, pen_});
    const RECT bounds = line_bounds(lines_.back());
    GdiObject<HRGN> strip(CreateRectRgnIndirect(&bounds));
    // OR-ing the strip into lines_region_ lets a later clear invalidate exactly what the lines
    // covered.
    if (strip && lines_region_) CombineRgn(lines_region_.get(), lines_region_.get(), strip.get(), RGN_OR);
    InvalidateRect(window_, &bounds, FALSE);
}

void Canvas::paint(HDC dc, const RECT& area) const {
    // The button face where the picture does not reach, then the picture,
    // then the lines; the paint's own clipping keeps it all to `area`.
    const RECT picture_area{0, 0, background_width_, background_height_};
    RECT inside{};
    const bool overlaps = background_ && IntersectRect(&inside, &area, &picture_area);
    // When the picture covers the whole paint area, no fill is needed.
    if (!overlaps || !EqualRect(&inside, &area)) {
        const int saved = SaveDC(dc);
        // Excluding the picture's part keeps the fill to the uncovered pixels.
        if (overlaps) ExcludeClipRect(dc, inside.left, inside.top, inside.right, inside.bottom);
        FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
        RestoreDC(dc, saved);
    }
    if (overlaps) {
        // Source and destination share coordinates because the picture sits at the inner top-left
        // corner.
        BitBlt(dc, inside.left, inside.top, inside.right - inside.left, inside.bottom - inside.top,
               background_dc_.get(), inside.left, inside.top, SRCCOPY);
    }
    if (lines_.empty()) return;
    const int saved = SaveDC(dc);
    SetROP2(dc, R2_COPYPEN);
    for (const Line& line : lines_) {
        SelectObject(dc, line.pen->handle.get());
        MoveToEx(dc, line.x1, line.y1, nullptr);
        LineTo(dc, line.x2, line.y2);
        // LineTo leaves out the end point; a thin line should reach it.
        if (line.pen->width <= 1) SetPixelV(dc, line.x2, line.y2, line.pen->colour);
    }
    RestoreDC(dc, saved);
}

LRESULT Canvas::handle(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_ERASEBKGND:
        return 1;  // WM_PAINT covers everything
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window_, &ps);
        if (dc) paint(dc, ps.rcPaint);
        EndPaint(window_, &ps);
        return 0;
    }
    case WM_LBUTTONDOWN:
        // Capturing the mouse keeps moves and the release arriving while the button is held
        // outside the canvas.
        SetCapture(window_);
        if (on_mouse) on_mouse(MouseAction::pressed, GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam));
        return 0;
    case WM_MOUSEMOVE:
        if (on_mouse) on_mouse(MouseAction::moved, GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam));
        return 0;
    case WM_LBUTTONUP:
        if (GetCapture() == window_) ReleaseCapture();
        if (on_mouse) on_mouse(MouseAction::released, GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam));
        return 0;
    default:
        return DefWindowProcW(window_, message, wparam, lparam);
    }
}

}  // namespace vorbel
