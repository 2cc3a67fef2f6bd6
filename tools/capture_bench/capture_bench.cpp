// capture_bench: how long the screenshot and the showing of capture_window
// take, against a bare GDI copy of the same screen area and a minimal
// full-screen popup in the same run.
//
//   capture_bench [rounds]     prints one line per measurement, in ms
//
// Each round opens capture_window as the program does (screenshot of the
// whole virtual screen, canvas picture, window shown and painted) and closes
// it again; the copy is one BitBlt of the virtual screen into a 24-bit DIB;
// the minimal popup is what any program showing the screen still would do:
// the screen copied into a 32-bit bitmap, a popup without a background
// brush made at the screen's place and size, shown and painted from it. The
// measurements take turns within each round.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "capture/capture_design.h"
#include "capture/capture_window.h"
#include "ui/win32/dpi.h"
#include "ui/win32/gdi_handles.h"
#include "ui/win32/monitors.h"
#include "ui/win32/screenshot.h"
#include "ui/win32/win32_toolkit.h"

namespace {

double now_ms() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return 1000.0 * static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// No token request, no quota, no worker: the window alone.
class NoServices final : public vorbel::CaptureServices {
public:
    void prefetch_access_token() override {}
    bool counts_quota(vorbel::RecognitionMode) override { return false; }
    int quota_left(vorbel::RecognitionMode) override { return 0; }
    void charge_quota(vorbel::RecognitionMode) override {}
    bool start_recognition(vorbel::RecognitionJob) override { return false; }
    void show_main_window() override {}
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// A 24-bit bottom-up bitmap, as the program's screenshot is laid out.
HBITMAP bottom_up_24bit_bitmap(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
}

// The screen area copied into `bitmap`, as any program that shows the
// screen must first do; all of it let go when the copy goes.
class ScreenCopy {
public:
    ScreenCopy(const vorbel::ScreenRect& area, HBITMAP bitmap) : bitmap_(bitmap), selection_(memory_.get(), bitmap) {
        BitBlt(memory_.get(), 0, 0, area.width, area.height, screen_.get(), area.left, area.top,
               SRCCOPY | CAPTUREBLT);
    }
    HDC dc() const { return memory_.get(); }

private:
    vorbel::WindowDC screen_{nullptr};
    vorbel::MemoryDC memory_;
    vorbel::GdiObject<HBITMAP> bitmap_;
    vorbel::Selection selection_;
};

double bare_copy(const vorbel::ScreenRect& area) {
    const double start = now_ms();
    const ScreenCopy copy(area, bottom_up_24bit_bitmap(area.width, area.height));
    GdiFlush();
    return now_ms() - start;
}

constexpr wchar_t popup_class_name[] = L"CaptureBenchPopup";

HDC popup_source = nullptr;  // the copy the popup paints from

LRESULT CALLBACK popup_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        BitBlt(dc, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left,
               ps.rcPaint.bottom - ps.rcPaint.top, popup_source, ps.rcPaint.left, ps.rcPaint.top, SRCCOPY);
        EndPaint(window, &ps);
        return 0;
    }
    default:
        return DefWindowProcW(window, message, wparam, lparam);
    }
}

void register_popup_class() {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = popup_procedure;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = popup_class_name;
    RegisterClassExW(&wc);
}

void pump_messages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// From nothing to the popup painted with the screen's picture.
double minimal_popup(const vorbel::ScreenRect& area) {
    const double start = now_ms();
    const ScreenCopy copy(area, vorbel::create_surface_bitmap(area.width, area.height));
    popup_source = copy.dc();
    HWND popup = CreateWindowExW(0, popup_class_name, L"", WS_POPUP, area.left, area.top, area.width, area.height,
                                 nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ShowWindow(popup, SW_SHOW);
    UpdateWindow(popup);
    RedrawWindow(popup, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    pump_messages();
    GdiFlush();
    const double done = now_ms();
    DestroyWindow(popup);
    pump_messages();
    return done - start;
}

}  // namespace

int main(int argc, char** argv) {
    vorbel::make_process_dpi_aware();
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    const vorbel::ScreenRect area = vorbel::virtual_screen(vorbel::read_screen_layout());

    vorbel::Win32Toolkit toolkit;
    vorbel::CaptureState state;
    NoServices services;
    register_popup_class();
    std::vector<double> copies, screenshots, openings, popups, stretched_openings;
    for (int i = 0; i < rounds; ++i) {
        copies.push_back(bare_copy(area));
        popups.push_back(minimal_popup(area));
        const double shot_start = now_ms();
        const std::string shot = vorbel::capture_screen_bmp(area);
        screenshots.push_back(now_ms() - shot_start);
        const double start = now_ms();
        const vorbel::WindowId window = vorbel::open_capture_window(toolkit, state, services, vorbel::RecognitionMode::none);
        HWND hwnd = toolkit.native_handle(window, "");
        if (hwnd) RedrawWindow(hwnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        toolkit.run_pending_events();
        GdiFlush();
        openings.push_back(now_ms() - start);
        toolkit.destroy_window(window);
        toolkit.run_pending_events();

        // Made at its design size and stretched to the screen when shown.
        const double stretched_start = now_ms();
        vorbel::CaptureWindow handler(toolkit, state, services, vorbel::RecognitionMode::none);
        const vorbel::WindowId stretched = toolkit.load_window(vorbel::capture_window_design(), handler, false);
        HWND stretched_hwnd = toolkit.native_handle(stretched, "");
        if (stretched_hwnd) RedrawWindow(stretched_hwnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        toolkit.run_pending_events();
        GdiFlush();
        stretched_openings.push_back(now_ms() - stretched_start);
        toolkit.destroy_window(stretched);
        toolkit.run_pending_events();
    }
    std::printf("virtual screen %dx%d, %d rounds (median)\n", area.width, area.height, rounds);
    std::printf("bare GDI copy:                   %7.2f ms\n", median(copies));
    std::printf("screenshot as a BMP file image:   %7.2f ms\n", median(screenshots));
    std::printf("screenshot + show capture_window: %7.2f ms\n", median(openings));
    std::printf("difference:                       %7.2f ms\n", median(openings) - median(copies));
    std::printf("minimal full-screen popup:        %7.2f ms\n", median(popups));
    std::printf("capture_window / minimal popup:   %7.2fx\n", median(openings) / median(popups));
    std::printf("made at design size, stretched:   %7.2f ms   %.2fx the popup\n", median(stretched_openings),
                median(stretched_openings) / median(popups));
    return 0;
}
