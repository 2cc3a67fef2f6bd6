// main_window: the choice of recognition mode, today's remaining counts, the
// recognize button, the F hotkey and the about menu.
#pragma once

#include <cstdint>

#include "app/hotkey.h"
#include "app/settings.h"
#include "app/texts.h"
#include "text/program_version.h"
#include "text/text_types.h"
#include "ui/toolkit.h"

namespace vorbel {

inline constexpr const char* main_window_title = program_title;
// Its control names and texts are in app/texts.txt.
// The window's design, with every control, font and the menu.
WindowDesign main_window_design();

// The recognize button's caption for `hotkey`: the key itself when it is one
// or two characters without modifiers ("识别     F8键激活", one character a
// line in the narrow button), "识别     热键激活" for any other hotkey, and
// "识别" alone when there is none.
Text recognize_caption_for(const Hotkey& hotkey);

// What main_window asks of the rest of the program; it must outlive the
// window.
class MainWindowServices {
public:
    virtual ~MainWindowServices() = default;
    // Loads capture_window for `mode`, non-modally and without owner.
    // main_window is already hidden when it is called. False when the window
    // could not be made.
    virtual bool open_capture_window(RecognitionMode mode) = 0;
    // Starts the update check and the visit counter on threads of their
    // own, not waited for.
    virtual void start_background_tasks() = 0;
    // Loads about_window modally, without owner; returns when it is closed.
    virtual void open_about_window() = 0;
    // Loads settings_window modally over main_window; returns when it is
    // closed.
    virtual void open_settings_window() = 0;
    // The hotkey registered at creation: the user's choice, F by default.
    virtual Hotkey hotkey() = 0;
    // True while the user's own recognition account is in use: the two cloud
    // modes then have no daily limit and nothing is counted.
    virtual bool cloud_unlimited() = 0;
};

class MainWindow : public WindowHandler {
public:
    // `toolkit`, `settings` and `services` must outlive the window.
    MainWindow(Toolkit& toolkit, const Settings& settings, MainWindowServices& services);

    // The mode chosen: what capture_window recognises with.
    RecognitionMode recognition_mode() const { return recognition_mode_; }
    // The identifier the hotkey was registered with; 0 when it could not be
    // or there is none.
    int hotkey_id() const { return hotkey_id_; }
    // Registers `hotkey` in place of the current one (none: gives the
    // current one back). False when it cannot be registered; the current one
    // then stays.
    bool change_hotkey(const Hotkey& hotkey);
    // Shows the remaining counts afresh, or "不限次数" while the cloud modes
    // are not limited.
    void show_counts();
    // The window, once created; no_window before.
    WindowId window() const { return self_; }

    void created(WindowId self) override;
    void shown() override;
    void clicked(const std::string& control) override;
    void hotkey_pressed(int id) override;
    void menu_selected(const std::string& item) override;
    void will_be_destroyed() override;
    // Logging off or shutting down: the chosen mode is saved as at closing.
    void session_ending() override;

private:
    void save_chosen_mode();
    void show_counts_as(bool unlimited);
    // The hotkey given back while settings_window is open, and taken again.
    void pause_hotkey();
    void resume_hotkey();
    void select_stored_option(const DayStart& day);
    // The mode whose radio button is checked; none when no button is.
    RecognitionMode checked_mode() const;
    // Opens capture_window when the mode has recognitions left (the offline
    // mode always has).
    void recognize_with(RecognitionMode mode);
    void bring_to_front();

    Toolkit& toolkit_;
    const Settings& settings_;
    MainWindowServices& services_;
    WindowId self_ = no_window;
    RecognitionMode recognition_mode_ = RecognitionMode::none;
    int hotkey_id_ = 0;
    Hotkey hotkey_ = no_hotkey;  // the one hotkey_id_ stands for
    bool hotkey_paused_ = false;
};

}  // namespace vorbel
