// capture_window: the full-screen screenshot on which the user drags a
// rectangle, with the toolbar that cancels, recognizes or closes.
#pragma once

#include <memory>

#include "capture/capture_panel.h"
#include "capture/kept_buffer.h"
#include "services/recognition_job.h"
#include "services/recognition_mode.h"
#include "text/text_types.h"
#include "ui/toolkit.h"

namespace vorbel {

// What the capture window needs from the rest of the program; it must
// outlive every window it is given to. Every call is made on the
// user-interface thread.
class CaptureServices {
public:
    virtual ~CaptureServices() = default;
    // Starts fetching the accurate account's token on a worker; returns at
    // once. A recognition started before the token has come waits for it.
    virtual void prefetch_access_token() = 0;
    // Whether recognitions of the mode are counted against a daily
    // allowance now (the cloud modes, unless the user's own account is in use).
    virtual bool counts_quota(RecognitionMode mode) = 0;
    // Recognitions left today for the mode.
    virtual int quota_left(RecognitionMode mode) = 0;
    // Takes one recognition off the mode's count; done once its worker has
    // started (the worker never reads the count).
    virtual void charge_quota(RecognitionMode mode) = 0;
    // Starts the worker of `job.mode` on a thread of its own, not waited for;
    // false when no thread could be started.
    virtual bool start_recognition(RecognitionJob job) = 0;
    // Makes main_window visible again.
    virtual void show_main_window() = 0;
};

class CaptureWindow;

// The capture window's values that outlive it: they start at 0 or empty and
// keep their values from one opening to the next. User-interface thread only;
// workers get their own snapshot of the image.
struct CaptureState {
    CaptureState();
    ~CaptureState();

    int drag_active = 0;  // 1 from a press on the canvas until its release
    int select_x1 = 0, select_y1 = 0;  // latest press
    int select_x2 = 0, select_y2 = 0;  // latest release
    int cursor_x = 0, cursor_y = 0;    // latest mouse move over the canvas
    std::shared_ptr<const Bytes> cropped_image;  // latest recognized selection

    // The memory the crops are made in, kept from one recognition to the
    // next up to the crop of a few large screens, let go at the program's end.
    static constexpr std::size_t largest_kept_crop = 64u * 1024u * 1024u;
    KeptBuffer crop_memory{largest_kept_crop};

    // The handler of the latest opening; kept until the next one, since the
    // toolkit does not own handlers.
    std::unique_ptr<CaptureWindow> window;
};

// Events of capture_window. One object per opening.
class CaptureWindow final : public WindowHandler {
public:
    // Recognises with `mode`, the one chosen when it opened.
    CaptureWindow(Toolkit& toolkit, CaptureState& state, CaptureServices& services, RecognitionMode mode);

    WindowId id() const { return self_; }

    // Canvas to (0, 0), the screenshot of every monitor as its picture,
    // result panel hidden, then the token request started on a worker (only
    // for a mode that needs one): the window shows at once.
    void created(WindowId self) override;
    // Stretches the window over the screenshot's area (the whole virtual
    // screen as it was at creation), then the canvas over the window.
    void activated() override;
    void will_be_destroyed() override;
    void clicked(const std::string& control) override;
    void mouse_pressed(const std::string& control, int x, int y) override;
    void mouse_moved(const std::string& control, int x, int y) override;
    void mouse_released(const std::string& control, int x, int y) override;
    // Escape closes the window, as the close button does.
    void key_pressed(int key) override;

private:
    void cancel();
    void recognize();
    void close();
    void draw_band(int x1, int y1, int x2, int y2);
    void begin_selection();

    Toolkit& toolkit_;
    CaptureState& state_;
    CaptureServices& services_;
    const RecognitionMode mode_;
    WindowId self_ = no_window;
    std::shared_ptr<SelectionGeneration> selection_ = std::make_shared<SelectionGeneration>();
    // The virtual screen at creation: what the picture shows and the window covers.
    ScreenRect area_;
};

// Loads capture_window for `mode` without waiting for it to close and
// returns its identifier. While the window of an earlier opening still
// exists, that one is returned instead (with its own mode) and nothing new
// opens.
WindowId open_capture_window(Toolkit& toolkit, CaptureState& state, CaptureServices& services,
                             RecognitionMode mode);

}  // namespace vorbel
