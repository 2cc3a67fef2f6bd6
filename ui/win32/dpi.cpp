#include "ui/win32/dpi.h"

#include "ui/screen_layout.h"

namespace vorbel {

namespace {

// The per-monitor functions come with newer systems (Windows 8.1 and 10);
// they are looked up at run time so that the program still starts on older
// ones, which fall back to the system DPI.
template <typename Function>
Function system_function(const wchar_t* module, const char* name) {
    HMODULE handle = GetModuleHandleW(module);
    if (!handle) handle = LoadLibraryW(module);
    if (!handle) return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(handle, name)));
}

// Values of the system's headers, which older SDKs lack.
const HANDLE per_monitor_aware_v2 = reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-4));
constexpr int process_per_monitor_dpi_aware = 2;
constexpr int monitor_effective_dpi = 0;

}  // namespace

void make_process_dpi_aware() {
    using SetContext = BOOL(WINAPI*)(HANDLE);
    if (auto set_context = system_function<SetContext>(L"user32.dll", "SetProcessDpiAwarenessContext")) {
        if (set_context(per_monitor_aware_v2)) return;
    }
    using SetAwareness = HRESULT(WINAPI*)(int);
    if (auto set_awareness = system_function<SetAwareness>(L"shcore.dll", "SetProcessDpiAwareness")) {
        if (SUCCEEDED(set_awareness(process_per_monitor_dpi_aware))) return;
    }
    SetProcessDPIAware();
}

int display_dpi() {
    HDC screen = GetDC(nullptr);
    if (!screen) return design_dpi;
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : design_dpi;
}

int monitor_dpi(HMONITOR monitor) {
    using GetMonitorDpi = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    static const auto get_dpi = system_function<GetMonitorDpi>(L"shcore.dll", "GetDpiForMonitor");
    UINT x = 0, y = 0;
    if (monitor && get_dpi && SUCCEEDED(get_dpi(monitor, monitor_effective_dpi, &x, &y)) && y > 0) {
        return static_cast<int>(y);
    }
    return display_dpi();
}

int window_dpi(HWND window) {
    using GetWindowDpi = UINT(WINAPI*)(HWND);
    static const auto get_dpi = system_function<GetWindowDpi>(L"user32.dll", "GetDpiForWindow");
    if (window && get_dpi) {
        const UINT dpi = get_dpi(window);
        if (dpi > 0) return static_cast<int>(dpi);
    }
    return monitor_dpi(window ? MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST) : nullptr);
}

}  // namespace vorbel
