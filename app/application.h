// The program, put together from the platform's pieces.
#pragma once

#include <functional>
#include <memory>

#include "app/worker.h"
#include "dict/dictionary.h"
#include "net/endpoints.h"
#include "text/text_types.h"
#include "ui/toolkit.h"

namespace vorbel {

class ProfileStore;
class SecretProtector;
class Clock;
class HttpTransport;
class PageReader;
class Browser;
class TextReader;

struct Platform {
    Toolkit* toolkit = nullptr;
    ProfileStore* profile = nullptr;
    SecretProtector* protector = nullptr;  // seals the user's accounts in config.ini
    Clock* clock = nullptr;
    HttpTransport* transport = nullptr;
    PageReader* page_reader = nullptr;
    Browser* browser = nullptr;
    // Runs a routine on a new thread that is never waited for; false when
    // no thread could be started.
    ThreadStarter start_thread;
    // The hosts and the built-in accounts; the user's own accounts, when
    // given in settings_window, take the built-in ones' place.
    Endpoints endpoints;
    // The offline recognizer, shared by every offline recognition, and its
    // model file (beside the program), named in the messages about it.
    std::shared_ptr<TextReader> text_reader;
    Text model_path;
    // The offline dictionary, read at start, and its file (beside the
    // program), named when it is missing or damaged. None: no dictionary lines.
    std::shared_ptr<const Dictionary> dictionary;
    Text dictionary_path;
    // The list of outside components and their licences (NOTICES.txt beside
    // the program), opened from about_window with the system's opener.
    Text notices_path;
};

// The windows and the program-wide values between start and end. Every
// platform piece must outlive the Application and every worker it starts;
// the program's entry keeps them until the process ends.
class Application {
public:
    explicit Application(Platform& platform);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Loads main_window (its created event starts the background tasks) and
    // returns its identifier.
    WindowId start();
    // The exit step: releases the latest image. Workers still
    // running keep their own copies.
    void finish();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

// start(), the message loop until main_window has been closed, finish().
// Returns the exit code (0).
int run_application(Platform& platform);

}  // namespace vorbel
