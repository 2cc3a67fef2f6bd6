#include "capture/capture_window.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "capture/capture_design.h"
#include "capture/crop_bitmap.h"
#include "capture/capture_geometry.h"
#include "services/recognition_engines.h"

namespace vorbel {

using namespace capture_names;

namespace {

constexpr int band_pen_width = 2;
constexpr std::uint32_t band_pen_yellow = 0x0000FFFF;  // 0x00BBGGRR

}  // namespace

CaptureState::CaptureState()
    : cropped_image(std::make_shared<const Bytes>()) {}

CaptureState::~CaptureState() = default;

CaptureWindow::CaptureWindow(Toolkit& toolkit, CaptureState& state, CaptureServices& services,
                             RecognitionMode mode)
    : toolkit_(toolkit), state_(state), services_(services), mode_(mode) {}

void CaptureWindow::created(WindowId self) {
    self_ = self;
    toolkit_.set_left(self_, canvas, 0);
    toolkit_.set_top(self_, canvas, 0);
    // Every monitor, read now: one may have come or gone since the last opening.
    area_ = virtual_screen(toolkit_.screen_layout());
    toolkit_.set_canvas_picture(self_, canvas, toolkit_.screenshot(area_));
    toolkit_.set_visible(self_, result_panel, false);
    // A mode without a token (the offline one) asks the network for nothing.
    const RecognitionModeRow* row = mode_row(mode_);
    if (row && row->needs_token) services_.prefetch_access_token();
}

void CaptureWindow::activated() {
    // The window covers what the picture shows, so canvas coordinates stay
    // picture coordinates and the picture lies over the screen it was taken of.
    toolkit_.set_height(self_, "", area_.height);
    toolkit_.set_width(self_, "", area_.width);
    toolkit_.set_left(self_, "", area_.left);
    toolkit_.set_top(self_, "", area_.top);
    toolkit_.set_height(self_, canvas, toolkit_.height(self_, ""));
    toolkit_.set_width(self_, canvas, toolkit_.width(self_, ""));
}

void CaptureWindow::will_be_destroyed() {
    services_.show_main_window();
}

void CaptureWindow::clicked(const std::string& control) {
    if (control == cancel_button) cancel();
    else if (control == recognize_button) recognize();
    else if (control == close_button) close();
    else if (control == copy_button) toolkit_.copy_text(toolkit_.text(self_, result_text));
}

void CaptureWindow::key_pressed(int key) {
    if (key == key_escape) close();
}

void CaptureWindow::begin_selection() {
    // Panels handed to workers before this point now write nowhere.
    ++selection_->value;
}

void CaptureWindow::mouse_pressed(const std::string& control, int x, int y) {
    if (control != canvas) return;
    state_.drag_active = 1;
    toolkit_.set_visible(self_, toolbar, false);
    state_.select_x1 = x;
    state_.select_y1 = y;
    begin_selection();
    toolkit_.set_visible(self_, result_panel, false);
    toolkit_.set_text(self_, result_text, "");
    toolkit_.set_enabled(self_, recognize_button, true);
}

void CaptureWindow::mouse_moved(const std::string& control, int x, int y) {
    if (control != canvas) return;
    state_.cursor_x = x;
    state_.cursor_y = y;
    if (state_.drag_active != 1) return;
    toolkit_.set_pen(self_, canvas, band_pen_width, band_pen_yellow);
    toolkit_.clear_canvas(self_, canvas);
    draw_band(state_.select_x1, state_.select_y1, state_.cursor_x, state_.cursor_y);
}

void CaptureWindow::mouse_released(const std::string& control, int x, int y) {
    if (control != canvas) return;
    state_.select_x2 = x;
    state_.select_y2 = y;
    state_.drag_active = 0;
    // The band is only drawing: it goes to the last move, with whatever pen
    // the canvas has, exactly as the moves left it.
    draw_band(state_.select_x1, state_.select_y1, state_.cursor_x, state_.cursor_y);
    // The toolbar takes the scale of the monitor it goes to.
    const ScreenLayout layout = toolkit_.screen_layout();
    const ScreenRect monitor = monitor_in_window(layout, area_, state_.select_x2, state_.select_y2);
    const int dpi = dpi_in_window(layout, area_, state_.select_x2, state_.select_y2);
    scale_control_group(toolkit_, self_, toolbar, dpi);
    toolkit_.set_visible(self_, toolbar, true);
    const WindowPlace place = toolbar_place(state_.select_x2, state_.select_y2,
                                            std::min(state_.select_y1, state_.select_y2), monitor, dpi);
    toolkit_.set_left(self_, toolbar, place.left);
    toolkit_.set_top(self_, toolbar, place.top);
}

void CaptureWindow::draw_band(int x1, int y1, int x2, int y2) {
    toolkit_.draw_line(self_, canvas, x1, y1, x1, y2);
    toolkit_.draw_line(self_, canvas, x2, y1, x2, y2);
    toolkit_.draw_line(self_, canvas, x1, y1, x2, y1);
    toolkit_.draw_line(self_, canvas, x1, y2, x2, y2);
}

void CaptureWindow::cancel() {
    begin_selection();
    toolkit_.clear_canvas(self_, canvas);
    toolkit_.set_visible(self_, toolbar, false);
    toolkit_.set_text(self_, result_text, "");
    toolkit_.set_visible(self_, result_panel, false);
}

void CaptureWindow::recognize() {
    // The picture read back never holds the band.
    const ScreenRect r = selection_rect(state_.select_x1, state_.select_y1, state_.select_x2, state_.select_y2);
    // The previous crop lets go of its memory first (unless a recognition
    // still holds it), so the new one is made in the same pages.
    state_.cropped_image.reset();
    Bytes cropped;
    toolkit_.with_canvas_picture(self_, canvas, [&](const CanvasPictureView& picture) {
        cropped = crop_picture(picture, r.left, r.top, r.width, r.height, state_.crop_memory.take());
    });
    std::shared_ptr<const Bytes> image = state_.crop_memory.share(std::move(cropped));
    state_.cropped_image = image;
    toolkit_.set_enabled(self_, recognize_button, false);

    if (image->empty() || !has_recognition_engine(mode_)) return;
    if (services_.counts_quota(mode_)) {
        if (services_.quota_left(mode_) <= 0) {
            toolkit_.message_box(quota_used_up_message(mode_));
            return;
        }
    }
    RecognitionJob job;
    job.mode = mode_;
    job.image = image;
    // The panel goes to the monitor of the release corner, as the toolbar did.
    job.panel = std::make_shared<CapturePanel>(toolkit_, self_, selection_, area_,
                                               WindowPoint{state_.select_x2, state_.select_y2});
    // A recognition that never started is not charged.
    if (!services_.start_recognition(std::move(job))) return;
    if (services_.counts_quota(mode_)) services_.charge_quota(mode_);
}

void CaptureWindow::close() { toolkit_.destroy_window(self_); }

WindowId open_capture_window(Toolkit& toolkit, CaptureState& state, CaptureServices& services,
                             RecognitionMode mode) {
    if (state.window && toolkit.window_exists(state.window->id())) return state.window->id();
    state.window = std::make_unique<CaptureWindow>(toolkit, state, services, mode);
    return toolkit.load_window(capture_window_design_covering(virtual_screen(toolkit.screen_layout())), *state.window,
                               false);
}

}  // namespace vorbel
