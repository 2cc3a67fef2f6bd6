/*
 * Checks the settings dialog over a fake toolkit. SettingsRig stands in for the services the
 * window calls: it gives the settings in effect, logs each apply and answers with a preset
 * Outcome. Opening fills the fields from those settings. Typing sets a control's text directly,
 * and clicking OK passes the fields to check_settings_entry. A problem found there is shown in a
 * message box and nothing is applied. Otherwise the settings are applied, and the window stays
 * open only when the apply is refused. Cancel and Escape close without applying. The window
 * design's geometry is checked too.
 */
#include "app/settings_window.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ui/fake/fake_toolkit.h"

namespace vorbel {
namespace {

namespace st = settings_texts;

// The four accounts in field order: recognition API key, recognition secret, APP ID and
// translation key, as the field checks below show.
const UserAccounts own{"api-key-1", "secret-key-2", "20240000000000001", "trans-key-3"};

// settings_window over the fake toolkit, with what it applies recorded.
struct SettingsRig : SettingsWindowServices {
    FakeToolkit toolkit;
    UserSettings current{own, Hotkey{'T', modifier_ctrl}};
    Outcome outcome;  // what the next apply answers
    std::vector<UserSettings> applied;
    // Declared after toolkit and the other members it relies on, since members are built in
    // declaration order.
    SettingsWindow handler{toolkit, *this};
    // Holds no_window until open loads the window.
    WindowId id = no_window;

    UserSettings user_settings() override { return current; }
    // Every attempt is logged, but current changes only when the outcome says applied, so a
    // refused apply leaves the settings in effect as they were.
    Outcome apply_user_settings(const UserSettings& settings) override {
        applied.push_back(settings);
        if (outcome.applied) current = settings;
        return outcome;
    }
    void open() { id = toolkit.load_window(settings_window_design(), handler, true); }
    // Sets the control's text directly, as if the user had typed it. Nothing is checked until OK.
    void type(const char* field, const Text& text) { toolkit.control(id, field).text = text; }
    bool open_now() const { return toolkit.window_exists(id); }
};

TEST(SettingsWindow, ShowsTheSettingsInEffectWithSecretsMasked) {
    SettingsRig f;
    f.open();
    EXPECT_TRUE(f.toolkit.window(f.id).modal);
    EXPECT_EQ(f.toolkit.text(f.id, st::ocr_key_field), "api-key-1");
    EXPECT_EQ(f.toolkit.text(f.id, st::ocr_secret_field), "secret-key-2");
    EXPECT_EQ(f.toolkit.text(f.id, st::appid_field), "20240000000000001");
    EXPECT_EQ(f.toolkit.text(f.id, st::translate_key_field), "trans-key-3");
    EXPECT_EQ(f.toolkit.text(f.id, st::hotkey_field), "Ctrl+T");
    struct Field {
        const char* name;
        bool masked;
    };
    // Only the secret and the translation key are masked. The other fields show their text
    // plainly.
    for (const Field field : {Field{st::ocr_key_field, false}, Field{st::ocr_secret_field, true},
                              Field{st::appid_field, false}, Field{st::translate_key_field, true},
                              Field{st::hotkey_field, false}}) {
        const ControlDesign& design = f.toolkit.control(f.id, field.name).design;
        EXPECT_EQ(design.kind, ControlKind::text_field) << field.name;
        EXPECT_EQ(design.masked, field.masked) << field.name;
    }
}

struct EntryCase {
    const char* name;
    SettingsEntry entry;
    std::optional<UserSettings> want;  // nothing: refused with `want_problem`
    const char* want_problem;
};

// Each field is trimmed. An account is taken only whole, both halves or neither, and all empty
// means the built-in accounts. The hotkey text is read without regard to case or to blanks around
// "+". An empty hotkey gives no_hotkey, and "F" is expected to read as default_hotkey.
TEST(CheckSettingsEntry, TrimsTakesWholeAccountsAndReadsTheHotkey) {
    const std::vector<EntryCase> cases = {
        {"all given", {" api-key-1 ", "secret-key-2\t", "20240000000000001", " trans-key-3", "ctrl + alt + q"},
         UserSettings{own, Hotkey{'Q', modifier_ctrl | modifier_alt}}, ""},
        {"all empty: built-in accounts, no hotkey", {"", " ", "", "", ""}, UserSettings{{}, no_hotkey}, ""},
        {"recognition account only", {"a", "b", "", "", "F"}, UserSettings{{"a", "b", "", ""}, default_hotkey}, ""},
        {"API key without secret", {"a", "  ", "", "", "F"}, std::nullopt, st::half_ocr_account},
        {"secret without API key", {"", "b", "", "", "F"}, std::nullopt, st::half_ocr_account},
        {"APP ID without key", {"", "", "c", "", "F"}, std::nullopt, st::half_translate_account},
        {"key without APP ID", {"", "", "", "d", "F"}, std::nullopt, st::half_translate_account},
        {"hotkey not understood", {"", "", "", "", "Ctrl+"}, std::nullopt, st::bad_hotkey},
        {"hotkey with an unknown key", {"", "", "", "", "Ctrl+Enter"}, std::nullopt, st::bad_hotkey},
        // No account holds a blank or a control character: one inside a
        // value is refused, whichever of the two values holds it.
        {"blank inside the API key", {"api key", "s", "", "", "F"}, std::nullopt, st::blank_in_ocr_account},
        {"tab inside the secret", {"a", "sec\tret", "", "", "F"}, std::nullopt, st::blank_in_ocr_account},
        {"line break inside the secret", {"a", "sec\r\nret", "", "", "F"}, std::nullopt, st::blank_in_ocr_account},
        {"ideographic blank in the API key", {"a\xA1\xA1" "b", "s", "", "", "F"}, std::nullopt,
         st::blank_in_ocr_account},
        {"escape byte in the APP ID", {"", "", "20\x1B[2J", "k", "F"}, std::nullopt, st::blank_in_translate_account},
        {"delete byte in the key", {"", "", "2024", "k\x7F", "F"}, std::nullopt, st::blank_in_translate_account},
        {"blank inside the translation key", {"", "", "2024", "k k", "F"}, std::nullopt,
         st::blank_in_translate_account},
        // What accounts do hold passes, Chinese text included (A1 as a
        // trail byte is no blank).
        {"symbols and Chinese text", {"a&b#c+d%e", "\xC4\xE3\xB0\xA1", "", "", "F"},
         UserSettings{{"a&b#c+d%e", "\xC4\xE3\xB0\xA1", "", ""}, default_hotkey}, ""},
    };
    for (const EntryCase& c : cases) {
        const CheckedSettings checked = check_settings_entry(c.entry);
        // On success the problem must be empty and the settings equal. On refusal only the problem
        // text is compared.
        if (c.want) {
            EXPECT_EQ(checked.problem, "") << c.name;
            EXPECT_EQ(checked.settings, *c.want) << c.name;
        } else {
            EXPECT_EQ(checked.problem, c.want_problem) << c.name;
        }
    }
}

TEST(SettingsWindow, OkAppliesWhatWasTypedAndCloses) {
    SettingsRig f;
    f.open();
    f.type(st::ocr_key_field, " my-key ");
    f.type(st::ocr_secret_field, "my-secret");
    f.type(st::appid_field, "");
    f.type(st::translate_key_field, "");
    f.type(st::hotkey_field, "F8");
    f.toolkit.click(f.id, st::ok_button);
    ASSERT_EQ(f.applied.size(), 1u);
    // The key is trimmed, the empty translation account stays empty, and F8 is expected as key
    // code 0x77 with no modifiers.
    EXPECT_EQ(f.applied[0], (UserSettings{{"my-key", "my-secret", "", ""}, Hotkey{0x77, 0}}));
    EXPECT_FALSE(f.open_now());
    EXPECT_TRUE(f.toolkit.message_boxes.empty());
}

struct RefusalCase {
    const char* name;
    const char* field;
    Text typed;
    SettingsWindowServices::Outcome outcome;
    std::size_t want_applied;
    bool want_open;
    Text want_message;
};

TEST(SettingsWindow, RefusalsKeepTheWindowOpenWithAClearMessage) {
    const Text taken = "hotkey taken";
    const Text not_saved = "not saved";
    // Entries the check refuses never reach apply. A refused apply keeps the window open and shows
    // the outcome's message. An apply that took effect but was not saved closes the window and
    // still shows its message.
    const std::vector<RefusalCase> cases = {
        {"bad hotkey", st::hotkey_field, "Ctrl+Ctrl+F", {}, 0, true, st::bad_hotkey},
        {"half an account", st::ocr_secret_field, "", {}, 0, true, st::half_ocr_account},
        {"blank inside an account", st::ocr_secret_field, "my secret", {}, 0, true, st::blank_in_ocr_account},
        {"hotkey held by another program", st::hotkey_field, "F9", {false, taken}, 1, true, taken},
        {"applied but not saved", st::hotkey_field, "F9", {true, not_saved}, 1, false, not_saved},
    };
    for (const RefusalCase& c : cases) {
        SettingsRig f;
        f.outcome = c.outcome;
        f.open();
        f.type(c.field, c.typed);
        f.toolkit.click(f.id, st::ok_button);
        EXPECT_EQ(f.applied.size(), c.want_applied) << c.name;
        EXPECT_EQ(f.open_now(), c.want_open) << c.name;
        // Exactly one message box in each case, holding the expected text.
        EXPECT_EQ(f.toolkit.message_boxes, std::vector<std::string>{c.want_message}) << c.name;
    }
}

TEST(SettingsWindow, CancelAndEscapeDiscardWhatWasTyped) {
    for (const bool escape : {false, true}) {
        SettingsRig f;
        f.open();
        f.type(st::ocr_key_field, "");
        // Invalid entries are typed so that a close which ran the check would be noticed. No apply
        // and unchanged settings show that nothing was taken.
        f.type(st::hotkey_field, "nonsense");
        if (escape) {
            // Escape reaches the handler directly, while Cancel goes through the toolkit's click.
            f.handler.key_pressed(key_escape);
        } else {
            f.toolkit.click(f.id, st::cancel_button);
        }
        EXPECT_TRUE(f.applied.empty()) << escape;
        EXPECT_FALSE(f.open_now()) << escape;
        EXPECT_EQ(f.current, (UserSettings{own, Hotkey{'T', modifier_ctrl}})) << escape;
    }
}

// Control names must be unique. A control with no container must fit in the window less the frame,
// and a contained control must fit within its container's width and height, so its position counts
// from the container.
TEST(SettingsWindowDesign, ControlsLieInsideTheirContainersAndTheWindow) {
    const WindowDesign design = settings_window_design();
    std::map<std::string, ControlDesign> by_name;
    for (const ControlDesign& c : design.controls) {
        EXPECT_TRUE(by_name.emplace(c.name, c).second) << "duplicate control " << c.name;
    }
    for (const ControlDesign& c : design.controls) {
        if (c.container.empty()) {
            // 38: the title bar and frame.
            EXPECT_LE(c.left + c.width, design.width - 16) << c.name;
            EXPECT_LE(c.top + c.height, design.height - 38) << c.name;
            continue;
        }
        // A container must name a control in the same design, or the lookup below would find
        // nothing.
        ASSERT_TRUE(by_name.count(c.container)) << c.name << " in " << c.container;
        const ControlDesign& box = by_name[c.container];
        EXPECT_LE(c.left + c.width, box.width) << c.name;
        EXPECT_LE(c.top + c.height, box.height) << c.name;
    }
}

}  // namespace
}  // namespace vorbel
