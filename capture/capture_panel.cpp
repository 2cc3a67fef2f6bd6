#include "capture/capture_panel.h"

#include <future>
#include <utility>

#include "capture/capture_design.h"
#include "capture/capture_geometry.h"

namespace vorbel {

CapturePanel::CapturePanel(Toolkit& toolkit, WindowId window, std::shared_ptr<const SelectionGeneration> selection,
                           const ScreenRect& area, WindowPoint anchor)
    : target_(std::make_shared<const Target>(
          Target{&toolkit, window, selection, selection ? selection->value : 0, area, anchor})),
      ui_thread_(std::this_thread::get_id()) {}

bool CapturePanel::Target::current() const {
    return selection && toolkit->window_exists(window) && selection->value == generation;
}

void CapturePanel::show() {
    // Posted tasks hold the target, never the panel: a worker may drop its
    // panel before the user-interface thread gets round to them.
    target_->toolkit->post([target = target_] {
        if (!target->current()) return;
        Toolkit& toolkit = *target->toolkit;
        using capture_names::result_panel;
        // Sized for the monitor it goes to before it shows.
        const ScreenLayout layout = toolkit.screen_layout();
        const ScreenRect monitor = monitor_in_window(layout, target->area, target->anchor.x, target->anchor.y);
        const int dpi = dpi_in_window(layout, target->area, target->anchor.x, target->anchor.y);
        scale_control_group(toolkit, target->window, result_panel, dpi);
        const WindowPlace place =
            result_panel_place(monitor, toolkit.width(target->window, result_panel),
                               toolkit.height(target->window, result_panel), dpi);
        toolkit.set_visible(target->window, result_panel, true);
        toolkit.set_left(target->window, result_panel, place.left);
        toolkit.set_top(target->window, result_panel, place.top);
    });
}

void CapturePanel::append(const Text& text) {
    target_->toolkit->post([target = target_, text] {
        if (!target->current()) return;
        target->toolkit->append_text(target->window, capture_names::result_text, text);
    });
}

std::optional<Text> CapturePanel::read_text() {
    if (std::this_thread::get_id() == ui_thread_) return std::nullopt;
    auto answer = std::make_shared<std::promise<std::optional<Text>>>();
    std::future<std::optional<Text>> result = answer->get_future();
    // The task alone owns the promise: if it is discarded unrun, the future
    // learns of it instead of waiting forever.
    target_->toolkit->post([target = target_, answer = std::move(answer)] {
        if (!target->current()) {
            answer->set_value(std::nullopt);
            return;
        }
        answer->set_value(target->toolkit->text(target->window, capture_names::result_text));
    });
    try {
        return result.get();
    } catch (const std::future_error&) {
        // The task was destroyed without running: the loop has ended.
        return std::nullopt;
    }
}

}  // namespace vorbel
