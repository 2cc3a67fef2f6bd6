/*
 * Builds the settings window's layout, fills its fields from the settings in effect when the
 * toolkit reports the window created, and on 确定 or Return reads the five fields back and checks
 * them with check_settings_entry. Settings that pass go to the services, and the window closes
 * only when they report them applied. A problem found by the check is shown in a message box and
 * the window stays open for another try. Cancel and Escape destroy the window without applying
 * anything. show_settings_window makes a fresh handler for each opening and loads the design
 * modally.
 */
#include "app/settings_window.h"

#include <cctype>
#include <string_view>
#include <utility>

#include "text/dbcs.h"

namespace vorbel {

using namespace settings_texts;

namespace {

// Return's key code: pressing it in the window confirms, as the OK button does.
constexpr int key_return = 0x0D;

// Starts from control_design and adds the control's text: labels, buttons and group boxes pass
// their caption, fields leave it empty.
ControlDesign control(const char* name, ControlKind kind, const char* container, int left, int top, int width,
                      int height, Text text = Text()) {
    ControlDesign design = control_design(name, kind, container, left, top, width, height);
    design.text = std::move(text);
    return design;
}

// Every text field is 22 high; `masked` is set only for the secret field and the translation key
// field.
ControlDesign field(const char* name, const char* container, int left, int top, int width, bool masked) {
    ControlDesign design = control(name, ControlKind::text_field, container, left, top, width, 22);
    design.masked = masked;
    return design;
}

// The cast to unsigned char keeps bytes of 0x80 and above (code page 936 lead bytes) from reaching
// isspace as negative values. An all-blank value becomes empty, which the check then treats as a
// half not given.
Text trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return Text(text);
}

// Whether `value` holds what no service account holds: a control character
// or a blank (ASCII or ideographic). Such a value is a slip of the keyboard
// or the clipboard, and would only make every request of the account fail.
bool has_blank_or_control(std::string_view value) {
    // Steps by whole characters, so the two-byte test only starts at a character's first byte: in
    // "\xB0\xA1\xA1\xA2" the A1 A1 that spans two characters is not taken for a blank.
    for (std::size_t at = 0; at < value.size(); at += char_length_at(value, at)) {
        const auto byte = static_cast<unsigned char>(value[at]);
        // 0x00 to 0x20 covers every ASCII control character and the space; 0x7F is DEL.
        if (byte <= 0x20 || byte == 0x7F) return true;
        // A1 A1 is the ideographic space in code page 936.
        if (value.substr(at, 2) == "\xA1\xA1") return true;
    }
    return false;
}

}  // namespace

// Controls naming a group as their container reuse the same offsets in both groups (captions at
// 12, fields at 152, rows at 22 and 52), so their positions are taken within the group; the rest
// are placed in the window.
WindowDesign settings_window_design() {
    WindowDesign design = window_design("settings_window", window_title, 80, 80, 392, 362);
    using K = ControlKind;
    constexpr int caption_left = 12, caption_width = 138, field_left = 152, field_width = 196;
    design.controls = {
        control(ocr_group, K::group_box, "", 8, 8, 360, 86, ocr_group_caption),
        control(ocr_key_label, K::label, ocr_group, caption_left, 26, caption_width, 17, ocr_key_caption),
        field(ocr_key_field, ocr_group, field_left, 22, field_width, false),
        control(ocr_secret_label, K::label, ocr_group, caption_left, 56, caption_width, 17, ocr_secret_caption),
        field(ocr_secret_field, ocr_group, field_left, 52, field_width, true),
        control(translate_group, K::group_box, "", 8, 100, 360, 86, translate_group_caption),
        control(appid_label, K::label, translate_group, caption_left, 26, caption_width, 17, appid_caption),
        field(appid_field, translate_group, field_left, 22, field_width, false),
        control(translate_key_label, K::label, translate_group, caption_left, 56, caption_width, 17,
                translate_key_caption),
        field(translate_key_field, translate_group, field_left, 52, field_width, true),
        control(hotkey_caption_label, K::label, "", 20, 200, 80, 17, hotkey_caption),
        field(hotkey_field, "", 104, 196, 130, false),
        control(hotkey_hint_label, K::label, "", 20, 226, 348, 17, hotkey_hint),
        control(accounts_note_label, K::label, "", 20, 248, 348, 36, note),
        control(ok_button, K::button, "", 200, 292, 80, 26, ok_caption),
        control(cancel_button, K::button, "", 288, 292, 80, 26, cancel_caption),
    };
    return design;
}

// Trims all four account values, then rejects in a fixed order: a half-given recognition account,
// a half-given translation account, a blank or control inside either account, then a hotkey
// parse_hotkey refuses. Only the first problem is reported. On a problem `settings` still holds
// the trimmed accounts but the default hotkey, so it must not be applied.
CheckedSettings check_settings_entry(const SettingsEntry& entry) {
    CheckedSettings checked;
    UserAccounts& accounts = checked.settings.accounts;
    accounts.ocr_api_key = trimmed(entry.ocr_api_key);
    accounts.ocr_secret_key = trimmed(entry.ocr_secret_key);
    accounts.translate_appid = trimmed(entry.translate_appid);
    accounts.translate_key = trimmed(entry.translate_key);
    // Exactly one half empty, e.g. key "abc" with a secret of only spaces, which trimming has
    // already made empty.
    if (accounts.ocr_api_key.empty() != accounts.ocr_secret_key.empty()) {
        checked.problem = half_ocr_account;
        return checked;
    }
    if (accounts.translate_appid.empty() != accounts.translate_key.empty()) {
        checked.problem = half_translate_account;
        return checked;
    }
    if (has_blank_or_control(accounts.ocr_api_key) || has_blank_or_control(accounts.ocr_secret_key)) {
        checked.problem = blank_in_ocr_account;
        return checked;
    }
    if (has_blank_or_control(accounts.translate_appid) || has_blank_or_control(accounts.translate_key)) {
        checked.problem = blank_in_translate_account;
        return checked;
    }
    const std::optional<Hotkey> hotkey = parse_hotkey(entry.hotkey);
    if (!hotkey) {
        checked.problem = bad_hotkey;
        return checked;
    }
    checked.settings.hotkey = *hotkey;
    return checked;
}

SettingsWindow::SettingsWindow(Toolkit& toolkit, SettingsWindowServices& services)
    : toolkit_(toolkit), services_(services) {}

// Keeps the window id for every later toolkit call, then shows the settings in effect, the hotkey
// as hotkey_text writes it.
void SettingsWindow::created(WindowId self) {
    self_ = self;
    const UserSettings current = services_.user_settings();
    toolkit_.set_text(self_, ocr_key_field, current.accounts.ocr_api_key);
    toolkit_.set_text(self_, ocr_secret_field, current.accounts.ocr_secret_key);
    toolkit_.set_text(self_, appid_field, current.accounts.translate_appid);
    toolkit_.set_text(self_, translate_key_field, current.accounts.translate_key);
    toolkit_.set_text(self_, hotkey_field, hotkey_text(current.hotkey));
}

// Clicks on any other control are ignored.
void SettingsWindow::clicked(const std::string& control) {
    if (control == ok_button) {
        confirm();
    } else if (control == cancel_button) {
        close();
    }
}

void SettingsWindow::key_pressed(int key) {
    if (key == key_return) {
        confirm();
    } else if (key == key_escape) {
        close();
    }
}

void SettingsWindow::confirm() {
    // Once the window no longer exists nothing is read or applied.
    if (!toolkit_.window_exists(self_)) return;
    const SettingsEntry entry{toolkit_.text(self_, ocr_key_field), toolkit_.text(self_, ocr_secret_field),
                              toolkit_.text(self_, appid_field), toolkit_.text(self_, translate_key_field),
                              toolkit_.text(self_, hotkey_field)};
    const CheckedSettings checked = check_settings_entry(entry);
    // The services are not called; the fields keep what the user typed.
    if (!checked.problem.empty()) {
        toolkit_.message_box(checked.problem);
        return;
    }
    const SettingsWindowServices::Outcome outcome = services_.apply_user_settings(checked.settings);
    // A message can come with either outcome: settings applied but not saved, or refused.
    if (!outcome.message.empty()) toolkit_.message_box(outcome.message);
    // Refused (a hotkey another program holds): the user picks another here.
    if (outcome.applied) close();
}

// Only the window goes; the handler object lives on in show_settings_window's `handler`.
void SettingsWindow::close() { toolkit_.destroy_window(self_); }

void show_settings_window(Toolkit& toolkit, std::unique_ptr<SettingsWindow>& handler,
                          SettingsWindowServices& services) {
    // Assigning frees the previous opening's handler; the toolkit gets only a reference, so this
    // one must stay here while the window lives.
    handler = std::make_unique<SettingsWindow>(toolkit, services);
    toolkit.load_window(settings_window_design(), *handler, true);
}

}  // namespace vorbel
