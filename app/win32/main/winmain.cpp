// vorbel.exe: puts the Windows pieces together and runs the program.
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <utility>

#include "app/about_window.h"
#include "app/application.h"
#include "app/platform_app.h"
#include "app/recognize_command.h"
#include "app/win32/main/console_command.h"
#include "app/win32/single_instance.h"
#include "dict/dict_file.h"
#include "dict/dictionary.h"
#include "net/endpoints.h"
#include "net/platform_net.h"
#include "services/tesseract/tesseract_reader.h"
#include "tasks/platform_browser.h"
#include "text/codepage.h"
#include "ui/platform_toolkit.h"
#include "ui/win32/dpi.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // With arguments it is a command that opens no window; it runs before
    // anything of the windowed program, so a running copy does not stop it.
    const std::vector<std::string> arguments = vorbel::program_arguments();
    // Started by the offline reader to try a model file away from the program.
    if (vorbel::is_model_check_call(arguments)) vorbel::run_model_check_process(arguments);
    if (vorbel::is_command_line(arguments)) ExitProcess(static_cast<UINT>(vorbel::run_console_command(arguments)));

    // Before any window exists, so every size and screenshot is physical.
    vorbel::make_process_dpi_aware();

    // The windowed program runs once per session; a second start hands over
    // to the first. Commands run before this, unhindered by a running copy.
    // A guard held by something that shows no Vorbel window is no running
    // copy: the start goes on rather than end showing nothing.
    const vorbel::SingleInstance instance;
    if (!instance.first() && vorbel::bring_running_copy_forward()) ExitProcess(0);

    std::unique_ptr<vorbel::Toolkit> toolkit = vorbel::make_platform_toolkit();
    std::unique_ptr<vorbel::ProfileStore> profile = vorbel::make_platform_profile_store();
    std::unique_ptr<vorbel::Clock> clock = vorbel::make_platform_clock();
    std::unique_ptr<vorbel::SecretProtector> protector = vorbel::make_platform_protector();
    const vorbel::NetTimeouts timeouts = vorbel::NetTimeouts::from_environment();
    std::unique_ptr<vorbel::HttpTransport> transport = vorbel::make_platform_transport(timeouts);
    std::unique_ptr<vorbel::PageReader> page_reader = vorbel::make_platform_page_reader(timeouts);
    std::unique_ptr<vorbel::Browser> browser = vorbel::make_platform_browser();

    vorbel::Platform platform;
    platform.toolkit = toolkit.get();
    platform.profile = profile.get();
    platform.protector = protector.get();
    platform.clock = clock.get();
    platform.transport = transport.get();
    platform.page_reader = page_reader.get();
    platform.browser = browser.get();
    platform.start_thread = [](std::function<void()> routine) {
        try {
            std::thread(std::move(routine)).detach();
            return true;
        } catch (...) {
            return false;  // no thread to be had: the caller is told, the program goes on
        }
    };
    platform.endpoints = vorbel::Endpoints::from_environment();
    // The model sits beside the program; it is loaded by the first offline
    // recognition, on its worker thread, so start-up does not wait for it.
    platform.model_path = profile->program_dir() + "\\" + vorbel::model_file_name;
    platform.notices_path = profile->program_dir() + "\\" + vorbel::notices_file_name;
    const auto reader = std::make_shared<vorbel::TesseractReader>(
        std::filesystem::path(vorbel::cp936_to_utf16(platform.model_path)), vorbel::make_child_model_check());
    platform.text_reader = reader;
    // The dictionary is one read of a few megabytes, with no parsing: done
    // here, so the first word selected is answered at once.
    platform.dictionary_path = profile->program_dir() + "\\" + vorbel::dict_file_name;
    platform.dictionary = std::make_shared<const vorbel::Dictionary>(
        vorbel::Dictionary::open(std::filesystem::path(vorbel::cp936_to_utf16(platform.dictionary_path))));

    const int code = vorbel::run_application(platform);
    // A read still running would go on for as long as the page takes; ended
    // in the middle of the library it could leave a lock taken that the
    // process's own ending then waits for. It is asked to stop, and given a
    // moment to.
    reader->stop(std::chrono::seconds(3));
    // Workers may still be running and are never waited for: end the process
    // here, before static destructors could pull anything from under them.
    ExitProcess(static_cast<UINT>(code));
}
