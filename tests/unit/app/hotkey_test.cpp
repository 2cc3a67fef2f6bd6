/*
 * Checks that parse_hotkey turns text such as "Shift+Alt+Ctrl+F5" into a Hotkey of key code and
 * modifier bits, accepts blank text as no_hotkey and refuses everything else with nullopt, and
 * that hotkey_text writes a Hotkey in a form parse_hotkey reads back unchanged.
 */
#include "app/hotkey.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vorbel {
namespace {

// F-keys are counted from this code, so Fn is vk_f1 + n - 1: F12 is vk_f1 + 11 and F24 is vk_f1 +
// 23.
constexpr int vk_f1 = 0x70;

struct ParseCase {
    const char* text;
    // nullopt means the text was refused; no_hotkey means blank text was accepted as "no hotkey",
    // which is a different outcome.
    std::optional<Hotkey> want;
};

TEST(ParseHotkey, TakesKeysWithTheirModifiersAndRefusesTheRest) {
    // Letters are stored upper case, modifier names ignore case and may be written in any order
    // with spaces around them, and "control" is taken for Ctrl. A leading zero, F0 or F25, a
    // repeated modifier, a modifier after the key, an unknown modifier, a named key such as Space
    // and a missing "+" are all refused.
    const std::vector<ParseCase> cases = {
        {"F", Hotkey{'F', 0}},
        {"f", Hotkey{'F', 0}},
        {"7", Hotkey{'7', 0}},
        {"F1", Hotkey{vk_f1, 0}},
        {"f12", Hotkey{vk_f1 + 11, 0}},
        {"F24", Hotkey{vk_f1 + 23, 0}},
        {"Ctrl+Q", Hotkey{'Q', modifier_ctrl}},
        {"control+q", Hotkey{'Q', modifier_ctrl}},
        {"Shift+Alt+Ctrl+F5", Hotkey{vk_f1 + 4, modifier_ctrl | modifier_alt | modifier_shift}},
        {" alt +  shift + 0 ", Hotkey{'0', modifier_alt | modifier_shift}},
        {"", no_hotkey},
        {"   ", no_hotkey},
        {"F0", std::nullopt},
        {"F25", std::nullopt},
        {"F01", std::nullopt},
        {"F1X", std::nullopt},
        {"Ctrl", std::nullopt},
        {"Ctrl+", std::nullopt},
        {"+F", std::nullopt},
        {"Ctrl+Ctrl+F", std::nullopt},
        {"Ctrl+F+Alt", std::nullopt},
        {"Win+F", std::nullopt},
        {"Ctrl+AB", std::nullopt},
        {"Ctrl+Space", std::nullopt},
        {"Ctrl F", std::nullopt},
        {"\xB0\xA1", std::nullopt},  // a Chinese character
    };
    for (const ParseCase& c : cases) {
        // The quotes in the failure message make blank and padded inputs visible.
        EXPECT_EQ(parse_hotkey(c.text), c.want) << '"' << c.text << '"';
    }
}

struct FormatCase {
    Hotkey hotkey;
    const char* want;
};

TEST(HotkeyText, WritesModifiersInOneOrderAndReadsBackTheSame) {
    const std::vector<FormatCase> cases = {
        {default_hotkey, "F"},
        {no_hotkey, ""},
        {Hotkey{'9', modifier_shift}, "Shift+9"},
        {Hotkey{vk_f1 + 1, modifier_shift | modifier_ctrl}, "Ctrl+Shift+F2"},
        {Hotkey{'Z', modifier_alt | modifier_ctrl | modifier_shift}, "Ctrl+Alt+Shift+Z"},
        {Hotkey{vk_f1 + 23, modifier_alt}, "Alt+F24"},
    };
    for (const FormatCase& c : cases) {
        EXPECT_EQ(hotkey_text(c.hotkey), c.want);
        // Round trip: whatever order the modifier bits were combined in, the written text must
        // parse back to the same Hotkey.
        EXPECT_EQ(parse_hotkey(hotkey_text(c.hotkey)), c.hotkey) << c.want;
    }
}

}  // namespace
}  // namespace vorbel
