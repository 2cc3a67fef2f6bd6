#include "app/application.h"

#include <deque>
#include <memory>
#include <optional>
#include <utility>

#include "app/about_window.h"
#include "app/main_window.h"
#include "app/settings.h"
#include "app/settings_window.h"
#include "app/user_settings.h"
#include "capture/capture_window.h"
#include "services/ocr_client.h"
#include "services/random_source.h"
#include "services/recognition_sequence.h"
#include "services/recognition_worker.h"
#include "services/service_context.h"
#include "tasks/update_check.h"

namespace vorbel {

namespace {

// Keeps `endpoints` until the process ends and gives the kept copy. Workers
// are never waited for and the program ends with some still running, after
// the Application is gone, so what they read must not end with it. Holds a
// few values per run at most (one per change of accounts). Called on the
// user-interface thread only.
const Endpoints& keep_for_process_life(Endpoints endpoints) {
    // Never destroyed: not even the static destructors at exit may pull the
    // values from under a worker.
    static auto* const kept = new std::deque<Endpoints>();
    kept->push_back(std::move(endpoints));
    return kept->back();
}

}  // namespace

// The program-wide values, and what the windows ask of the rest of the
// program.
struct Application::Parts final : MainWindowServices, CaptureServices, SettingsWindowServices {
    explicit Parts(Platform& p)
        : platform(p),
          settings(*p.profile, *p.clock, [&p] { p.toolkit->message_box(settings_unsaved_message); }),
          user_store(*p.profile, *p.protector, settings.settings_path()),
          user(user_store.load()),
          main_window(*p.toolkit, settings, *this) {
        use_accounts(user.accounts);
    }

    // Starts token prefetches behind the same guard as every other worker,
    // telling the token source when no thread could be had.
    static TokenSource::StartThread guarded_start(Platform& p) {
        return [start = p.start_thread](std::function<void()> routine) {
            return start_worker(start, std::move(routine));
        };
    }

    // Recognitions and translations from now on go with `accounts`, with
    // token sources of their own. Workers already running keep the context
    // they copied, so every endpoints value handed out is kept for the
    // process's life.
    void use_accounts(const UserAccounts& accounts) {
        const Endpoints& endpoints = keep_for_process_life(with_user_accounts(platform.endpoints, accounts));
        Platform& p = platform;
        context.emplace(ServiceContext{
            *p.transport, endpoints, random_between,
            make_token_source(*p.transport, endpoints, OcrAccountKind::general, {}, guarded_start(p)),
            make_token_source(*p.transport, endpoints, OcrAccountKind::accurate, {}, guarded_start(p)),
            p.text_reader, p.model_path, p.dictionary, p.dictionary_path});
    }

    // What main_window asks for.
    bool open_capture_window(RecognitionMode mode) override {
        return platform.toolkit->window_exists(vorbel::open_capture_window(*platform.toolkit, capture, *this, mode));
    }
    void open_about_window() override {
        Platform* p = &platform;
        show_about_window(*p->toolkit, p->endpoints.update_page, [p] {
            if (!p->notices_path.empty()) p->browser->open(p->notices_path);
        });
    }
    void open_settings_window() override { show_settings_window(*platform.toolkit, settings_handler, *this); }
    Hotkey hotkey() override { return user.hotkey; }
    bool cloud_unlimited() override { return user.accounts.own_recognition(); }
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
    void prefetch_access_token() override { context->accurate_tokens->prefetch(); }
    bool counts_quota(RecognitionMode mode) override { return mode_has_quota(mode) && !cloud_unlimited(); }
    int quota_left(RecognitionMode mode) override { return settings.quota_left(mode); }
    void charge_quota(RecognitionMode mode) override {
        if (counts_quota(mode)) settings.charge_quota(mode);
    }
    bool start_recognition(RecognitionJob job) override {
        // This recognition replaces every earlier one, whose panels are stale.
        job.replaced = recognitions.begin();
        // The worker gets its own copy of the context and of the job.
        return start_worker(platform.start_thread,
                            [context = *context, job = std::move(job)] { run_recognition(context, job); });
    }
    void show_main_window() override { platform.toolkit->set_visible(main_window.window(), "", true); }

    // What settings_window asks for.
    UserSettings user_settings() override { return user; }
    Outcome apply_user_settings(const UserSettings& wanted) override {
        // The hotkey first: when another program holds it, nothing changes.
        if (!main_window.change_hotkey(wanted.hotkey)) {
            return Outcome{false, Text(settings_texts::hotkey_taken_before) + hotkey_text(wanted.hotkey) +
                                      settings_texts::hotkey_taken_after};
        }
        if (wanted.accounts != user.accounts) use_accounts(wanted.accounts);
        user = wanted;
        main_window.show_counts();
        if (!user_store.save(wanted)) return Outcome{true, settings_texts::not_saved};
        return Outcome{};
    }

    Platform& platform;
    Settings settings;
    UserSettingsStore user_store;
    UserSettings user;  // in effect now
    std::optional<ServiceContext> context;
    RecognitionSequence recognitions;
    CaptureState capture;
    MainWindow main_window;
    std::unique_ptr<SettingsWindow> settings_handler;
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
