// A capture window over the fake toolkit, with services that record what
// the window asks of them.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "capture/capture_design.h"
#include "capture/capture_window.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/mode_names.h"
#include "ui/fake/fake_toolkit.h"

namespace vorbel::test {

// Stands in for the capture window's services. Each call is counted or logged so tests can check
// what the window asked for, and the quota starts at 50 for normal and 10 for accurate.
struct RecordedServices final : CaptureServices {
    RecognitionMode mode = RecognitionMode::normal;
    std::map<RecognitionMode, int> quota{{RecognitionMode::normal, 50}, {RecognitionMode::accurate, 10}};
    int token_requests = 0;
    std::vector<RecognitionMode> charges;
    std::vector<RecognitionJob> jobs;
    int main_window_shown = 0;
    std::function<void()> on_token_request;
    bool thread_available = true;  // false: no worker thread can be started
    bool unlimited = false;        // true: the user's own account, nothing counted

    void prefetch_access_token() override {
        // Runs before token_requests is incremented, so a hook sees the count from before this
        // request.
        if (on_token_request) on_token_request();
        ++token_requests;
    }
    // While unlimited is set, no mode counts quota, whatever mode_has_quota says.
    bool counts_quota(RecognitionMode m) override { return mode_has_quota(m) && !unlimited; }
    // operator[] inserts 0 for a mode that is missing from the map.
    int quota_left(RecognitionMode m) override { return quota[m]; }
    void charge_quota(RecognitionMode m) override {
        charges.push_back(m);
        // There is no floor here: a charge at 0 leaves -1.
        --quota[m];
    }
    bool start_recognition(RecognitionJob job) override {
        // The job is dropped rather than recorded, so jobs stays empty when no thread can start.
        if (!thread_available) return false;
        jobs.push_back(std::move(job));
        return true;
    }
    void show_main_window() override { ++main_window_shown; }
};

class CaptureFixture {
public:
    explicit CaptureFixture(int screen_width = 320, int screen_height = 240)
        : toolkit(screen_width, screen_height) {
        // The screenshot the window takes when it opens: a 24-bit BMP the size of the screen.
        toolkit.next_screenshot = build_bmp(screen_width, screen_height, 24);
    }

    // Keeps the id so the other helpers can address this window; they all need open() to have run
    // first.
    WindowId open() { return window = open_capture_window(toolkit, state, recorded, recorded.mode); }

    void press(int x, int y) { handler().mouse_pressed(capture_names::canvas, x, y); }
    void move(int x, int y) { handler().mouse_moved(capture_names::canvas, x, y); }
    void release(int x, int y) { handler().mouse_released(capture_names::canvas, x, y); }
    void drag(int x1, int y1, int x2, int y2) {
        press(x1, y1);
        // Sends one move at the integer midpoint before the end point, so a drag from x 100 to x
        // 300 passes x 200.
        move((x1 + x2) / 2, (y1 + y2) / 2);
        move(x2, y2);
        release(x2, y2);
    }
    void click(const char* control) { toolkit.click(window, control); }
    WindowHandler& handler() { return *toolkit.window(window).handler; }

    std::vector<std::string>& canvas_log() { return toolkit.window(window).canvas_log; }
    bool visible(const char* control) { return toolkit.visible(window, control); }

    FakeToolkit toolkit;
    CaptureState state;
    RecordedServices recorded;
    WindowId window = no_window;
};

}  // namespace vorbel::test
