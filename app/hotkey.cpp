/*
 * Reads and writes hotkeys as "+"-joined text. parse_hotkey trims and upper-cases each part, takes
 * every part before the last as a distinct modifier and the last part as the key, and hotkey_text
 * builds the same form back, so a parsed hotkey reads back unchanged.
 */
#include "app/hotkey.h"

#include <cctype>
#include <string>

namespace vorbel {

namespace {

constexpr int vk_f1 = 0x70;
// F1 to F24 have consecutive codes starting at vk_f1.
constexpr int function_keys = 24;

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// The modifier flag a part names; 0 when it names none.
int modifier_of(const std::string& part) {
    if (part == "CTRL" || part == "CONTROL") return modifier_ctrl;
    if (part == "ALT") return modifier_alt;
    if (part == "SHIFT") return modifier_shift;
    return 0;
}

// The virtual-key code a part names; 0 when it names no key we take.
int key_of(const std::string& part) {
    if (part.size() == 1 && ((part[0] >= 'A' && part[0] <= 'Z') || (part[0] >= '0' && part[0] <= '9'))) {
        return part[0];  // letters and digits are their own codes
    }
    // Only two or three characters can name a function key, so F1 to F99 get past here before the
    // range check.
    if (part.size() < 2 || part.size() > 3 || part[0] != 'F') return 0;
    int number = 0;
    for (std::size_t i = 1; i < part.size(); ++i) {
        if (part[i] < '0' || part[i] > '9') return 0;
        number = number * 10 + (part[i] - '0');
    }
    // A leading zero (F05) or a number outside 1 to 24 is refused; F12 gives vk_f1 + 11.
    if (part[1] == '0' || number < 1 || number > function_keys) return 0;
    return vk_f1 + number - 1;
}

}  // namespace

std::optional<Hotkey> parse_hotkey(std::string_view text) {
    // Blanks alone give no_hotkey, which is a valid result, unlike the nullopt returned for text
    // that names no hotkey.
    if (trimmed(text).empty()) return no_hotkey;
    Hotkey hotkey{0, 0};
    std::size_t start = 0;
    for (;;) {
        const std::size_t plus = text.find('+', start);
        const bool last = plus == std::string_view::npos;
        // An empty part, as in "Ctrl+" or "++A", upper-cases to empty text and then fails in
        // key_of or modifier_of.
        const std::string part = upper(trimmed(text.substr(start, last ? std::string_view::npos : plus - start)));
        if (last) {
            hotkey.key = key_of(part);
            if (hotkey.key == 0) return std::nullopt;
            return hotkey;
        }
        const int modifier = modifier_of(part);
        // A repeated modifier, e.g. "Ctrl+Control+A", is refused because both names set the same
        // flag.
        if (modifier == 0 || (hotkey.modifiers & modifier) != 0) return std::nullopt;
        hotkey.modifiers |= modifier;
        start = plus + 1;
    }
}

Text hotkey_text(const Hotkey& hotkey) {
    if (hotkey.none()) return {};
    Text text;
    if (hotkey.modifiers & modifier_ctrl) text += "Ctrl+";
    if (hotkey.modifiers & modifier_alt) text += "Alt+";
    if (hotkey.modifiers & modifier_shift) text += "Shift+";
    if (hotkey.key >= vk_f1 && hotkey.key < vk_f1 + function_keys) {
        text += "F" + std::to_string(hotkey.key - vk_f1 + 1);
    } else {
        text += static_cast<char>(hotkey.key);
    }
    return text;
}

}  // namespace vorbel
