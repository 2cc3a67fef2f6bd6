// The hotkey that brings main_window forward: a letter, a digit or a
// function key, held with any of Ctrl, Alt and Shift, or none at all.
#pragma once

#include <optional>
#include <string_view>

#include "text/text_types.h"
#include "ui/toolkit.h"

namespace vorbel {

struct Hotkey {
    int key = key_f;    // virtual-key code; 0: no hotkey
    int modifiers = 0;  // modifier_* flags
    bool none() const { return key == 0; }
    bool operator==(const Hotkey&) const = default;
};

inline constexpr Hotkey default_hotkey{key_f, 0};
inline constexpr Hotkey no_hotkey{0, 0};

// Reads a hotkey as the user writes it: modifiers and one key joined by "+",
// in any order of the modifiers, in any case, blanks allowed around each
// part ("Ctrl+Alt+Q", "shift + f5", "7"). The key is a letter A-Z, a digit
// 0-9 or a function key F1-F24; the modifiers are Ctrl (or Control), Alt
// and Shift, each at most once. A text of blanks alone is no hotkey.
// Nothing when the text is none of these.
std::optional<Hotkey> parse_hotkey(std::string_view text);

// The hotkey written as parse_hotkey reads it, modifiers first in the order
// Ctrl, Alt, Shift: "Ctrl+Shift+F2", "F". Empty for no hotkey.
Text hotkey_text(const Hotkey& hotkey);

}  // namespace vorbel
