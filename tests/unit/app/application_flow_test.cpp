// The whole road of a recognition through the assembled program, with every
// platform piece faked: main_window, capture_window, a real worker thread,
// the requests it makes and what reaches the result panel.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "app/application.h"
#include "app/fake/fake_clock.h"
#include "app/fake/fake_protector.h"
#include "app/fake/memory_profile_store.h"
#include "app/main_window.h"
#include "app/settings_window.h"
#include "capture/capture_design.h"
#include "net/fake/fake_transport.h"
#include "services/texts.h"
#include "tasks/fake/fake_browser.h"
#include "tasks/fake/fake_page_reader.h"
#include "tests/support/bmp_builder.h"
#include "text/encoders.h"
#include "text/md5.h"
#include "ui/fake/fake_toolkit.h"

namespace vorbel {
namespace {

namespace cw = capture_names;

const char* const config_file = "C:\\Vorbel\\config.ini";

// Starts real threads, as the program does, but keeps them so the test can
// wait for every one before it ends.
class Threads {
public:
    void start(std::function<void()> routine) {
        std::lock_guard<std::mutex> lock(mutex_);
        ++running_;
        threads_.emplace_back([this, routine = std::move(routine)] {
            routine();
            --running_;
        });
    }
    bool idle() const { return running_ == 0; }
    std::size_t started() {
        std::lock_guard<std::mutex> lock(mutex_);
        return threads_.size();
    }
    ~Threads() {
        for (std::thread& t : threads_) t.join();
    }

private:
    std::mutex mutex_;
    std::vector<std::thread> threads_;
    std::atomic<int> running_{0};
};

FakeAnswer stand_in(const HttpRequest& request) {
    FakeAnswer answer;
    if (request.path.rfind("/oauth/2.0/token", 0) == 0) {
        const bool accurate = request.path.find("Rk3mZ8qTw2LpVx9dNc4HbJ7s") != std::string::npos;
        answer.body = std::string("{\"access_token\":\"") + (accurate ? "tok-accurate" : "tok-general") +
                      "\",\"session_key\":\"s\",\"scope\":\"x\"}";
    } else if (request.path.rfind("/rest/2.0/ocr/v1/", 0) == 0) {
        answer.body =
            "{\"log_id\": 1, \"words_result\": [{\"words\": \"Hello\"}, {\"words\": \"big\"}, {\"words\": \"world\"}]}";
    } else if (request.path.rfind("/api/trans/vip/translate", 0) == 0) {
        answer.body = "{\"from\":\"en\",\"to\":\"zh\",\"trans_result\":[{\"src\":\"x\",\"dst\":\"\\u4f60\\u597d\"}]}";
    }
    return answer;
}

class ApplicationFlow : public ::testing::Test {
protected:
    ApplicationFlow() : transport(stand_in) {
        platform.toolkit = &toolkit;
        platform.profile = &store;
        platform.protector = &protector;
        platform.clock = &clock;
        platform.transport = &transport;
        platform.page_reader = &pages;
        platform.browser = &browser;
        platform.start_thread = [this](std::function<void()> routine) {
            if (!threads_available) return false;
            threads.start(std::move(routine));
            return true;
        };
        platform.endpoints = Endpoints::defaults();
        toolkit.next_screenshot = test::build_bmp(1920, 1080);
    }

    // Runs posted tasks on this (the user-interface) thread until every
    // worker has ended, as the message loop would.
    void run_until_workers_end() {
        for (int i = 0; i < 20000 && !threads.idle(); ++i) {
            toolkit.run_posted();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        toolkit.run_posted();
        ASSERT_TRUE(threads.idle());
    }

    void drag(WindowId capture, int x1, int y1, int x2, int y2) {
        FakeToolkit::Window& w = toolkit.window(capture);
        w.handler->mouse_pressed(cw::canvas, x1, y1);
        w.handler->mouse_moved(cw::canvas, (x1 + x2) / 2, (y1 + y2) / 2);
        w.handler->mouse_moved(cw::canvas, x2, y2);
        w.handler->mouse_released(cw::canvas, x2, y2);
    }

    std::vector<HttpRequest> requests_to(const std::string& path_prefix) {
        std::vector<HttpRequest> found;
        for (const HttpRequest& r : transport.requests()) {
            if (r.path.rfind(path_prefix, 0) == 0) found.push_back(r);
        }
        return found;
    }

    bool threads_available = true;
    Threads threads;  // declared first: joined last, after everything it uses is still alive
    FakeToolkit toolkit;
    MemoryProfileStore store;
    FakeProtector protector;
    FakeClock clock;
    FakeTransport transport;
    FakePageReader pages;
    FakeBrowser browser;
    Platform platform;
};

TEST_F(ApplicationFlow, StartShowsCountsAndRunsBothBackgroundTasks) {
    pages.set_page(platform.endpoints.update_page, "<span class=\"v\">\xE7\x89\x88\xE6\x9C\xAC\xE5\x8F\xB7\xEF\xBC\x9A" "1.1</span>");
    Application app(platform);
    const WindowId main = app.start();
    run_until_workers_end();

    EXPECT_EQ(toolkit.text(main, normal_left_label), "50");
    EXPECT_EQ(toolkit.text(main, accurate_left_label), "10");
    EXPECT_EQ(threads.started(), 2u);
    EXPECT_EQ(requests_to("/").size(), 1u) << "one visit-counter request";
    ASSERT_EQ(toolkit.message_boxes.size(), 1u);
    EXPECT_EQ(toolkit.message_boxes[0], "\xC8\xED\xBC\xFE\xD3\xD0\xD0\xC2\xB0\xE6\xB1\xBE\xA3\xA1");  // 软件有新版本！
    EXPECT_EQ(browser.opened(), std::vector<std::string>{platform.endpoints.update_page});
    app.finish();
}

TEST_F(ApplicationFlow, RecognitionFromButtonToTranslation) {
    Application app(platform);
    const WindowId main = app.start();
    run_until_workers_end();

    toolkit.click(main, recognize_button);
    const WindowId capture = toolkit.find_window(cw::window);
    ASSERT_NE(capture, no_window);
    EXPECT_FALSE(toolkit.visible(main, ""));
    run_until_workers_end();
    ASSERT_EQ(requests_to("/oauth/2.0/token").size(), 1u) << "the accurate token is fetched at the opening, on a worker";

    drag(capture, 100, 100, 300, 250);
    toolkit.click(capture, cw::recognize_button);
    EXPECT_EQ(store.read(config_file, "config", "fr0"), "49");
    run_until_workers_end();

    const std::vector<HttpRequest> ocr = requests_to("/rest/2.0/ocr/v1/general_basic");
    ASSERT_EQ(ocr.size(), 1u);
    EXPECT_NE(ocr[0].path.find("access_token=tok-general"), std::string::npos) << ocr[0].path;
    // 200 x 150 pixels at 24 bits: 90,054 bytes, 120,072 Base64 letters, each
    // written as three characters after "image=".
    EXPECT_EQ(ocr[0].body.size(), 6u + 3u * 120072u);
    EXPECT_EQ(toolkit.text(capture, cw::result_text), "Hello big world\r\n\xC4\xE3\xBA\xC3");  // 你好
    EXPECT_TRUE(toolkit.visible(capture, cw::result_panel));
    EXPECT_EQ(toolkit.control(capture, cw::result_panel).left, 675);
    // 130 above the bottom would leave 6 of its 136 rows off the screen.
    EXPECT_EQ(toolkit.control(capture, cw::result_panel).top, 944);

    toolkit.click(capture, cw::close_button);
    EXPECT_FALSE(toolkit.window_exists(capture));
    EXPECT_TRUE(toolkit.visible(main, ""));
    EXPECT_EQ(toolkit.text(main, normal_left_label), "49");
    app.finish();
}

TEST_F(ApplicationFlow, WorkerOutlivingItsWindowChangesNothing) {
    Application app(platform);
    const WindowId main = app.start();
    run_until_workers_end();
    toolkit.click(main, accurate_radio);
    toolkit.click(main, recognize_button);
    const WindowId capture = toolkit.find_window(cw::window);
    ASSERT_NE(capture, no_window);

    drag(capture, 10, 10, 60, 40);
    toolkit.click(capture, cw::recognize_button);
    // The window closes before the worker's changes reach it.
    toolkit.click(capture, cw::close_button);
    run_until_workers_end();

    const std::vector<HttpRequest> ocr = requests_to("/rest/2.0/ocr/v1/accurate_basic");
    ASSERT_EQ(ocr.size(), 1u);
    EXPECT_NE(ocr[0].path.find("access_token=tok-accurate"), std::string::npos) << ocr[0].path;
    EXPECT_TRUE(requests_to("/api/trans").empty()) << "a worker whose panel is gone stops before translating";
    EXPECT_EQ(store.read(config_file, "config", "fr1"), "9");
    EXPECT_TRUE(toolkit.visible(main, ""));
    app.finish();
}

// The system refuses capture_window: main_window, already hidden, comes
// back with the reason, nothing is charged, and a later click opens the
// window as usual.
TEST_F(ApplicationFlow, CaptureWindowThatCannotBeMadeBringsMainWindowBack) {
    Application app(platform);
    const WindowId main = app.start();
    run_until_workers_end();
    toolkit.refused_windows.insert(cw::window);
    toolkit.click(main, recognize_button);
    EXPECT_EQ(toolkit.find_window(cw::window), no_window);
    EXPECT_TRUE(toolkit.visible(main, ""));
    EXPECT_EQ(toolkit.message_boxes, std::vector<std::string>{capture_failed_message});
    EXPECT_EQ(store.read(config_file, "config", "fr0"), "50");

    toolkit.refused_windows.clear();
    toolkit.click(main, recognize_button);
    EXPECT_NE(toolkit.find_window(cw::window), no_window);
    EXPECT_FALSE(toolkit.visible(main, ""));
    run_until_workers_end();  // the opening's token fetch
    app.finish();
}

TEST_F(ApplicationFlow, NoWorkerThreadMeansNoCharge) {
    Application app(platform);
    const WindowId main = app.start();
    run_until_workers_end();
    threads_available = false;
    toolkit.click(main, recognize_button);
    const WindowId capture = toolkit.find_window(cw::window);
    ASSERT_NE(capture, no_window);
    drag(capture, 100, 100, 300, 250);
    toolkit.click(capture, cw::recognize_button);
    EXPECT_EQ(store.read(config_file, "config", "fr0"), "50");
    EXPECT_TRUE(requests_to("/rest/2.0/ocr/").empty());
    app.finish();
}

// The accurate token is fetched ahead when capture_window opens; when no
// thread can be had for that, the recognition that follows must not wait for
// a fetch that never began: it fetches the token itself.
TEST_F(ApplicationFlow, TokenFetchWithoutAThreadHoldsNoRecognitionBack) {
    Application app(platform);
    const WindowId main = app.start();
    run_until_workers_end();
    toolkit.click(main, accurate_radio);
    threads_available = false;
    toolkit.click(main, recognize_button);
    const WindowId capture = toolkit.find_window(cw::window);
    ASSERT_NE(capture, no_window);
    EXPECT_TRUE(requests_to("/oauth/2.0/token").empty());

    threads_available = true;
    drag(capture, 100, 100, 300, 250);
    toolkit.click(capture, cw::recognize_button);
    run_until_workers_end();
    const std::vector<HttpRequest> ocr = requests_to("/rest/2.0/ocr/v1/accurate_basic");
    ASSERT_EQ(ocr.size(), 1u);
    EXPECT_NE(ocr[0].path.find("access_token=tok-accurate"), std::string::npos) << ocr[0].path;
    EXPECT_EQ(toolkit.text(capture, cw::result_text), "Hello big world\r\n\xC4\xE3\xBA\xC3");  // 你好
    app.finish();
}

// Workers are never waited for, and the program ends with some still
// running: what they read must not end with the Application. Here every
// worker starts only after the Application is gone.
TEST_F(ApplicationFlow, WorkersStartingAfterTheEndFindWhatTheyNeed) {
    std::vector<std::function<void()>> held;
    platform.start_thread = [&held](std::function<void()> routine) {
        held.push_back(std::move(routine));
        return true;
    };
    {
        Application app(platform);
        const WindowId main = app.start();
        toolkit.click(main, accurate_radio);
        toolkit.click(main, recognize_button);
        const WindowId capture = toolkit.find_window(cw::window);
        ASSERT_NE(capture, no_window);
        drag(capture, 100, 100, 300, 250);
        toolkit.click(capture, cw::recognize_button);
        toolkit.click(capture, cw::close_button);
        app.finish();
    }
    ASSERT_EQ(held.size(), 4u) << "update check, visit counter, token prefetch, recognition";
    for (std::function<void()>& routine : held) threads.start(std::move(routine));
    run_until_workers_end();

    // The stand-in's tokens state no lifetime, so the recognition may fetch
    // one of its own after the prefetch: one or two requests, each whole.
    const std::vector<HttpRequest> tokens = requests_to("/oauth/2.0/token");
    ASSERT_FALSE(tokens.empty());
    for (const HttpRequest& token : tokens) {
        EXPECT_NE(token.path.find("client_id=Rk3mZ8qTw2LpVx9dNc4HbJ7s"), std::string::npos) << token.path;
    }
    const std::vector<HttpRequest> ocr = requests_to("/rest/2.0/ocr/v1/accurate_basic");
    ASSERT_EQ(ocr.size(), 1u);
    EXPECT_EQ(ocr[0].host, Endpoints::defaults().ocr_host);
}

// Whatever a worker meets (here the memory for an answer running out), it
// ends that worker only: the program, its windows and later workers go on.
TEST_F(ApplicationFlow, FailingWorkerEndsOnlyItself) {
    Application app(platform);
    const WindowId main = app.start();
    run_until_workers_end();
    toolkit.click(main, recognize_button);
    const WindowId capture = toolkit.find_window(cw::window);
    ASSERT_NE(capture, no_window);

    transport.set_responder([](const HttpRequest&) -> FakeAnswer { throw std::bad_alloc(); });
    drag(capture, 100, 100, 300, 250);
    toolkit.click(capture, cw::recognize_button);
    run_until_workers_end();
    EXPECT_EQ(toolkit.text(capture, cw::result_text), "");

    transport.set_responder(stand_in);
    toolkit.click(capture, cw::cancel_button);
    drag(capture, 100, 100, 300, 250);
    toolkit.click(capture, cw::recognize_button);
    run_until_workers_end();
    EXPECT_EQ(toolkit.text(capture, cw::result_text), "Hello big world\r\n\xC4\xE3\xBA\xC3");  // 你好
    EXPECT_EQ(store.read(config_file, "config", "fr0"), "48");
    app.finish();
}

// The value of `key` in a query whose values are percent-encoded byte by byte.
std::string query_value(const std::string& path, const std::string& key) {
    const std::size_t at = path.find("&" + key + "=");
    if (at == std::string::npos) return {};
    const std::size_t start = at + key.size() + 2;
    const std::string encoded = path.substr(start, path.find('&', start) - start);
    std::string value;
    for (std::size_t i = 0; i + 3 <= encoded.size(); i += 3) {
        value += static_cast<char>(std::stoi(encoded.substr(i + 1, 2), nullptr, 16));
    }
    return value;
}

// The user's own accounts entered in settings_window: recognitions and
// translations go with them at once and after a restart, the cloud modes are
// not counted, and config.ini keeps them sealed beside untouched [config] keys.
TEST_F(ApplicationFlow, OwnAccountsFromTheSettingsWindowAreUsedAndKept) {
    namespace st = settings_texts;
    const std::string api_key = "MyOwnApiKey0001";
    const std::string secret_key = "MyOwnSecretKey0002";
    const std::string appid = "20991231000000042";
    const std::string translate_key = "MyOwnTransKey0003";
    {
        Application app(platform);
        const WindowId main = app.start();
        run_until_workers_end();
        const Text config_before = store.file_text(config_file);

        toolkit.window(main).handler->menu_selected(settings_menu_item);
        const WindowId settings = toolkit.find_window("settings_window");
        ASSERT_TRUE(toolkit.window_exists(settings));
        toolkit.control(settings, st::ocr_key_field).text = api_key;
        toolkit.control(settings, st::ocr_secret_field).text = secret_key;
        toolkit.control(settings, st::appid_field).text = appid;
        toolkit.control(settings, st::translate_key_field).text = translate_key;
        toolkit.control(settings, st::hotkey_field).text = "Ctrl+Alt+T";
        toolkit.click(settings, st::ok_button);
        EXPECT_FALSE(toolkit.window_exists(settings));
        EXPECT_TRUE(toolkit.message_boxes.empty());
        EXPECT_EQ(toolkit.text(main, normal_left_label), unlimited_text);
        EXPECT_EQ(toolkit.text(main, accurate_left_label), unlimited_text);

        const Text file = store.file_text(config_file);
        EXPECT_EQ(file.substr(0, config_before.size()), config_before) << "the [config] keys stay as they were";
        for (const std::string& secret : {api_key, secret_key, appid, translate_key}) {
            EXPECT_EQ(file.find(secret), Text::npos) << secret << " in clear in\n" << file;
        }
        ASSERT_EQ(toolkit.hotkeys.size(), 1u);
        EXPECT_EQ(toolkit.hotkeys.begin()->second.modifiers, modifier_ctrl | modifier_alt);

        // A normal recognition with fr0 at 0 still goes, and is not charged.
        store.write(config_file, "config", "fr0", "0");
        toolkit.click(main, recognize_button);
        const WindowId capture = toolkit.find_window(cw::window);
        ASSERT_TRUE(toolkit.window_exists(capture));
        run_until_workers_end();
        drag(capture, 100, 100, 300, 250);
        toolkit.click(capture, cw::recognize_button);
        run_until_workers_end();
        EXPECT_EQ(store.read(config_file, "config", "fr0"), "0");
        EXPECT_EQ(toolkit.text(capture, cw::result_text), "Hello big world\r\n\xC4\xE3\xBA\xC3");  // 你好

        const std::vector<HttpRequest> tokens = requests_to("/oauth/2.0/token");
        ASSERT_FALSE(tokens.empty());
        for (const HttpRequest& token : tokens) {
            EXPECT_NE(token.path.find("client_id=" + api_key + "&client_secret=" + secret_key), std::string::npos)
                << token.path;
        }
        const std::vector<HttpRequest> translations = requests_to("/api/trans/vip/translate");
        ASSERT_EQ(translations.size(), 1u);
        const std::string& path = translations[0].path;
        EXPECT_EQ(query_value(path, "appid"), appid);
        const std::string salt = query_value(path, "salt");
        EXPECT_EQ(query_value(path, "sign"), md5_text(appid + "Hello big world\r\n" + salt + translate_key));
        toolkit.click(capture, cw::close_button);
        toolkit.destroy_window(main);
        app.finish();
    }
    // Started again: the accounts and the hotkey come back from config.ini.
    const std::size_t seen = transport.requests().size();
    toolkit.hotkeys.clear();
    Application again(platform);
    const WindowId main = again.start();
    run_until_workers_end();
    EXPECT_EQ(toolkit.text(main, normal_left_label), unlimited_text);
    ASSERT_EQ(toolkit.hotkeys.size(), 1u);
    EXPECT_EQ(toolkit.hotkeys.begin()->second.key, 'T');
    toolkit.click(main, recognize_button);
    run_until_workers_end();
    const std::vector<HttpRequest> all = transport.requests();
    ASSERT_EQ(all.size(), seen + 2) << "the visit counter and the token at the opening";
    const HttpRequest& token = all.back().path.rfind("/oauth/2.0/token", 0) == 0 ? all.back() : all[seen];
    EXPECT_NE(token.path.find("client_id=" + api_key), std::string::npos) << token.path;
    again.finish();
}

}  // namespace
}  // namespace vorbel
