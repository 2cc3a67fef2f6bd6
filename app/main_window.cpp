#include "app/main_window.h"

#include <utility>

#include "app/main_picture.h"
#include "services/texts.h"

namespace vorbel {

namespace {

ControlDesign control(const char* name, ControlKind kind, const char* container, int left, int top,
                      int width, int height, Text text = Text()) {
    ControlDesign design = control_design(name, kind, container, left, top, width, height);
    design.text = std::move(text);
    return design;
}

ControlDesign with_font(ControlDesign design, const char* face, int height, bool bold) {
    design.font = FontDesign{face, height, bold};
    return design;
}

// 标签1 is a hidden label of the window's design (the hotkey once arrived
// through it): it has no text, and shown it would paint the window's face
// over the top-right corner of 分组框1's frame.
ControlDesign hotkey_receiver() {
    ControlDesign design = control(hotkey_label, ControlKind::label, "", 224, 8, 32, 40);
    design.visible = false;
    return design;
}

// Where the count labels sit: beside their captions, or over them when they
// show "不限次数" (where the offline mode's label sits).
constexpr int count_left = 184, count_width = 40;
constexpr int unlimited_left = 120, unlimited_width = 104;

// The longest key name the button shows: two half-width characters fill one
// line of its width; a third would break the name over two lines.
constexpr std::size_t longest_key_shown = 2;

}  // namespace

Text recognize_caption_for(const Hotkey& hotkey) {
    if (hotkey.none()) return recognize_caption_no_hotkey;
    const Text key = hotkey_text(hotkey);
    if (hotkey.modifiers != 0 || key.size() > longest_key_shown) return recognize_caption_long_hotkey;
    return Text(recognize_caption_before_key) + key + recognize_caption_after_key;
}

WindowDesign main_window_design() {
    WindowDesign design = window_design("main_window", main_window_title, 50, 50, 263, 465);
    design.menus = {MenuDesign{program_menu, {about_menu_item, settings_menu_item}}};

    using K = ControlKind;
    ControlDesign picture =
        control(picture_box, K::picture_box, picture_group, 6, 11, main_picture_width, main_picture_height);
    picture.picture = main_picture_bmp();

    design.controls = {
        control(settings_group, K::group_box, "", 8, 8, 240, 192, settings_caption),
        control(normal_radio, K::radio_button, settings_group, 22, 22, 90, 26, normal_caption),
        control(accurate_radio, K::radio_button, settings_group, 22, 54, 90, 26, accurate_caption),
        with_font(control(normal_caption_label, K::label, settings_group, 120, 26, 58, 17, left_caption),
                  kaiti, 11, false),
        with_font(control(normal_left_label, K::label, settings_group, 184, 26, 40, 19), kaiti, 12, true),
        with_font(control(accurate_caption_label, K::label, settings_group, 120, 58, 58, 17, left_caption),
                  kaiti, 11, false),
        with_font(control(accurate_left_label, K::label, settings_group, 184, 58, 40, 19), kaiti, 12, true),
        control(offline_radio, K::radio_button, settings_group, 22, 86, 90, 26, offline_caption),
        with_font(control(offline_left_label, K::label, settings_group, 120, 90, 104, 19, unlimited_text), kaiti, 12,
                  true),
        control(note_label, K::label, settings_group, 15, 121, 212, 64, note_text),
        control(picture_group, K::group_box, "", 8, 206, 240, 200),
        picture,
        // 按钮1 and 标签2 are a few pixels taller, and 标签4 and 标签5 a few
        // wider, than first laid out: the button's seven lines of 21-pixel
        // letters need 175 rows inside its edge, 16-pixel letters stand 19
        // rows high, and five 11-pixel characters filled 55 pixels exactly,
        // leaving nothing for the rounding of larger scales.
        with_font(control(recognize_button, K::button, picture_group, 200, 13, 34, 184, recognize_caption), stkaiti,
                  21, true),
        with_font(control(follow_label, K::label, picture_group, 8, 174, 197, 20, follow_text), "", 16, true),
        hotkey_receiver(),
    };
    return design;
}

MainWindow::MainWindow(Toolkit& toolkit, const Settings& settings, MainWindowServices& services)
    : toolkit_(toolkit), settings_(settings), services_(services) {}

void MainWindow::created(WindowId self) {
    self_ = self;
    change_hotkey(services_.hotkey());
    // What was registered: none when the hotkey is none or another program
    // holds it.
    toolkit_.set_text(self_, recognize_button, recognize_caption_for(hotkey_));
    const DayStart day = settings_.start_day();
    select_stored_option(day);
    // After a refill the labels are filled by the shown event that follows.
    if (day.outcome == DayOutcome::same_day) show_counts();
    recognition_mode_ = checked_mode();
    settings_.hide_settings_file();
    services_.start_background_tasks();
}

void MainWindow::select_stored_option(const DayStart& day) {
    // On a new day the option read before the refill still decides: the
    // user's choice survives the refill and is saved again at exit.
    const RecognitionModeRow* row = day.outcome == DayOutcome::first_start ? mode_row(RecognitionMode::normal)
                                                                           : mode_row_by_option(day.option);
    if (row) toolkit_.set_checked(self_, row->radio, true);
}

RecognitionMode MainWindow::checked_mode() const {
    for (const RecognitionModeRow& row : recognition_modes()) {
        if (toolkit_.checked(self_, row.radio)) return row.mode;
    }
    return RecognitionMode::none;
}

void MainWindow::shown() { show_counts(); }

void MainWindow::show_counts() { show_counts_as(services_.cloud_unlimited()); }

void MainWindow::show_counts_as(bool unlimited) {
    // Unlimited, the count labels take the captions' place, as the offline
    // mode's label does.
    toolkit_.set_visible(self_, normal_caption_label, !unlimited);
    toolkit_.set_visible(self_, accurate_caption_label, !unlimited);
    for (const char* label : {normal_left_label, accurate_left_label}) {
        toolkit_.set_left(self_, label, unlimited ? unlimited_left : count_left);
        toolkit_.set_width(self_, label, unlimited ? unlimited_width : count_width);
    }
    // The note promises the daily allowances only while they apply.
    toolkit_.set_text(self_, note_label, unlimited ? note_text_own_account : note_text);
    toolkit_.set_text(self_, normal_left_label, unlimited ? Text(unlimited_text) : settings_.quota_text(RecognitionMode::normal));
    toolkit_.set_text(self_, accurate_left_label,
                      unlimited ? Text(unlimited_text) : settings_.quota_text(RecognitionMode::accurate));
}

void MainWindow::clicked(const std::string& control) {
    if (const RecognitionModeRow* row = mode_row_by_radio(control)) {
        recognition_mode_ = row->mode;
    } else if (control == recognize_button && recognition_mode_ != RecognitionMode::none) {
        recognize_with(recognition_mode_);
    }
}

void MainWindow::recognize_with(RecognitionMode mode) {
    // A modal window (about_window) has main_window disabled; a click that
    // was already on its way starts nothing either.
    if (toolkit_.modal_open()) return;
    // Only a positive count lets a recognition start: a count that has gone
    // negative is used up as much as 0 is.
    if (mode_has_quota(mode) && !services_.cloud_unlimited() && settings_.quota_left(mode) <= 0) {
        toolkit_.message_box(quota_used_up_message(mode));
        return;
    }
    // Hidden before capture_window loads, so it is not in its screenshot.
    toolkit_.set_visible(self_, "", false);
    if (services_.open_capture_window(mode)) return;
    // Nothing else would show main_window again, and the hotkey leaves a
    // hidden window alone: it comes back, and says why.
    toolkit_.set_visible(self_, "", true);
    toolkit_.message_box(capture_failed_message);
}

void MainWindow::hotkey_pressed(int id) {
    if (hotkey_id_ == 0 || id != hotkey_id_) return;
    // The hotkey still arrives while a modal window is open: main_window,
    // disabled, is not put in front of it.
    if (toolkit_.modal_open()) return;
    bring_to_front();
}

void MainWindow::bring_to_front() {
    toolkit_.centre_window(self_);
    toolkit_.set_topmost(self_, true);
    toolkit_.run_pending_events();
    toolkit_.set_topmost(self_, false);
}

void MainWindow::menu_selected(const std::string& item) {
    // One modal window at a time: a second would open over the first.
    if (toolkit_.modal_open()) return;
    if (item == about_menu_item) {
        services_.open_about_window();
    } else if (item == settings_menu_item) {
        // A hotkey takes its key from every program, so while the user types
        // keys and the new hotkey into settings_window (F alone would eat
        // every f) it is given back; the window is modal, so the call
        // returns when it has closed.
        pause_hotkey();
        services_.open_settings_window();
        resume_hotkey();
    }
}

bool MainWindow::change_hotkey(const Hotkey& hotkey) {
    if (hotkey == hotkey_ && (hotkey.none() || hotkey_id_ != 0 || hotkey_paused_)) return true;
    int id = 0;
    if (!hotkey.none()) {
        id = toolkit_.register_hotkey(self_, hotkey.key, hotkey.modifiers);
        if (id == 0) return false;
    }
    if (hotkey_id_ != 0) toolkit_.unregister_hotkey(self_, hotkey_id_);
    hotkey_id_ = id;
    hotkey_ = hotkey;
    toolkit_.set_text(self_, recognize_button, recognize_caption_for(hotkey_));
    // Paused, it was registered only to learn that it can be; it is taken
    // again when the pause ends.
    if (hotkey_paused_ && hotkey_id_ != 0) {
        toolkit_.unregister_hotkey(self_, hotkey_id_);
        hotkey_id_ = 0;
    }
    return true;
}

void MainWindow::pause_hotkey() {
    if (hotkey_id_ != 0) toolkit_.unregister_hotkey(self_, hotkey_id_);
    hotkey_id_ = 0;
    hotkey_paused_ = true;
}

void MainWindow::resume_hotkey() {
    hotkey_paused_ = false;
    // Taken by another program meanwhile: there is none, as at a start
    // where it could not be registered.
    if (!hotkey_.none() && hotkey_id_ == 0) {
        hotkey_id_ = toolkit_.register_hotkey(self_, hotkey_.key, hotkey_.modifiers);
    }
}

void MainWindow::will_be_destroyed() { save_chosen_mode(); }

void MainWindow::session_ending() { save_chosen_mode(); }

void MainWindow::save_chosen_mode() { settings_.save_option(checked_mode()); }

}  // namespace vorbel
