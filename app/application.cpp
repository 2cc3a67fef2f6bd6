#include "app/application.h"

#include <utility>

#include "app/about_window.h"
#include "app/main_window.h"
#include "app/settings.h"
#include "capture/capture_window.h"
#include "services/ocr_client.h"
#include "services/random_source.h"
#include "services/recognition_worker.h"
#include "services/service_context.h"
#include "tasks/update_check.h"

namespace vorbel {

// The program-wide values, and what the windows ask of the rest of the
// program.
struct Application::Parts final : MainWindowServices, CaptureServices {
    explicit Parts(Platform& p)
        : platform(p),
          settings(*p.profile, *p.clock, [&p] { p.toolkit->message_box(settings_unsaved_message); }),
          context{*p.transport,
                  platform.endpoints,
                  random_between,
                  make_token_source(*p.transport, platform.endpoints, OcrAccountKind::general, {}, guarded_start(p)),
                  make_token_source(*p.transport, platform.endpoints, OcrAccountKind::accurate, {}, guarded_start(p)),
                  p.text_reader,
                  p.model_path},
          main_window(*p.toolkit, settings, *this) {}

    // Starts token prefetches behind the same guard as every other worker.
    static std::function<void(std::function<void()>)> guarded_start(Platform& p) {
        return [start = p.start_thread](std::function<void()> routine) { start_worker(start, std::move(routine)); };
    }

    // What main_window asks for.
    void open_capture_window() override { vorbel::open_capture_window(*platform.toolkit, capture, *this); }
    void open_about_window() override { show_about_window(*platform.toolkit, platform.endpoints.update_page); }
    // The update check first, then the visit counter, each on its own thread.
    void start_background_tasks() override {
        Platform* p = &platform;
        start_worker(p->start_thread, [p] {
            check_update(
                *p->page_reader, p->endpoints, [p](const Text& message) { p->toolkit->message_box(message); },
                *p->browser);
        });
        start_worker(p->start_thread, [p] { count_visit(*p->transport, p->endpoints); });
    }

    // What capture_window asks for.
    void prefetch_access_token() override { context.accurate_tokens->prefetch(); }
    int quota_left(int mode) override { return settings.quota_left(mode); }
    void charge_quota(int mode) override { settings.charge_quota(mode); }
    bool start_recognition(RecognitionJob job) override {
        // The worker gets its own copy of the context and of the job.
        return start_worker(platform.start_thread,
                            [context = context, job = std::move(job)] { run_recognition(context, job); });
    }
    void show_main_window() override { platform.toolkit->set_visible(main_window.window(), "", true); }
    int recognition_mode() override { return main_window.recognition_mode(); }

    Platform& platform;
    Settings settings;
    ServiceContext context;
    CaptureState capture;
    MainWindow main_window;
};

Application::Application(Platform& platform) : parts_(std::make_unique<Parts>(platform)) {}

Application::~Application() = default;

WindowId Application::start() {
    return parts_->platform.toolkit->load_window(main_window_design(), parts_->main_window, false);
}

void Application::finish() {
    parts_->capture.cropped_image.reset();
}

int run_application(Platform& platform) {
    Application application(platform);
    const WindowId main = application.start();
    platform.toolkit->run_message_loop(main);
    application.finish();
    return 0;
}

}  // namespace vorbel
