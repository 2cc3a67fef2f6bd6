/*
 * Drives MainWindow through the fake toolkit, an in-memory profile store and a fixed clock.
 * MainWindowRig implements MainWindowServices and counts each call the window makes. Loading the
 * window selects the stored mode and resets the counts on a new day, rewrites the date and hides
 * the file. It also starts background tasks once and registers the stored hotkey. Clicks, menu
 * items, hotkey presses, modal windows and closing are then checked against these counters, the
 * store's text and the toolkit's event log. Two final tests check the static design: control
 * nesting, sizes, overlaps and menus.
 */
#include "app/main_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/about_window.h"
#include "app/fake/fake_clock.h"
#include "app/fake/memory_profile_store.h"
#include "services/texts.h"
#include "tests/support/mode_names.h"
#include "ui/fake/fake_toolkit.h"

namespace vorbel {
namespace {

// A key in the in-memory store only; no file on disk is involved.
const Text config_path = "C:\\Vorbel\\config.ini";
// today is the rig clock's day in the stored date format, and yesterday is the day before it,
// which makes Settings start a new day.
const Text today = "2019\xC4\xEA" "3\xD4\xC2" "7\xC8\xD5";      // 2019年3月7日
const Text yesterday = "2019\xC4\xEA" "3\xD4\xC2" "6\xC8\xD5";  // 2019年3月6日

// Builds a whole config file with the four keys in the order the store writes them, so a test can
// compare the store's full text before and after an action.
Text config(const Text& option, const Text& fr0, const Text& fr1, const Text& date) {
    return "[config]\r\noption=" + option + "\r\nfr0=" + fr0 + "\r\nfr1=" + fr1 + "\r\ndate=" + date + "\r\n";
}

// main_window over the fake toolkit and an in-memory settings file, with
// the services it calls counted.
struct MainWindowRig : MainWindowServices {
    // Declaration order matters: store and clock come before settings, and settings and every
    // counter come before handler, because handler is built from settings and *this.
    FakeToolkit toolkit;
    MemoryProfileStore store;
    FakeClock clock{FakeClock::date_time(2019, 3, 7, 10, 0, 0)};
    Settings settings{store, clock};
    int captures_opened = 0;
    std::vector<RecognitionMode> capture_modes;  // the mode each opening was handed
    int background_starts = 0;
    int abouts_opened = 0;
    int settings_opened = 0;
    // Returned by hotkey(); tests set it before start because it is the key registered when the
    // window is created.
    Hotkey stored_hotkey = default_hotkey;
    bool unlimited = false;
    std::optional<Hotkey> change_in_settings;  // applied while settings_window is open
    // The number of hotkeys the toolkit held when the settings window opened; it is expected to be
    // 0.
    std::size_t hotkeys_held_in_settings = 0;
    bool changed_in_settings = false;
    // The value open_capture_window returns; false makes opening the capture window fail.
    bool capture_can_open = true;
    MainWindow handler{toolkit, settings, *this};
    // Stays no_window until start loads the window.
    WindowId id = no_window;

    // The store is seeded only when a file is given, so nullopt means a first start with no config
    // at all.
    void start(const std::optional<Text>& file) {
        if (file) store.set_file_text(config_path, *file);
        id = toolkit.load_window(main_window_design(), handler, false);
    }
    // Records the mode each opening receives and reports whether the capture window could open.
    bool open_capture_window(RecognitionMode mode) override {
        ++captures_opened;
        capture_modes.push_back(mode);
        return capture_can_open;
    }
    void start_background_tasks() override { ++background_starts; }
    // As the program does: modal, so it stays open in the fake toolkit
    // until the test closes it.
    void open_about_window() override {
        ++abouts_opened;
        show_about_window(toolkit, "http://example.com/feedback", [] {});
    }
    // Counts openings and records how many hotkeys were held at that moment. When a change is
    // queued it calls change_hotkey while the settings window is open, the way a change made there
    // reaches the window.
    void open_settings_window() override {
        ++settings_opened;
        hotkeys_held_in_settings = toolkit.hotkeys.size();
        if (change_in_settings) changed_in_settings = handler.change_hotkey(*change_in_settings);
    }
    Hotkey hotkey() override { return stored_hotkey; }
    bool cloud_unlimited() override { return unlimited; }

    // Helpers that read a control's state from the fake toolkit and a key from the [config]
    // section of the store.
    bool checked(const char* radio) { return toolkit.control(id, radio).checked; }
    Text label(const char* name) { return toolkit.control(id, name).text; }
    Text stored(const char* key) { return store.read(config_path, "config", key); }
};

// For tests that need only one rig; the table-driven tests build a fresh MainWindowRig for each
// case so that no state carries over.
struct MainWindowFixture : ::testing::Test, MainWindowRig {};

struct StartCase {
    const char* name;
    std::optional<Text> file;
    bool want_normal, want_accurate, want_offline;
    RecognitionMode want_mode;
    Text want_normal_left, want_accurate_left;
    Text want_stored_option;
};

TEST(MainWindowStart, SelectsTheStoredModeAndShowsTheCounts) {
    // Counts are shown as stored, even "-3" or "abc". On a new day they reset to 50 and 10 and the
    // stored option goes back to 1, yet the window still selects the mode the file held
    // (MainWindowClose shows that closing writes it back). Option 4 checks no radio and selects
    // RecognitionMode::none.
    const std::vector<StartCase> cases = {
        {"first start", std::nullopt, true, false, false, RecognitionMode::normal, "50", "10", "1"},
        {"option 1, same day", config("1", "7", "3", today), true, false, false, RecognitionMode::normal, "7", "3", "1"},
        {"option 2, same day", config("2", "7", "-3", today), false, true, false, RecognitionMode::accurate, "7", "-3", "2"},
        {"option 2, new day", config("2", "0", "0", yesterday), false, true, false, RecognitionMode::accurate, "50", "10", "1"},
        {"option 3, same day", config("3", "4", "abc", today), false, false, true, RecognitionMode::offline, "4", "abc", "3"},
        {"option 3, new day", config("3", "4", "4", yesterday), false, false, true, RecognitionMode::offline, "50", "10", "1"},
        {"option 4, same day", config("4", "4", "abc", today), false, false, false, RecognitionMode::none, "4", "abc", "4"},
        {"option 4, new day", config("4", "4", "4", yesterday), false, false, false, RecognitionMode::none, "50", "10", "1"},
    };
    for (const StartCase& c : cases) {
        MainWindowRig f;
        f.start(c.file);
        EXPECT_EQ(f.checked(normal_radio), c.want_normal) << c.name;
        EXPECT_EQ(f.checked(accurate_radio), c.want_accurate) << c.name;
        EXPECT_EQ(f.checked(offline_radio), c.want_offline) << c.name;
        // The offline count is always shown as unlimited, whatever the file holds.
        EXPECT_EQ(f.label(offline_left_label), unlimited_text) << c.name;
        EXPECT_EQ(f.handler.recognition_mode(), c.want_mode) << c.name;
        EXPECT_EQ(f.label(normal_left_label), c.want_normal_left) << c.name;
        EXPECT_EQ(f.label(accurate_left_label), c.want_accurate_left) << c.name;
        EXPECT_EQ(f.stored("option"), c.want_stored_option) << c.name;
        // Every start rewrites the date to the clock's day, hides the file, starts background
        // tasks exactly once and registers the default F key.
        EXPECT_EQ(f.stored("date"), today) << c.name;
        EXPECT_TRUE(f.store.hidden(config_path)) << c.name;
        EXPECT_EQ(f.background_starts, 1) << c.name;
        EXPECT_EQ(f.toolkit.registered_hotkeys, std::vector<int>{key_f}) << c.name;
    }
}

struct RecognizeCase {
    const char* name;
    Text option, fr0, fr1;
    std::optional<RecognitionMode> want_capture;  // the mode capture_window opens for
    std::vector<std::string> want_messages;
};

TEST(MainWindowRecognize, OpensCaptureOnlyWhileTheModeHasRecognitionsLeft) {
    // A cloud mode opens capture only when its count parses to more than zero; zero, negative and
    // non-numeric counts give that mode's used-up message. Offline ignores both counts, and option
    // 4 does nothing and shows no message.
    const std::vector<RecognizeCase> cases = {
        {"normal with 5 left", "1", "5", "0", RecognitionMode::normal, {}},
        {"normal with 0 left", "1", "0", "5", std::nullopt, {normal_used_up_message}},
        {"normal with -1 left", "1", "-1", "5", std::nullopt, {normal_used_up_message}},
        {"normal with a broken count", "1", "abc", "5", std::nullopt, {normal_used_up_message}},
        {"accurate with 1 left", "2", "0", "1", RecognitionMode::accurate, {}},
        {"accurate with 0 left", "2", "5", "0", std::nullopt, {accurate_used_up_message}},
        {"accurate with -3 left", "2", "5", "-3", std::nullopt, {accurate_used_up_message}},
        {"offline with both used up", "3", "0", "-2", RecognitionMode::offline, {}},
        {"offline with broken counts", "3", "abc", "", RecognitionMode::offline, {}},
        {"no mode chosen", "4", "5", "5", std::nullopt, {}},
    };
    for (const RecognizeCase& c : cases) {
        MainWindowRig f;
        // Dated today, so no new-day reset changes the counts under test.
        const Text file = config(c.option, c.fr0, c.fr1, today);
        f.start(file);
        f.toolkit.click(f.id, recognize_button);
        EXPECT_EQ(f.captures_opened, c.want_capture ? 1 : 0) << c.name;
        if (c.want_capture) {
            EXPECT_EQ(f.capture_modes, std::vector<RecognitionMode>{*c.want_capture}) << c.name;
        }
        EXPECT_EQ(f.toolkit.message_boxes, c.want_messages) << c.name;
        // main_window hides before capture_window loads, and only then.
        EXPECT_EQ(f.toolkit.visible(f.id, ""), !c.want_capture.has_value()) << c.name;
        // The click itself charges nothing.
        EXPECT_EQ(f.store.file_text(config_path), file) << c.name;
    }
}

// fr1 is 2, so accurate opens capture. fr0 is 0, so normal is refused afterwards.
TEST_F(MainWindowFixture, RadioClicksChooseTheMode) {
    start(config("1", "0", "2", today));
    toolkit.click(id, accurate_radio);
    EXPECT_EQ(handler.recognition_mode(), RecognitionMode::accurate);
    toolkit.click(id, recognize_button);
    EXPECT_EQ(capture_modes, std::vector<RecognitionMode>{RecognitionMode::accurate});
    EXPECT_TRUE(toolkit.message_boxes.empty());

    // The window was hidden when capture opened; it is shown again before the next clicks.
    toolkit.show(id);
    toolkit.click(id, normal_radio);
    EXPECT_EQ(handler.recognition_mode(), RecognitionMode::normal);
    EXPECT_FALSE(checked(accurate_radio));
    toolkit.click(id, recognize_button);
    EXPECT_EQ(toolkit.message_boxes, std::vector<std::string>{normal_used_up_message});
}

TEST_F(MainWindowFixture, TheOfflineRadioChoosesTheOfflineModeAndClearsTheOthers) {
    start(config("2", "0", "0", today));
    toolkit.click(id, offline_radio);
    EXPECT_EQ(handler.recognition_mode(), RecognitionMode::offline);
    EXPECT_FALSE(checked(accurate_radio));
    EXPECT_FALSE(checked(normal_radio));
    toolkit.click(id, recognize_button);
    // Offline opens capture with both counts at 0, and the counts are left as they were.
    EXPECT_EQ(capture_modes, std::vector<RecognitionMode>{RecognitionMode::offline});
    EXPECT_TRUE(toolkit.message_boxes.empty());
    EXPECT_EQ(stored("fr0"), "0");
    EXPECT_EQ(stored("fr1"), "0");
}

TEST_F(MainWindowFixture, ShowingAgainRereadsTheCounts) {
    // With no file the counts start at 50 and 10. Charging each once and showing the window again
    // must show 49 and 9, so each show reads the counts again.
    start(std::nullopt);
    toolkit.click(id, recognize_button);
    settings.charge_quota(RecognitionMode::normal);
    settings.charge_quota(RecognitionMode::accurate);
    toolkit.show(id);
    EXPECT_EQ(label(normal_left_label), "49");
    EXPECT_EQ(label(accurate_left_label), "9");
}

struct HotkeyCase {
    const char* name;
    int registered;  // what the platform returns
    int pressed;     // the identifier the event carries
    std::vector<std::string> want_events;
};

TEST(MainWindowHotkey, BringsTheWindowToTheFrontOnlyForItsOwnHotkey) {
    // The full sequence a press of the window's own hotkey produces: centre, make topmost, handle
    // pending events, then drop topmost.
    const std::vector<std::string> bring_to_front = {"centre", "topmost on", "pending events", "topmost off"};
    // hotkey_id is whatever the platform returned, so 0 means registration failed. A press with a
    // different identifier, or with 0 after a failure, leaves the event log empty.
    const std::vector<HotkeyCase> cases = {
        {"its hotkey", 7, 7, bring_to_front},
        {"another identifier", 7, 8, {}},
        {"registration failed", 0, 0, {}},
    };
    for (const HotkeyCase& c : cases) {
        MainWindowRig f;
        f.toolkit.hotkey_result = c.registered;
        f.start(std::nullopt);
        EXPECT_EQ(f.handler.hotkey_id(), c.registered) << c.name;
        f.handler.hotkey_pressed(c.pressed);
        EXPECT_EQ(f.toolkit.event_log, c.want_events) << c.name;
        // In every case the window ends up not topmost.
        EXPECT_FALSE(f.toolkit.window(f.id).topmost) << c.name;
    }
}

TEST_F(MainWindowFixture, HotkeyCentresTheWindowOnTheScreen) {
    start(std::nullopt);
    toolkit.press_hotkey(handler.hotkey_id());
    // With a 1920 by 1080 screen and a 263 by 465 window, integer halving gives a left of 828 and
    // a top of 307.
    EXPECT_EQ(toolkit.window(id).self.left, (1920 - 263) / 2);
    EXPECT_EQ(toolkit.window(id).self.top, (1080 - 465) / 2);
}

TEST_F(MainWindowFixture, MenuItemOpensTheAboutWindow) {
    start(std::nullopt);
    handler.menu_selected("\xB3\xCC\xD0\xF2");  // 程序: the menu, not its item
    EXPECT_EQ(abouts_opened, 0);
    // Only the item opens the about window; selecting the menu itself did nothing.
    handler.menu_selected(about_menu_item);
    EXPECT_EQ(abouts_opened, 1);
}

TEST_F(MainWindowFixture, MenuItemOpensTheSettingsWindowUnlessAModalWindowIsOpen) {
    start(std::nullopt);
    // The settings window opens while nothing modal is open, without opening the about window as
    // well.
    handler.menu_selected(settings_menu_item);
    EXPECT_EQ(settings_opened, 1);
    EXPECT_EQ(abouts_opened, 0);
    handler.menu_selected(about_menu_item);
    ASSERT_TRUE(toolkit.modal_open());
    // With the modal about window open the settings item is ignored, and the count stays at 1.
    handler.menu_selected(settings_menu_item);
    EXPECT_EQ(settings_opened, 1);
}

// With the user's own recognition account the cloud modes have no daily
// limit: both labels say so in the captions' place, and a used-up count
// does not stop the recognize button. Back on the built-in account the
// stored counts show again where they were.
TEST(MainWindowUnlimited, OwnAccountShowsUnlimitedAndIgnoresUsedUpCounts) {
    for (const char* option : {"1", "2"}) {
        MainWindowRig f;
        // Set before start so that the very first display already uses the account's unlimited
        // state.
        f.unlimited = true;
        const Text file = config(option, "0", "-3", today);
        f.start(file);
        EXPECT_EQ(f.label(normal_left_label), unlimited_text) << option;
        EXPECT_EQ(f.label(accurate_left_label), unlimited_text) << option;
        EXPECT_FALSE(f.toolkit.visible(f.id, normal_caption_label)) << option;
        EXPECT_FALSE(f.toolkit.visible(f.id, accurate_caption_label)) << option;
        // The count label widens to at least 48 pixels when it shows the unlimited text.
        EXPECT_GE(f.toolkit.control(f.id, normal_left_label).width, 4 * 12) << option << ": room for four characters";
        // The note promises no daily allowance; it says the account is in use.
        const Text own_note = f.label(note_label);
        // Neither daily allowance appears in the note while the user's own account is in use.
        EXPECT_EQ(own_note.find("50"), Text::npos) << option;
        EXPECT_EQ(own_note.find("10"), Text::npos) << option;
        EXPECT_NE(own_note.find("\xD2\xD1\xC9\xE8\xD6\xC3\xD7\xD4\xBC\xBA\xB5\xC4"), Text::npos)  // 已设置自己的
            << option;

        f.toolkit.click(f.id, recognize_button);
        EXPECT_EQ(f.captures_opened, 1) << option;
        EXPECT_TRUE(f.toolkit.message_boxes.empty()) << option;
        // With counts of 0 and -3, capture still opens, no message appears and the file stays
        // unchanged.
        EXPECT_EQ(f.store.file_text(config_path), file) << option;

        f.unlimited = false;
        // show_counts asks cloud_unlimited() again, so the stored counts, the captions and the
        // original label position and width of the design return.
        f.handler.show_counts();
        EXPECT_EQ(f.label(normal_left_label), "0") << option;
        EXPECT_EQ(f.label(accurate_left_label), "-3") << option;
        EXPECT_TRUE(f.toolkit.visible(f.id, normal_caption_label)) << option;
        EXPECT_EQ(f.toolkit.control(f.id, normal_left_label).left, 184) << option;
        EXPECT_EQ(f.toolkit.control(f.id, accurate_left_label).width, 40) << option;
        EXPECT_EQ(f.label(note_label), note_text) << option << ": the allowances are promised again";
    }
}

// 识别, the blanks, then what starts the recognition from the keyboard.
const Text recognize_word = "\xCA\xB6\xB1\xF0";  // 识别
const Text key_activates = "\xBC\xFC\xBC\xA4\xBB\xEE";  // 键激活
const Text hotkey_activates = "\xC8\xC8\xBC\xFC\xBC\xA4\xBB\xEE";  // 热键激活

struct CaptionCase {
    const char* name;
    Hotkey hotkey;
    Text want;
};

TEST(MainWindowHotkey, RecognizeButtonNamesTheHotkeyInAFormThatFits) {
    // A key whose name has one or two characters is named in the caption; a three-character key
    // such as F12, or any modifier, gets the general wording. With no hotkey only the word before
    // the blanks remains.
    const std::vector<CaptionCase> cases = {
        {"F, the default", default_hotkey, recognize_word + "     F" + key_activates},
        {"a digit", {'7', 0}, recognize_word + "     7" + key_activates},
        // Virtual-key codes of F8 and F12.
        {"F8", {0x77, 0}, recognize_word + "     F8" + key_activates},
        {"F12 is three characters", {0x7B, 0}, recognize_word + "     " + hotkey_activates},
        {"a modifier", {'T', modifier_ctrl}, recognize_word + "     " + hotkey_activates},
        {"three modifiers", {'T', modifier_ctrl | modifier_alt | modifier_shift}, recognize_word + "     " + hotkey_activates},
        {"none", no_hotkey, recognize_word},
    };
    for (const CaptionCase& c : cases) EXPECT_EQ(recognize_caption_for(c.hotkey), c.want) << c.name;
    // The caption built into the design must equal the one generated for the default hotkey.
    EXPECT_EQ(recognize_caption_for(default_hotkey), Text(recognize_caption)) << "the design's caption is F's";
}

struct ButtonCaptionCase {
    const char* name;
    Hotkey stored;
    std::vector<std::pair<int, int>> taken;  // held by another program
    std::optional<Hotkey> changed_to;
    Text want;
};

TEST(MainWindowHotkey, RecognizeButtonFollowsTheHotkeyThatIsRegistered) {
    const Hotkey ctrl_k{'K', modifier_ctrl};
    // The caption follows the hotkey actually registered. If F is held by another program at start
    // the caption names no key, and a refused change leaves F's caption in place.
    const std::vector<ButtonCaptionCase> cases = {
        {"F at start", default_hotkey, {}, std::nullopt, recognize_word + "     F" + key_activates},
        {"Q stored", {'Q', 0}, {}, std::nullopt, recognize_word + "     Q" + key_activates},
        {"none stored", no_hotkey, {}, std::nullopt, recognize_word},
        {"F held by another program at start", default_hotkey, {{'F', 0}}, std::nullopt, recognize_word},
        {"F changed to Ctrl+K", default_hotkey, {}, ctrl_k, recognize_word + "     " + hotkey_activates},
        {"F changed to 9", default_hotkey, {}, Hotkey{'9', 0}, recognize_word + "     9" + key_activates},
        {"F changed to none", default_hotkey, {}, no_hotkey, recognize_word},
        {"change refused: F stays", default_hotkey, {{'K', modifier_ctrl}}, ctrl_k,
         recognize_word + "     F" + key_activates},
    };
    for (const ButtonCaptionCase& c : cases) {
        MainWindowRig f;
        f.stored_hotkey = c.stored;
        f.toolkit.taken_hotkeys = c.taken;
        f.start(std::nullopt);
        if (c.changed_to) f.handler.change_hotkey(*c.changed_to);
        EXPECT_EQ(f.label(recognize_button), c.want) << c.name;
    }
}

struct ChangeHotkeyCase {
    const char* name;
    Hotkey stored;                                 // registered at creation
    std::vector<std::pair<int, int>> taken;        // held by another program
    Hotkey wanted;
    bool want_changed;
    Hotkey want_registered;                        // what the id stands for afterwards
    bool freed_after_start = false;                // the other program lets go before the change
};

TEST(MainWindowHotkey, ANewHotkeyReplacesTheOldOneOnlyWhenItCanBeRegistered) {
    const Hotkey ctrl_alt_t{'T', modifier_ctrl | modifier_alt};
    // A change that cannot be registered returns false and keeps the old hotkey. Asking for the
    // same hotkey again still succeeds, and changing to or from no_hotkey works both ways.
    const std::vector<ChangeHotkeyCase> cases = {
        {"F to Ctrl+Alt+T", default_hotkey, {}, ctrl_alt_t, true, ctrl_alt_t},
        {"taken by another program", default_hotkey, {{'T', modifier_ctrl | modifier_alt}}, ctrl_alt_t, false,
         default_hotkey},
        {"the same again", ctrl_alt_t, {}, ctrl_alt_t, true, ctrl_alt_t},
        {"F to none", default_hotkey, {}, no_hotkey, true, no_hotkey},
        {"none to F", no_hotkey, {}, default_hotkey, true, default_hotkey},
        {"F was taken at start, then free", default_hotkey, {{'F', 0}}, default_hotkey, true, default_hotkey, true},
    };
    for (const ChangeHotkeyCase& c : cases) {
        MainWindowRig f;
        f.stored_hotkey = c.stored;
        f.toolkit.taken_hotkeys = c.taken;
        f.start(std::nullopt);
        // F was taken at start, so no identifier was held; clearing taken_hotkeys lets the change
        // register F now.
        if (c.freed_after_start) {
            EXPECT_EQ(f.handler.hotkey_id(), 0) << c.name;
            f.toolkit.taken_hotkeys.clear();
        }
        EXPECT_EQ(f.handler.change_hotkey(c.wanted), c.want_changed) << c.name;
        // No hotkey means identifier 0 and nothing held in the toolkit.
        if (c.want_registered.none()) {
            EXPECT_EQ(f.handler.hotkey_id(), 0) << c.name;
            EXPECT_TRUE(f.toolkit.hotkeys.empty()) << c.name;
            continue;
        }
        // Exactly one hotkey is held, the one its identifier stands for, and
        // its presses bring the window forward.
        ASSERT_EQ(f.toolkit.hotkeys.size(), 1u) << c.name;
        const auto& [id, held] = *f.toolkit.hotkeys.begin();
        EXPECT_EQ(id, f.handler.hotkey_id()) << c.name;
        EXPECT_EQ(held.key, c.want_registered.key) << c.name;
        EXPECT_EQ(held.modifiers, c.want_registered.modifiers) << c.name;
        f.toolkit.event_log.clear();
        f.toolkit.press_hotkey(id);
        // Four events is the full bring-to-front sequence, so the new identifier is routed to the
        // window.
        EXPECT_EQ(f.toolkit.event_log.size(), 4u) << c.name;
    }
}

struct SettingsHotkeyCase {
    const char* name;
    std::optional<Hotkey> change;
    std::vector<std::pair<int, int>> taken;
    bool want_changed;
    Hotkey want_held;
};

// While settings_window is open the hotkey is given back, so the keys typed
// there reach it; on closing the hotkey in effect then is taken again.
TEST(MainWindowHotkey, IsGivenBackWhileTheSettingsWindowIsOpen) {
    const Hotkey ctrl_k{'K', modifier_ctrl};
    // Whatever happens while the settings window is open, exactly one hotkey is held afterwards:
    // the changed one when registration succeeded, otherwise F again.
    const std::vector<SettingsHotkeyCase> cases = {
        {"nothing changed", std::nullopt, {}, false, default_hotkey},
        {"changed to Ctrl+K", ctrl_k, {}, true, ctrl_k},
        {"Ctrl+K held by another program", ctrl_k, {{'K', modifier_ctrl}}, false, default_hotkey},
        {"the same F again", default_hotkey, {}, true, default_hotkey},
    };
    for (const SettingsHotkeyCase& c : cases) {
        MainWindowRig f;
        f.change_in_settings = c.change;
        f.toolkit.taken_hotkeys = c.taken;
        f.start(std::nullopt);
        f.handler.menu_selected(settings_menu_item);
        // The hotkey had been released before the settings window opened.
        EXPECT_EQ(f.hotkeys_held_in_settings, 0u) << c.name;
        EXPECT_EQ(f.changed_in_settings, c.want_changed) << c.name;
        ASSERT_EQ(f.toolkit.hotkeys.size(), 1u) << c.name;
        const auto& [id, held] = *f.toolkit.hotkeys.begin();
        EXPECT_EQ(id, f.handler.hotkey_id()) << c.name;
        EXPECT_EQ(held.key, c.want_held.key) << c.name;
        EXPECT_EQ(held.modifiers, c.want_held.modifiers) << c.name;
    }
}

TEST(MainWindowHotkey, TheStoredHotkeyIsRegisteredAtCreation) {
    MainWindowRig f;
    // The code pattern is the one vk_f1 + n - 1 gives for the F-keys.
    f.stored_hotkey = Hotkey{0x70 + 8, modifier_shift};  // Shift+F9
    f.start(std::nullopt);
    ASSERT_EQ(f.toolkit.hotkeys.size(), 1u);
    EXPECT_EQ(f.toolkit.hotkeys.begin()->second.key, 0x70 + 8);
    EXPECT_EQ(f.toolkit.hotkeys.begin()->second.modifiers, modifier_shift);
    // The hotkey is registered against the main window, so its presses reach this handler.
    EXPECT_EQ(f.toolkit.hotkeys.begin()->second.window, f.id);
}

// While a modal window is open, none of main_window's ways in may start
// anything: not a second about window, not a capture, and the hotkey does
// not raise the disabled main_window over it. Once it is closed each works.
TEST(MainWindowModal, NothingStartsWhileAModalWindowIsOpen) {
    // Each way pairs an action with a counter that grows by one when the action takes effect; for
    // the hotkey that is the number of "topmost on" events.
    struct Way {
        const char* name;
        void (*act)(MainWindowRig&);
        int (*count)(const MainWindowRig&);
    };
    const std::vector<Way> ways = {
        {"about menu", [](MainWindowRig& f) { f.handler.menu_selected(about_menu_item); },
         [](const MainWindowRig& f) { return f.abouts_opened; }},
        {"recognize button", [](MainWindowRig& f) { f.toolkit.click(f.id, recognize_button); },
         [](const MainWindowRig& f) { return f.captures_opened; }},
        {"hotkey", [](MainWindowRig& f) { f.toolkit.press_hotkey(f.handler.hotkey_id()); },
         [](const MainWindowRig& f) {
             return static_cast<int>(std::count(f.toolkit.event_log.begin(), f.toolkit.event_log.end(), "topmost on"));
         }},
    };
    for (const Way& way : ways) {
        MainWindowRig f;
        f.start(config("1", "5", "5", today));
        // The about window is modal and stays open in the fake toolkit until the test destroys it.
        f.handler.menu_selected(about_menu_item);
        const WindowId about = f.toolkit.find_window("about_window");
        ASSERT_TRUE(f.toolkit.window_exists(about)) << way.name;
        // The modal window disables the main window.
        EXPECT_FALSE(f.toolkit.window(f.id).self.enabled) << way.name;
        const int before = way.count(f);

        way.act(f);
        EXPECT_EQ(way.count(f), before) << way.name << " while the about window is open";
        // Nothing hid the main window while the action was ignored.
        EXPECT_TRUE(f.toolkit.visible(f.id, "")) << way.name;

        // Destroying the modal window enables the main window again, after which each action takes
        // effect once.
        f.toolkit.destroy_window(about);
        EXPECT_TRUE(f.toolkit.window(f.id).self.enabled) << way.name;
        way.act(f);
        EXPECT_EQ(way.count(f), before + 1) << way.name << " after closing";
    }
}

// A capture window that cannot be made must not leave the program with no
// window at all: main_window shows again and says why.
TEST_F(MainWindowFixture, CaptureThatCannotOpenShowsMainWindowAgain) {
    capture_can_open = false;
    start(config("1", "5", "5", today));
    toolkit.click(id, recognize_button);
    // The opening was attempted, and its failure brings the main window back with
    // capture_failed_message.
    EXPECT_EQ(captures_opened, 1);
    EXPECT_TRUE(toolkit.visible(id, ""));
    EXPECT_EQ(toolkit.message_boxes, std::vector<std::string>{capture_failed_message});
}

struct CloseCase {
    const char* name;
    std::optional<Text> file;
    std::optional<std::string> click;  // a radio button clicked before closing
    Text want_option;
};

// Closing the window, and logging off or shutting down (which may end the
// process with the window still there), both save the chosen mode.
TEST(MainWindowClose, ClosingAndTheSessionsEndSaveTheChosenMode) {
    // Start resets the option to 1 on a new day, yet closing stores the mode that is selected, so
    // accurate and offline survive the day change. Option 4 stays as it is unless a radio is
    // clicked.
    const std::vector<CloseCase> cases = {
        {"first start", std::nullopt, std::nullopt, "1"},
        {"switched to accurate", std::nullopt, std::string(accurate_radio), "2"},
        {"accurate kept across a new day", config("2", "0", "0", yesterday), std::nullopt, "2"},
        {"switched to offline", std::nullopt, std::string(offline_radio), "3"},
        {"offline kept across a new day", config("3", "0", "0", yesterday), std::nullopt, "3"},
        {"offline then accurate", config("3", "1", "1", today), std::string(accurate_radio), "2"},
        {"no mode chosen leaves the option", config("4", "1", "1", today), std::nullopt, "4"},
        {"option 4 then normal", config("4", "1", "1", today), std::string(normal_radio), "1"},
    };
    // Each case runs once for destroying the window and once for the session ending, which must
    // save without closing the window.
    for (const bool session_end : {false, true}) {
        for (const CloseCase& c : cases) {
            MainWindowRig f;
            f.start(c.file);
            if (c.click) f.toolkit.click(f.id, *c.click);
            if (session_end) {
                f.handler.session_ending();
                EXPECT_TRUE(f.toolkit.window_exists(f.id)) << c.name;
            } else {
                f.toolkit.destroy_window(f.id);
            }
            EXPECT_EQ(f.stored("option"), c.want_option) << c.name << (session_end ? ", session end" : ", closed");
        }
    }
}

TEST_F(MainWindowFixture, ClosingWithoutAModeWritesNothing) {
    start(config("4", "1", "1", today));
    // Counts the store's writes so far, so only writes made by closing are compared.
    const auto writes_before_close = store.writes;
    toolkit.destroy_window(id);
    EXPECT_EQ(store.writes, writes_before_close);
}

TEST(MainWindowDesign, ControlsSitInGroupBoxesOfTheDesign) {
    const WindowDesign design = main_window_design();
    EXPECT_EQ(design.title, "Vorbel1.0");
    std::set<std::string> names, group_boxes;
    for (const ControlDesign& c : design.controls) {
        // Control names must be unique, since the tests find controls by name.
        EXPECT_TRUE(names.insert(c.name).second) << "duplicate control " << c.name;
        if (c.kind == ControlKind::group_box) group_boxes.insert(c.name);
    }
    for (const ControlDesign& c : design.controls) {
        // A non-empty container must name one of the design's group boxes.
        EXPECT_TRUE(c.container.empty() || group_boxes.count(c.container)) << c.name << " in " << c.container;
    }
    // Every control the tests and the handler look up by name must exist in the design.
    for (const char* name : {normal_radio, accurate_radio, offline_radio, normal_left_label, accurate_left_label,
                             offline_left_label, recognize_button, hotkey_label}) {
        EXPECT_TRUE(names.count(name)) << "no control " << name;
    }
    // The window grew for the third mode: every control lies inside its
    // container, and every group box inside the window's client area.
    std::map<std::string, ControlDesign> by_name;
    for (const ControlDesign& c : design.controls) by_name[c.name] = c;
    for (const ControlDesign& c : design.controls) {
        if (c.container.empty()) {
            // 59: the title bar, menu bar and frame, as the two-mode design had them.
            EXPECT_LE(c.top + c.height, design.height - 59) << c.name << " below the client area";
            continue;
        }
        const ControlDesign& box = by_name[c.container];
        // A child's position is relative to its group box, so it is compared with the box's width
        // and height.
        EXPECT_LE(c.left + c.width, box.width) << c.name << " sticks out of " << c.container;
        EXPECT_LE(c.top + c.height, box.height) << c.name << " sticks out of " << c.container;
    }
    // Group boxes do not overlap.
    const ControlDesign& settings_box = by_name["\xB7\xD6\xD7\xE9\xBF\xF2" "1"];  // 分组框1
    const ControlDesign& picture_box = by_name["\xB7\xD6\xD7\xE9\xBF\xF2" "2"];   // 分组框2
    // The first group box must end at or above the top of the second.
    EXPECT_LE(settings_box.top + settings_box.height, picture_box.top);
    // The note names the third mode on a line of its own.
    const Text note = by_name["\xB1\xEA\xC7\xA9" "3"].text;  // 标签3
    const Text third_line = "\r\n3\xA1\xA2\xC0\xEB\xCF\xDF\xCA\xB6\xB1\xF0\xB2\xBB\xCF\xDE\xB4\xCE\xCA\xFD"
                            "\xA3\xAC\xCE\xDE\xD0\xE8\xC1\xAA\xCD\xF8";  // 3、离线识别不限次数，无需联网
    // The note must end with exactly this line, CRLF included.
    EXPECT_EQ(note.substr(note.size() - third_line.size()), third_line);
    ASSERT_EQ(design.menus.size(), 1u);
    // One menu, holding the about item and then the settings item.
    EXPECT_EQ(design.menus[0].items, (std::vector<std::string>{about_menu_item, settings_menu_item}));
}

// A visible label without text paints nothing but the window's face, over
// whatever it overlaps (标签1 once covered the corner of 分组框1's frame).
TEST(MainWindowDesign, NoEmptyLabelShowsOverAnotherControl) {
    const WindowDesign design = main_window_design();
    // Two controls overlap only within the same container; the strict comparisons mean edges that
    // merely touch do not count.
    const auto overlap = [](const ControlDesign& a, const ControlDesign& b) {
        return a.container == b.container && a.left < b.left + b.width && b.left < a.left + a.width &&
               a.top < b.top + b.height && b.top < a.top + a.height;
    };
    for (const ControlDesign& label : design.controls) {
        // Only visible labels with no text are checked, since those paint blank over whatever lies
        // beneath.
        if (label.kind != ControlKind::label || !label.text.empty() || !label.visible) continue;
        for (const ControlDesign& other : design.controls) {
            if (&other == &label) continue;
            EXPECT_FALSE(overlap(label, other)) << label.name << " covers " << other.name;
        }
    }
    const auto hotkey = std::find_if(design.controls.begin(), design.controls.end(),
                                     [](const ControlDesign& c) { return c.name == hotkey_label; });
    ASSERT_NE(hotkey, design.controls.end());
    // The hotkey label exists in the design but is never visible.
    EXPECT_FALSE(hotkey->visible) << "the hotkey's label is never seen";
}

}  // namespace
}  // namespace vorbel
