/*
 * Stores a window's font as text in a global atom named by a window property, so another process
 * can rebuild a LOGFONTW from it; each set replaces and releases the previous atom.
 */
#include "ui/win32/window_fonts.h"

#include <cstdio>
#include <cwchar>

namespace vorbel {

void set_window_font(HWND window, HFONT font) {
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    // Dropping the old tag first releases its atom, so a null font or a failed lookup leaves the
    // window untagged instead of still describing the previous font.
    remove_window_font(window);
    LOGFONTW described{};
    if (!font || !GetObjectW(font, sizeof described, &described)) return;
    wchar_t text[128];
    // Gives text such as "-16|400|0|Arial" for window_font to split at the bars.
    std::swprintf(text, 128, L"%ld|%ld|%d|%ls", described.lfHeight, described.lfWeight,
                  described.lfUnderline ? 1 : 0, described.lfFaceName);
    const ATOM atom = GlobalAddAtomW(text);
    if (atom == 0) return;
    if (!SetPropW(window, window_font_property, reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(atom)))) {
        GlobalDeleteAtom(atom);
    }
}

std::optional<LOGFONTW> window_font(HWND window) {
    const auto atom = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(GetPropW(window, window_font_property)));
    if (atom == 0) return std::nullopt;
    wchar_t text[256];
    const UINT n = GlobalGetAtomNameW(atom, text, 256);
    if (n == 0) return std::nullopt;
    LOGFONTW font{};
    long height = 0, weight = 0;
    int underline = 0;
    int consumed = 0;
    // The %n conversion adds no count, so 3 means all numbers were read; for "-16|400|0|Arial"
    // consumed is 10, where the face begins.
    if (std::swscanf(text, L"%ld|%ld|%d|%n", &height, &weight, &underline, &consumed) != 3) return std::nullopt;
    font.lfHeight = height;
    font.lfWeight = weight;
    font.lfUnderline = underline ? TRUE : FALSE;
    // The charset is not part of the tag, so each read-back carries GB2312_CHARSET whatever the
    // font was.
    font.lfCharSet = GB2312_CHARSET;
    lstrcpynW(font.lfFaceName, text + consumed, LF_FACESIZE);
    return font;
}

void remove_window_font(HWND window) {
    const auto atom = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(RemovePropW(window, window_font_property)));
    if (atom != 0) GlobalDeleteAtom(atom);
}

}  // namespace vorbel
