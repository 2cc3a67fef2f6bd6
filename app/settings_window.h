// settings_window: the user's own accounts with the two cloud services and
// the hotkey. Modal over main_window; 确定 checks, applies and saves, 取消
// (or Escape, or the close box) leaves everything as it was.
#pragma once

#include <memory>

#include "app/texts.h"
#include "app/user_settings.h"
#include "text/text_types.h"
#include "ui/toolkit.h"

namespace vorbel {

// Its control names and texts are in app/texts.txt, under settings_texts.
WindowDesign settings_window_design();

// What settings_window asks of the rest of the program; it must outlive the
// window.
class SettingsWindowServices {
public:
    virtual ~SettingsWindowServices() = default;
    struct Outcome {
        bool applied = true;  // false: nothing has changed
        Text message;         // for the user; empty when all went well
    };
    // The settings in effect now.
    virtual UserSettings user_settings() = 0;
    // Puts `settings` into effect and saves them. Not applied when the new
    // hotkey cannot be registered (another program holds it); applied with a
    // message when config.ini cannot keep them.
    virtual Outcome apply_user_settings(const UserSettings& settings) = 0;
};

// The field values as the user left them, checked: blanks around a value
// are dropped, an account is given whole or not at all, the hotkey reads
// (see parse_hotkey). `problem` is the message for the user when they are
// not acceptable.
struct SettingsEntry {
    Text ocr_api_key, ocr_secret_key, translate_appid, translate_key, hotkey;
};
struct CheckedSettings {
    UserSettings settings;
    Text problem;  // empty when `settings` may be applied
};
CheckedSettings check_settings_entry(const SettingsEntry& entry);

class SettingsWindow : public WindowHandler {
public:
    // `toolkit` and `services` must outlive the window.
    SettingsWindow(Toolkit& toolkit, SettingsWindowServices& services);

    void created(WindowId self) override;
    void clicked(const std::string& control) override;
    void key_pressed(int key) override;

private:
    void confirm();
    void close();

    Toolkit& toolkit_;
    SettingsWindowServices& services_;
    WindowId self_ = no_window;
};

// Loads settings_window modally; returns when it has closed. `handler` keeps
// the window's handler (the toolkit does not own it) until the next opening.
void show_settings_window(Toolkit& toolkit, std::unique_ptr<SettingsWindow>& handler,
                          SettingsWindowServices& services);

}  // namespace vorbel
