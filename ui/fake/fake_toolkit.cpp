/*
 * Implements Toolkit in memory for tests. Windows live in a map by id. Each holds a `self` record
 * for the window, addressed by an empty control name, and one record per designed control. Every
 * setter and getter goes through find, so an unknown window or control is ignored or reads as
 * empty, zero or false. Modal loads disable other windows through ModalWindows, and destroying a
 * modal window enables them again. Posted tasks wait in a deque under a mutex until run_posted or
 * run_message_loop drains it. Public fields let a test steer results and read what happened.
 */
#include "ui/fake/fake_toolkit.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <utility>

namespace vorbel {

FakeToolkit::FakeToolkit(int screen_width, int screen_height) {
    layout.monitors.push_back(Monitor{{0, 0, screen_width, screen_height}, design_dpi, true});
}

WindowId FakeToolkit::load_window(const WindowDesign& design, WindowHandler& handler, bool modal) {
    // A refused design uses no id and calls no handler.
    if (refused_windows.count(design.name) != 0) return no_window;
    const WindowId id = next_id_++;
    Window& w = windows_.try_emplace(id, design, handler, modal).first->second;
    w.self.left = design.left;
    w.self.top = design.top;
    w.self.width = design.width;
    w.self.height = design.height;
    w.self.text = design.title;
    // The window starts hidden so that show() below sees a change and runs `shown`.
    w.self.visible = false;
    for (const std::string& name : w.model.creation_order()) {
        const ControlDesign& c = *w.model.control(name);
        Control& control = w.controls[name];
        control.design = c;
        control.left = c.left;
        control.top = c.top;
        control.width = c.width;
        control.height = c.height;
        control.visible = c.visible;
        control.text = c.text;
    }
    if (modal) {
        std::vector<WindowId> enabled_others;
        for (const auto& [other_id, other] : windows_) {
            // The new window is already in the map and enabled, so its own id is among those
            // passed. Each id that open() returns is then disabled.
            if (other.self.enabled) enabled_others.push_back(other_id);
        }
        for (WindowId other : modals_.open(id, enabled_others)) windows_.at(other).self.enabled = false;
    }
    // A handler may destroy the window while it runs, so `shown` and `activated` each run only if
    // the window still exists.
    handler.created(id);
    if (window_exists(id)) show(id);
    if (window_exists(id)) windows_.at(id).handler->activated();
    return id;
}

void FakeToolkit::destroy_window(WindowId window) {
    auto it = windows_.find(window);
    if (it == windows_.end()) return;
    // The handler runs while the window and its controls still exist. The windows that close()
    // returns are enabled again only if they still exist.
    it->second.handler->will_be_destroyed();
    for (WindowId other : modals_.close(window)) {
        if (Control* self = find(other, "")) self->enabled = true;
    }
    windows_.erase(window);
}

bool FakeToolkit::window_exists(WindowId window) const { return windows_.count(window) != 0; }

bool FakeToolkit::modal_open() const { return modals_.any_open(); }

FakeToolkit::Control* FakeToolkit::find(WindowId window, const std::string& control) {
    auto it = windows_.find(window);
    if (it == windows_.end()) return nullptr;
    // An empty control name means the window itself.
    if (control.empty()) return &it->second.self;
    auto c = it->second.controls.find(control);
    return c == it->second.controls.end() ? nullptr : &c->second;
}

const FakeToolkit::Control* FakeToolkit::find(WindowId window, const std::string& control) const {
    // Shares the non-const lookup, which changes nothing.
    return const_cast<FakeToolkit*>(this)->find(window, control);
}

void FakeToolkit::set_left(WindowId window, const std::string& control, int value) {
    if (Control* c = find(window, control)) c->left = value;
}
void FakeToolkit::set_top(WindowId window, const std::string& control, int value) {
    if (Control* c = find(window, control)) c->top = value;
}
void FakeToolkit::set_width(WindowId window, const std::string& control, int value) {
    if (Control* c = find(window, control)) c->width = value;
}
void FakeToolkit::set_height(WindowId window, const std::string& control, int value) {
    if (Control* c = find(window, control)) c->height = value;
}
int FakeToolkit::width(WindowId window, const std::string& control) const {
    const Control* c = find(window, control);
    return c ? c->width : 0;
}
int FakeToolkit::height(WindowId window, const std::string& control) const {
    const Control* c = find(window, control);
    return c ? c->height : 0;
}

void FakeToolkit::set_visible(WindowId window, const std::string& control, bool visible) {
    if (control.empty()) {
        // Goes through show() so that `shown` runs when the window becomes visible.
        if (visible) show(window); else hide(window);
        return;
    }
    if (Control* c = find(window, control)) c->visible = visible;
}
bool FakeToolkit::visible(WindowId window, const std::string& control) const {
    const Control* c = find(window, control);
    return c && c->visible;
}
void FakeToolkit::set_enabled(WindowId window, const std::string& control, bool enabled) {
    if (Control* c = find(window, control)) c->enabled = enabled;
}
bool FakeToolkit::enabled(WindowId window, const std::string& control) const {
    const Control* c = find(window, control);
    return c && c->enabled;
}

void FakeToolkit::set_text(WindowId window, const std::string& control, const std::string& text) {
    if (Control* c = find(window, control)) c->text = text;
}
std::string FakeToolkit::text(WindowId window, const std::string& control) const {
    const Control* c = find(window, control);
    return c ? c->text : std::string();
}
void FakeToolkit::append_text(WindowId window, const std::string& control, const std::string& text) {
    if (Control* c = find(window, control)) c->text += text;
}

void FakeToolkit::set_checked(WindowId window, const std::string& control, bool checked) {
    Control* c = find(window, control);
    // Only radio buttons hold a check, as on the platform.
    if (!c || c->design.kind != ControlKind::radio_button) return;
    if (checked) {
        // These names come from the same model whose creation order filled `controls`. Unchecking
        // clears only this button.
        for (const std::string& other : windows_.at(window).model.radios_cleared_by(control)) {
            find(window, other)->checked = false;
        }
    }
    c->checked = checked;
}
bool FakeToolkit::checked(WindowId window, const std::string& control) const {
    const Control* c = find(window, control);
    return c && c->checked;
}

void FakeToolkit::set_canvas_picture(WindowId window, const std::string& canvas, std::string bmp) {
    if (Control* c = find(window, canvas)) c->picture = std::move(bmp);
}
std::string FakeToolkit::canvas_picture(WindowId window, const std::string& canvas) const {
    const Control* c = find(window, canvas);
    return c ? c->picture : std::string();
}
void FakeToolkit::with_canvas_picture(WindowId window, const std::string& canvas,
                                      const std::function<void(const CanvasPictureView&)>& use) const {
    CanvasPictureView view;
    // Only the file image is given; `pixels` stays null, so kept_as_pixels() is false. An unknown
    // canvas gives an empty view.
    if (const Control* c = find(window, canvas)) view.bmp = c->picture;
    use(view);
}
void FakeToolkit::clear_canvas(WindowId window, const std::string& canvas) {
    if (find(window, canvas)) windows_.at(window).canvas_log.push_back("clear");
}
void FakeToolkit::set_pen(WindowId window, const std::string& canvas, int width, std::uint32_t colour_bgr) {
    if (!find(window, canvas)) return;
    char line[48];
    // For example, width 2 and colour 0x0000ffff log "pen 2 0000ffff".
    std::snprintf(line, sizeof line, "pen %d %08x", width, static_cast<unsigned>(colour_bgr));
    windows_.at(window).canvas_log.push_back(line);
}
void FakeToolkit::draw_line(WindowId window, const std::string& canvas, int x1, int y1, int x2, int y2) {
    if (!find(window, canvas)) return;
    char line[80];
    std::snprintf(line, sizeof line, "line %d %d %d %d", x1, y1, x2, y2);
    windows_.at(window).canvas_log.push_back(line);
}

void FakeToolkit::centre_window(WindowId window) {
    Control* w = find(window, "");
    // A hidden or unknown window is left where it is. At 1920 wide, a window 800 wide gets left =
    // 560.
    if (!w || !w->visible) return;
    const Monitor* primary = primary_monitor(layout);
    const ScreenRect screen = primary ? primary->area : ScreenRect{};
    w->left = screen.left + (screen.width - w->width) / 2;
    w->top = screen.top + (screen.height - w->height) / 2;
    windows_.at(window).centred = true;
    event_log.push_back("centre");
}
void FakeToolkit::set_topmost(WindowId window, bool topmost) {
    if (!window_exists(window)) return;
    windows_.at(window).topmost = topmost;
    event_log.push_back(topmost ? "topmost on" : "topmost off");
}
void FakeToolkit::run_pending_events() { event_log.push_back("pending events"); }

int FakeToolkit::register_hotkey(WindowId window, int key, int modifiers) {
    // A refusal uses no identifier. Accepted ones count up from hotkey_result, and a value of 0
    // refuses everything.
    if (!window_exists(window) || hotkey_result == 0) return 0;
    const std::pair<int, int> combination{key, modifiers};
    // As the system does: a combination held by another program, or already
    // registered by this one, is refused.
    if (std::find(taken_hotkeys.begin(), taken_hotkeys.end(), combination) != taken_hotkeys.end()) return 0;
    for (const auto& [id, held] : hotkeys) {
        if (held.key == key && held.modifiers == modifiers) return 0;
    }
    registered_hotkeys.push_back(key);
    const int id = hotkey_result++;
    hotkeys[id] = Hotkey{window, key, modifiers};
    return id;
}

void FakeToolkit::unregister_hotkey(WindowId window, int id) {
    auto found = hotkeys.find(id);
    // Only the window that registered `id` can remove it; any other call does nothing.
    if (found != hotkeys.end() && found->second.window == window) hotkeys.erase(found);
}

bool FakeToolkit::copy_text(const std::string& text) {
    copied.push_back(text);
    return true;
}

void FakeToolkit::message_box(const std::string& text) {
    // Takes the posted queue's mutex, so concurrent calls do not interleave pushes.
    std::lock_guard<std::mutex> lock(posted_mutex_);
    message_boxes.push_back(text);
}

ScreenLayout FakeToolkit::screen_layout() const { return layout; }

std::string FakeToolkit::screenshot(const ScreenRect& area) {
    screenshot_areas.push_back(area);
    // Returns the same text for every area; only the area is recorded.
    return next_screenshot;
}

void FakeToolkit::post(std::function<void()> task) {
    std::lock_guard<std::mutex> lock(posted_mutex_);
    posted_.push_back(std::move(task));
}

void FakeToolkit::run_message_loop(WindowId window) {
    (void)window;
    // Returns once the queue is empty instead of waiting for the window to close.
    run_posted();
}

void FakeToolkit::run_posted() {
    for (;;) {
        std::function<void()> task;
        {
            std::lock_guard<std::mutex> lock(posted_mutex_);
            if (posted_.empty()) return;
            task = std::move(posted_.front());
            posted_.pop_front();
        }
        // The lock is released before the task runs, so a task may post more tasks; the loop picks
        // them up on a later pass.
        task();
    }
}

std::size_t FakeToolkit::posted_count() const {
    std::lock_guard<std::mutex> lock(posted_mutex_);
    return posted_.size();
}

WindowId FakeToolkit::find_window(const std::string& design_name) const {
    // Ids count up, so walking the map backwards finds the latest window loaded from that design.
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
        if (it->second.design.name == design_name) return it->first;
    }
    return no_window;
}

FakeToolkit::Window& FakeToolkit::window(WindowId id) { return windows_.at(id); }

FakeToolkit::Control& FakeToolkit::control(WindowId id, const std::string& name) {
    Control* c = find(id, name);
    // Throws rather than returning null, so a test fails at a misspelt name.
    if (!c) throw std::out_of_range("no control " + name);
    return *c;
}

void FakeToolkit::click(WindowId id, const std::string& control) {
    if (!window_exists(id)) return;
    Control* c = find(id, control);
    // A radio button is checked before the handler hears the click, so the handler sees the new
    // state. Enabled state is not checked.
    if (c && c->design.kind == ControlKind::radio_button) set_checked(id, control, true);
    windows_.at(id).handler->clicked(control);
}

void FakeToolkit::press_hotkey(int id) {
    auto found = hotkeys.find(id);
    // A press for a window that no longer exists is dropped.
    if (found == hotkeys.end() || !window_exists(found->second.window)) return;
    windows_.at(found->second.window).handler->hotkey_pressed(id);
}

std::string FakeToolkit::next_tab_stop(WindowId id, const std::string& control, bool backwards) const {
    auto found = windows_.find(id);
    if (found == windows_.end()) return {};
    const WindowModel& model = found->second.model;
    return model.next_tab_stop(control, backwards, [&](const std::string& name) {
        const Control* c = find(id, name);
        if (!c || !c->enabled) return false;
        // A hidden group box hides what it holds.
        for (std::string shown = name; !shown.empty(); shown = model.holder(shown)) {
            if (!find(id, shown)->visible) return false;
        }
        return true;
    });
}

void FakeToolkit::show(WindowId id) {
    Control* w = find(id, "");
    // Returns early when already visible, so `shown` runs once for each change from hidden to
    // shown.
    if (!w || w->visible) return;
    w->visible = true;
    windows_.at(id).handler->shown();
}

void FakeToolkit::hide(WindowId id) {
    // Hiding runs no handler.
    if (Control* w = find(id, "")) w->visible = false;
}

}  // namespace vorbel
