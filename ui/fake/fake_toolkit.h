// In-memory toolkit for tests: windows are records of control state, canvas
// operations and message boxes are logged, and posted tasks wait in a queue
// until the test runs them with run_posted().
#pragma once

#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ui/toolkit.h"
#include "ui/window_model.h"

namespace vorbel {

class FakeToolkit : public Toolkit {
public:
    struct Control {
        ControlDesign design;
        int left = 0, top = 0, width = 0, height = 0;
        bool visible = true;
        bool enabled = true;
        bool checked = false;
        std::string text;
        std::string picture;  // canvas background
    };
    struct Window {
        Window(const WindowDesign& design, WindowHandler& handler, bool modal)
            : design(design), handler(&handler), modal(modal), model(design, design_dpi) {}

        WindowDesign design;
        WindowHandler* handler = nullptr;
        bool modal = false;
        WindowModel model;  // the controls it holds, their containers and tab order
        Control self;
        std::map<std::string, Control> controls;
        std::vector<std::string> canvas_log;  // "pen 2 0000ffff", "clear", "line 1 2 3 4"
        bool centred = false;
        bool topmost = false;
    };

    // One primary monitor of the given size at (0, 0), at 96 DPI.
    FakeToolkit(int screen_width = 1920, int screen_height = 1080);

    WindowId load_window(const WindowDesign& design, WindowHandler& handler, bool modal) override;
    void destroy_window(WindowId window) override;
    bool window_exists(WindowId window) const override;
    // A modal load disables the other windows as the Win32 toolkit does, but
    // returns at once: the window stays open until the test destroys it.
    bool modal_open() const override;

    void set_left(WindowId window, const std::string& control, int value) override;
    void set_top(WindowId window, const std::string& control, int value) override;
    void set_width(WindowId window, const std::string& control, int value) override;
    void set_height(WindowId window, const std::string& control, int value) override;
    int width(WindowId window, const std::string& control) const override;
    int height(WindowId window, const std::string& control) const override;

    void set_visible(WindowId window, const std::string& control, bool visible) override;
    bool visible(WindowId window, const std::string& control) const override;
    void set_enabled(WindowId window, const std::string& control, bool enabled) override;
    bool enabled(WindowId window, const std::string& control) const override;

    void set_text(WindowId window, const std::string& control, const std::string& text) override;
    std::string text(WindowId window, const std::string& control) const override;
    void append_text(WindowId window, const std::string& control, const std::string& text) override;

    void set_checked(WindowId window, const std::string& control, bool checked) override;
    bool checked(WindowId window, const std::string& control) const override;

    void set_canvas_picture(WindowId window, const std::string& canvas, std::string bmp) override;
    std::string canvas_picture(WindowId window, const std::string& canvas) const override;
    void with_canvas_picture(WindowId window, const std::string& canvas,
                             const std::function<void(const CanvasPictureView&)>& use) const override;
    void clear_canvas(WindowId window, const std::string& canvas) override;
    void set_pen(WindowId window, const std::string& canvas, int width, std::uint32_t colour_bgr) override;
    void draw_line(WindowId window, const std::string& canvas, int x1, int y1, int x2, int y2) override;

    void centre_window(WindowId window) override;
    void set_topmost(WindowId window, bool topmost) override;
    void run_pending_events() override;

    int register_hotkey(WindowId window, int key, int modifiers) override;
    void unregister_hotkey(WindowId window, int id) override;
    void message_box(const std::string& text) override;
    bool copy_text(const std::string& text) override;

    ScreenLayout screen_layout() const override;
    std::string screenshot(const ScreenRect& area) override;

    void post(std::function<void()> task) override;
    void run_message_loop(WindowId window) override;

    // --- Test controls ---
    // Runs posted tasks, including those posted while running, until none is left.
    void run_posted();
    std::size_t posted_count() const;
    // The window most recently loaded from a design named `design_name`.
    WindowId find_window(const std::string& design_name) const;
    Window& window(WindowId id);
    Control& control(WindowId id, const std::string& name);
    // Delivers events as the platform would, though also to a disabled
    // window, so that a handler's own refusals can be seen.
    void click(WindowId id, const std::string& control);
    // The system's report of a press of the registered hotkey `id`: its
    // window hears it, whether enabled or not.
    void press_hotkey(int id);
    // Where Tab (Shift+Tab: `backwards`) takes the focus from `control`: the
    // next visible, enabled text field or button in design order; empty
    // when there is none.
    std::string next_tab_stop(WindowId id, const std::string& control, bool backwards) const;
    void show(WindowId id);  // makes the window visible and runs `shown`
    void hide(WindowId id);

    // Design names whose windows load_window() cannot make: it returns
    // no_window and runs no event, as the Win32 toolkit does when the
    // system refuses a window.
    std::set<std::string> refused_windows;
    std::vector<std::string> message_boxes;
    ScreenLayout layout;            // what screen_layout() returns; may change at any time
    std::string next_screenshot;    // what screenshot() returns
    std::vector<ScreenRect> screenshot_areas;  // the area of each screenshot() call
    std::vector<std::string> copied;  // every text put on the clipboard, in order
    // Identifier of the next registration, counting up from there; 0 refuses
    // every registration.
    int hotkey_result = 7;
    std::vector<int> registered_hotkeys;  // the key of every registration, in order
    struct Hotkey {
        WindowId window = no_window;
        int key = 0;
        int modifiers = 0;
    };
    std::map<int, Hotkey> hotkeys;  // registered now, by identifier
    // Combinations (key, modifiers) that another program holds.
    std::vector<std::pair<int, int>> taken_hotkeys;
    std::vector<std::string> event_log;  // "pending events", "topmost on", ...

private:
    Control* find(WindowId window, const std::string& control);
    const Control* find(WindowId window, const std::string& control) const;

    WindowId next_id_ = 1;
    std::map<WindowId, Window> windows_;
    ModalWindows modals_;
    mutable std::mutex posted_mutex_;
    std::deque<std::function<void()>> posted_;
};

}  // namespace vorbel
