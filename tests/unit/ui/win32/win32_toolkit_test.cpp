// The Win32 toolkit against real windows (run under Wine on a virtual
// display by the Windows build's tests).
#include "ui/win32/win32_toolkit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "toolkit_fixture.h"
#include "ui/win32/dpi.h"

namespace vorbel::test {
namespace {

// Each test gets its own toolkit with the small design loaded non-modally. SetUp settles, so
// created, shown and activated have all reached the handler before the test body runs.
class Win32ToolkitTest : public ::testing::Test {
protected:
    void SetUp() override {
        handler.toolkit = &toolkit;
        // false asks for a non-modal load, which returns the identifier at once. With true, the
        // call runs its own loop until the window closes.
        window = toolkit.load_window(small_design(), handler, false);
        ASSERT_NE(window, no_window);
        settle(toolkit);
    }

    // An empty control name stands for the window itself, as it does in the toolkit calls below.
    HWND hwnd(const std::string& control = "") { return toolkit.native_handle(window, control); }
    // GetWindowRect gives screen coordinates, so comparing two controls' rectangles does not
    // depend on where the window sits.
    RECT screen_rect(const std::string& control) {
        RECT r{};
        GetWindowRect(hwnd(control), &r);
        return r;
    }

    Win32Toolkit toolkit;
    RecordingHandler handler;
    WindowId window = no_window;
};

TEST_F(Win32ToolkitTest, CreatedRunsBeforeTheWindowFirstShows) {
    // created ran while the window was still hidden, and created, shown and activated came in that
    // order.
    EXPECT_FALSE(handler.visible_when_created);
    ASSERT_GE(handler.events.size(), 3u);
    EXPECT_EQ(handler.events[0], "created");
    EXPECT_EQ(handler.events[1], "shown");
    EXPECT_EQ(handler.events[2], "activated");
    EXPECT_TRUE(toolkit.visible(window, ""));
}

TEST_F(Win32ToolkitTest, ShownRunsEachTimeTheWindowBecomesVisible) {
    // Events are cleared before hiding so that, after showing again, shown must be the first event
    // recorded.
    handler.events.clear();
    toolkit.set_visible(window, "", false);
    EXPECT_FALSE(toolkit.visible(window, ""));
    toolkit.set_visible(window, "", true);
    // settle lets queued notifications reach the handler before the events are read.
    settle(toolkit);
    EXPECT_TRUE(toolkit.visible(window, ""));
    ASSERT_FALSE(handler.events.empty());
    EXPECT_EQ(handler.events[0], "shown");
}

TEST_F(Win32ToolkitTest, TextsRoundTripInChinese) {
    struct Case {
        std::string control;
        std::string text;
    };
    // Each text must come back byte for byte, including line breaks, an empty string, and an
    // ampersand, which a Win32 button displays as a mnemonic marker rather than as a character.
    const Case cases[] = {
        {label_name, "\xC6\xD5\xCD\xA8\xCA\xB6\xB1\xF0\xB5\xC4\xB4\xCE\xCA\xFD\xD2\xD1\xBE\xAD\xD3\xC3\xCD\xEA\xC1\xCB\xA3\xA1"},
        {label_name, "\xD7\xA2\xA3\xBA\r\n1\xA1\xA2(\xC3\xE2\xB7\xD1\xA3\xA9"},  // 注：\r\n1、(免费）
        {label_name, ""},
        {button_name, "\xCA\xB6\xB1\xF0     F\xBC\xFC\xBC\xA4\xBB\xEE"},  // 识别     F键激活
        {edit_name, "Hello world\r\n\xC4\xE3\xBA\xC3\xCA\xC0\xBD\xE7"},   // 你好世界
        {radio1_name, "A&B"},
        {group_name, "\xC9\xE8\xD6\xC3"},
        {"", "Vorbel1.0"},
    };
    for (const Case& c : cases) {
        toolkit.set_text(window, c.control, c.text);
        EXPECT_EQ(toolkit.text(window, c.control), c.text) << "control " << c.control << " text " << c.text;
    }
}

// Reading back with the wide API shows that the code page 936 design texts were converted to
// UTF-16 before they reached the native windows.
TEST_F(Win32ToolkitTest, DesignTextsArriveAsUtf16) {
    wchar_t title[64] = {};
    GetWindowTextW(hwnd(), title, 64);
    EXPECT_EQ(std::wstring(title), L"\u6D4B\u8BD5\u7A97\u53E3");  // 测试窗口
    wchar_t radio[64] = {};
    GetWindowTextW(hwnd(radio1_name), radio, 64);
    EXPECT_EQ(std::wstring(radio), L"\u666E\u901A\u8BC6\u522B");  // 普通识别
}

TEST_F(Win32ToolkitTest, RadioButtonsOfOneContainerExcludeEachOther) {
    EXPECT_FALSE(toolkit.checked(window, radio1_name));
    EXPECT_FALSE(toolkit.checked(window, radio2_name));
    // Checking the second button clears the first, since both sit in the same group box.
    toolkit.set_checked(window, radio1_name, true);
    toolkit.set_checked(window, radio2_name, true);
    EXPECT_FALSE(toolkit.checked(window, radio1_name));
    EXPECT_TRUE(toolkit.checked(window, radio2_name));

    // A click, as the mouse gives it, checks the button, clears the other
    // and reports the click.
    handler.events.clear();
    // BM_CLICK makes the button act as though it had been clicked with the mouse.
    SendMessageW(hwnd(radio1_name), BM_CLICK, 0, 0);
    settle(toolkit);
    EXPECT_TRUE(toolkit.checked(window, radio1_name));
    EXPECT_FALSE(toolkit.checked(window, radio2_name));
    ASSERT_FALSE(handler.events.empty());
    EXPECT_EQ(handler.events.back(), "clicked " + radio1_name);

    // Unchecking the checked button leaves neither of them checked.
    toolkit.set_checked(window, radio1_name, false);
    EXPECT_FALSE(toolkit.checked(window, radio1_name));
    EXPECT_FALSE(toolkit.checked(window, radio2_name));
}

TEST_F(Win32ToolkitTest, ButtonClickReachesTheHandler) {
    handler.events.clear();
    SendMessageW(hwnd(button_name), BM_CLICK, 0, 0);
    settle(toolkit);
    ASSERT_FALSE(handler.events.empty());
    EXPECT_EQ(handler.events.back(), "clicked " + button_name);
}

TEST_F(Win32ToolkitTest, HidingAGroupBoxHidesWhatItHolds) {
    // IsWindowVisible also counts hidden ancestors, while toolkit.visible reports the control's
    // own flag. Hiding the group makes the first false and leaves the second true.
    EXPECT_TRUE(IsWindowVisible(hwnd(radio1_name)));
    toolkit.set_visible(window, group_name, false);
    EXPECT_FALSE(toolkit.visible(window, group_name));
    EXPECT_FALSE(IsWindowVisible(hwnd(radio1_name)));
    EXPECT_FALSE(IsWindowVisible(hwnd(inner_label_name)));
    // The held controls keep their own state and show again with the group.
    EXPECT_TRUE(toolkit.visible(window, radio1_name));
    toolkit.set_visible(window, group_name, true);
    EXPECT_TRUE(IsWindowVisible(hwnd(radio1_name)));
}

TEST_F(Win32ToolkitTest, MovingAGroupBoxMovesWhatItHolds) {
    const RECT group_before = screen_rect(group_name);
    const RECT radio_before = screen_rect(radio1_name);
    // The screen offsets from the group's corner equal the design offsets of 22 and 22.
    EXPECT_EQ(radio_before.left - group_before.left, 22);
    EXPECT_EQ(radio_before.top - group_before.top, 22);
    toolkit.set_left(window, group_name, 40);
    toolkit.set_top(window, group_name, 30);
    const RECT radio_after = screen_rect(radio1_name);
    // The group moves from design 8, 8 to 40, 30, so the radio button moves with it by 32 and 22
    // pixels.
    EXPECT_EQ(radio_after.left - radio_before.left, 32);
    EXPECT_EQ(radio_after.top - radio_before.top, 22);
}

TEST_F(Win32ToolkitTest, GeometryReadsBackInDesignPixels) {
    struct Case {
        std::string control;
        int left, top, width, height;
    };
    const Case cases[] = {
        {label_name, 12, 150, 90, 24},
        {group_name, 4, 6, 200, 110},
        {edit_name, 0, 0, 300, 40},
        {"", 100, 120, 400, 300},
    };
    for (const Case& c : cases) {
        // Each case is sized and then placed, and its width and height must read back exactly as
        // set.
        toolkit.set_height(window, c.control, c.height);
        toolkit.set_width(window, c.control, c.width);
        toolkit.set_left(window, c.control, c.left);
        toolkit.set_top(window, c.control, c.top);
        EXPECT_EQ(toolkit.width(window, c.control), c.width) << "control " << c.control;
        EXPECT_EQ(toolkit.height(window, c.control), c.height) << "control " << c.control;
    }
    // The design sizes are outer sizes of the window.
    const RECT outer = screen_rect("");
    EXPECT_EQ(outer.left, 100);
    EXPECT_EQ(outer.top, 120);
}

// A window moved to a monitor of another DPI hears WM_DPICHANGED with the
// new DPI and the rectangle the system suggests: it takes the rectangle and
// lays out its controls and fonts again from their design values, those set
// at run time included, so design geometry reads back unchanged.
TEST_F(Win32ToolkitTest, AChangeOfDpiRescalesLayoutAndFonts) {
    toolkit.set_left(window, label_name, 12);
    toolkit.set_width(window, label_name, 150);
    // This maps a control's screen rectangle into its parent's client coordinates. For the inner
    // label the parent is the group box, so its left reads as the design value of 120 scaled.
    const auto client_rect = [&](const std::string& control) {
        RECT r{};
        GetWindowRect(hwnd(control), &r);
        MapWindowPoints(HWND_DESKTOP, GetParent(hwnd(control)), reinterpret_cast<POINT*>(&r), 2);
        return r;
    };
    // Heights are compared as magnitudes, because a negative lfHeight gives the character height
    // and a positive one gives the cell height.
    const auto font_height = [&](const std::string& control) {
        LOGFONTW font{};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(hwnd(control), WM_GETFONT, 0, 0)), sizeof font, &font);
        return font.lfHeight < 0 ? -font.lfHeight : font.lfHeight;
    };
    const int dpi_before = display_dpi();
    const int label_font_before = font_height(label_name);
    const int inner_font_before = font_height(inner_label_name);

    // The DPIs are visited out of order and each pass is checked against design values, so a
    // result compounded from the previous pass would fail at 144 and at 96.
    for (const int dpi : {192, 144, 96}) {
        // The suggested window keeps its 320 by 360 design size at the new DPI. At 192 it is {40,
        // 50, 680, 770}, and at 144 it is {40, 50, 520, 590}.
        RECT suggested{40, 50, 40 + 320 * dpi / 96, 50 + 360 * dpi / 96};
        SendMessageW(hwnd(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
        const RECT outer = screen_rect("");
        EXPECT_EQ(outer.left, suggested.left) << dpi;
        EXPECT_EQ(outer.right - outer.left, suggested.right - suggested.left) << dpi;
        EXPECT_EQ(outer.bottom - outer.top, suggested.bottom - suggested.top) << dpi;

        const RECT label = client_rect(label_name);
        // Control positions scale by dpi / 96 from the design, so the label's left of 12 becomes
        // MulDiv(12, 144, 96) = 18 at 144.
        EXPECT_EQ(label.left, MulDiv(12, dpi, 96)) << dpi;
        EXPECT_EQ(label.right - label.left, MulDiv(150, dpi, 96)) << dpi;
        EXPECT_EQ(label.top, MulDiv(140, dpi, 96)) << dpi;
        const RECT inner = client_rect(inner_label_name);  // inside the group box
        EXPECT_EQ(inner.left, MulDiv(120, dpi, 96)) << dpi;
        EXPECT_EQ(inner.bottom - inner.top, MulDiv(17, dpi, 96)) << dpi;
        // Read through the toolkit, the same controls still report their design sizes.
        EXPECT_EQ(toolkit.width(window, label_name), 150) << dpi;
        EXPECT_EQ(toolkit.height(window, inner_label_name), 17) << dpi;

        // Fonts scale by the ratio of the new DPI to the one at load time, so whenever dpi equals
        // dpi_before they are back to their first heights.
        EXPECT_EQ(font_height(label_name), MulDiv(label_font_before, dpi, dpi_before)) << dpi;
        EXPECT_EQ(font_height(inner_label_name), MulDiv(inner_font_before, dpi, dpi_before)) << dpi;
    }
}

TEST_F(Win32ToolkitTest, EnabledStateFollowsTheSetter) {
    toolkit.set_enabled(window, button_name, false);
    EXPECT_FALSE(toolkit.enabled(window, button_name));
    EXPECT_FALSE(IsWindowEnabled(hwnd(button_name)));
    toolkit.set_enabled(window, button_name, true);
    EXPECT_TRUE(toolkit.enabled(window, button_name));
}

TEST_F(Win32ToolkitTest, AppendAddsAtTheEndOfTheEditBox) {
    toolkit.set_text(window, edit_name, "Hello");
    toolkit.append_text(window, edit_name, "\r\n\xC4\xE3\xBA\xC3");  // 你好
    toolkit.append_text(window, edit_name, "\r\n");
    EXPECT_EQ(toolkit.text(window, edit_name), "Hello\r\n\xC4\xE3\xBA\xC3\r\n");

    // Beyond the edit control's default limit of 32,767 characters.
    const std::string line(1000, 'x');
    for (int i = 0; i < 40; ++i) toolkit.append_text(window, edit_name, line);
    const std::string all = toolkit.text(window, edit_name);
    // The bytes are "Hello" 5, a line break 2, two double-byte characters 4 and a line break 2,
    // making 13, then 40 lines of 1000. The total of 40,013 passes 32,767, so text past the
    // default limit must be kept and read back.
    EXPECT_EQ(all.size(), 13u + 40 * 1000);
    // The first nine bytes show that the start of the text survived the growth.
    EXPECT_EQ(all.substr(0, 9), "Hello\r\n\xC4\xE3");
}

TEST_F(Win32ToolkitTest, AppendScrollsTheEndIntoView) {
    for (int i = 0; i < 60; ++i) toolkit.append_text(window, edit_name, "line " + std::to_string(i) + "\r\n");
    const auto first_visible = SendMessageW(hwnd(edit_name), EM_GETFIRSTVISIBLELINE, 0, 0);
    // After 60 lines are appended, a first visible line past 40 means the box has scrolled to its
    // last lines.
    EXPECT_GT(first_visible, 40);
}

TEST_F(Win32ToolkitTest, MissingWindowsAndControlsReadAsEmpty) {
    // An identifier 1000 past the loaded window names no window. The cases cover a missing control
    // on a real window and both kinds of target on a missing window.
    const WindowId missing_window = window + 1000;
    struct Case {
        WindowId window;
        std::string control;
    };
    const Case cases[] = {{window, "no such control"}, {missing_window, ""}, {missing_window, label_name}};
    for (const Case& c : cases) {
        // Setters on missing targets change nothing the getters can see, and the getters answer
        // empty, zero or false.
        toolkit.set_text(c.window, c.control, "x");
        toolkit.set_left(c.window, c.control, 5);
        toolkit.set_visible(c.window, c.control, true);
        toolkit.set_checked(c.window, c.control, true);
        toolkit.append_text(c.window, c.control, "x");
        toolkit.draw_line(c.window, c.control, 0, 0, 5, 5);
        EXPECT_EQ(toolkit.text(c.window, c.control), "") << c.window << " " << c.control;
        EXPECT_EQ(toolkit.width(c.window, c.control), 0) << c.window << " " << c.control;
        EXPECT_FALSE(toolkit.visible(c.window, c.control)) << c.window << " " << c.control;
        EXPECT_FALSE(toolkit.enabled(c.window, c.control)) << c.window << " " << c.control;
        EXPECT_FALSE(toolkit.checked(c.window, c.control)) << c.window << " " << c.control;
        EXPECT_EQ(toolkit.canvas_picture(c.window, c.control), "") << c.window << " " << c.control;
    }
    // A hotkey for a missing window is refused with 0, the same failure value register_hotkey
    // gives elsewhere.
    EXPECT_EQ(toolkit.register_hotkey(missing_window, 'Q', 0), 0);
}

TEST_F(Win32ToolkitTest, DestroyAnnouncesFirstAndIdentifiersAreNotReused) {
    HWND native = hwnd();
    handler.events.clear();
    toolkit.destroy_window(window);
    // will_be_destroyed runs while the window still exists, and it is the only event that destroy
    // produces.
    EXPECT_TRUE(handler.existed_when_destroyed);
    EXPECT_EQ(handler.events, std::vector<std::string>{"will be destroyed"});
    EXPECT_FALSE(toolkit.window_exists(window));
    EXPECT_FALSE(IsWindow(native));

    RecordingHandler second;
    const WindowId next = toolkit.load_window(small_design(), second, false);
    // The new window gets a fresh identifier, so the old one stays dead. A write through the old
    // identifier leaves the new window's label at its design text.
    EXPECT_NE(next, window);
    EXPECT_FALSE(toolkit.window_exists(window));
    toolkit.set_text(window, label_name, "stale");
    EXPECT_EQ(toolkit.text(next, label_name), "50");
    toolkit.destroy_window(next);
}

TEST_F(Win32ToolkitTest, TheCloseBoxDestroysTheWindowWithItsEvent) {
    handler.events.clear();
    // WM_CLOSE, as the close box sends it, destroys the window within this synchronous call and
    // reports only will_be_destroyed.
    SendMessageW(hwnd(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(toolkit.window_exists(window));
    EXPECT_EQ(handler.events, std::vector<std::string>{"will be destroyed"});
}

TEST_F(Win32ToolkitTest, MenuItemsArriveByTheirText) {
    HMENU bar = GetMenu(hwnd());
    ASSERT_NE(bar, nullptr);
    // The native command id of the first item in the first menu is looked up. The handler must
    // receive the item's text, not that id.
    const UINT id = GetMenuItemID(GetSubMenu(bar, 0), 0);
    handler.events.clear();
    SendMessageW(hwnd(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
    EXPECT_EQ(handler.events, std::vector<std::string>{"menu " + menu_item});
}

TEST_F(Win32ToolkitTest, HotkeyPressesArriveAsTheWindowsHotkeyEvent) {
    const int id = toolkit.register_hotkey(window, VK_F9, 0);
    ASSERT_NE(id, 0);
    handler.events.clear();
    SendMessageW(hwnd(), WM_HOTKEY, static_cast<WPARAM>(id), MAKELPARAM(0, VK_F9));
    // An identifier that the toolkit never handed out is ignored rather than passed on.
    SendMessageW(hwnd(), WM_HOTKEY, static_cast<WPARAM>(id + 50), MAKELPARAM(0, VK_F9));  // someone else's
    EXPECT_EQ(handler.events, std::vector<std::string>{"hotkey " + std::to_string(id)});
}

// Logging off or shutting down: both the question and the confirmed end
// reach the handler, so that it can save before the process ends; an end
// called off does not, and the window stays.
TEST_F(Win32ToolkitTest, SessionEndReachesTheHandler) {
    handler.events.clear();
    // Answering TRUE lets the session end. The query and the confirmed end each report once, and
    // the cancelled end, with wParam FALSE, reports nothing.
    EXPECT_EQ(SendMessageW(hwnd(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE);
    SendMessageW(hwnd(), WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    SendMessageW(hwnd(), WM_ENDSESSION, FALSE, 0);
    EXPECT_EQ(handler.events, (std::vector<std::string>{"session ending", "session ending"}));
    EXPECT_TRUE(toolkit.window_exists(window));
}

TEST_F(Win32ToolkitTest, KeysReachTheWindowFromItsControls) {
    handler.events.clear();
    // These messages are posted, so settle is needed for the loop to deliver them. 27 is
    // VK_ESCAPE, and 70 is the character code of 'F'.
    PostMessageW(hwnd(edit_name), WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessageW(hwnd(), WM_KEYDOWN, 'F', 0);
    settle(toolkit);
    EXPECT_EQ(handler.events, (std::vector<std::string>{"key 27", "key 70"}));
}

TEST_F(Win32ToolkitTest, CopiedTextReachesTheClipboardAsUnicode) {
    ASSERT_TRUE(toolkit.copy_text("Hello \xC4\xE3\xBA\xC3\r\n"));  // 你好
    ASSERT_TRUE(OpenClipboard(nullptr));
    // The text must be on the clipboard as CF_UNICODETEXT, converted from code page 936.
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    std::wstring got;
    if (data) {
        if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
            got = text;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    EXPECT_EQ(got, L"Hello \x4F60\x597D\r\n");
}

TEST_F(Win32ToolkitTest, ControlASelectsTheWholeEditBox) {
    toolkit.set_text(window, edit_name, "first line\r\nsecond line");
    // The caret starts at 3 with nothing selected, so a full selection can only come from the key.
    SendMessageW(hwnd(edit_name), EM_SETSEL, 3, 3);
    BYTE keys[256];
    ASSERT_TRUE(GetKeyboardState(keys));
    // Ctrl is marked down in the thread's keyboard state, which GetKeyState reads while the key is
    // handled. It is cleared afterwards so that no later input sees it held.
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    PostMessageW(hwnd(edit_name), WM_KEYDOWN, 'A', 0);
    settle(toolkit);
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    // start and end begin at values a full selection would not give, so an EM_GETSEL that writes
    // nothing fails.
    DWORD start = 1, end = 0;
    SendMessageW(hwnd(edit_name), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    // "first line" is 10 characters, the line break 2 and "second line" 11, so the whole text ends
    // at 23.
    EXPECT_EQ(end, 23u);
}

TEST_F(Win32ToolkitTest, CentreMovesAVisibleWindowToTheScreensMiddle) {
    toolkit.set_left(window, "", 3);
    toolkit.set_top(window, "", 4);
    toolkit.centre_window(window);
    RECT r = screen_rect("");
    // Centred means equal margins: on a 1024-pixel-wide screen, a 330-pixel-wide window goes to
    // (1024 - 330) / 2 = 347.
    EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2);
    EXPECT_EQ(r.top, (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2);
}

TEST_F(Win32ToolkitTest, CentreRestoresAMinimizedWindow) {
    ShowWindow(hwnd(), SW_MINIMIZE);
    settle(toolkit);
    // The window is made minimized first, so centre_window has to restore it before centring it.
    ASSERT_TRUE(IsIconic(hwnd()));
    toolkit.centre_window(window);
    settle(toolkit);
    EXPECT_FALSE(IsIconic(hwnd()));
    RECT r = screen_rect("");
    EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2);
}

TEST_F(Win32ToolkitTest, CentreLeavesAHiddenWindowAlone) {
    toolkit.set_visible(window, "", false);
    toolkit.set_left(window, "", 3);
    toolkit.centre_window(window);
    // A hidden window is neither moved nor shown.
    EXPECT_EQ(screen_rect("").left, 3);
    EXPECT_FALSE(toolkit.visible(window, ""));
}

TEST_F(Win32ToolkitTest, TopmostGoesOnAndOff) {
    toolkit.set_topmost(window, true);
    // WS_EX_TOPMOST in the extended style shows whether the window stays on top.
    EXPECT_NE(GetWindowLongW(hwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    toolkit.set_topmost(window, false);
    EXPECT_EQ(GetWindowLongW(hwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
}

TEST_F(Win32ToolkitTest, WorkersReachControlsThroughTheUserInterfaceThread) {
    // The worker's calls wait for the loop; the loop ends when the worker
    // closes the window.
    std::string read_back;
    std::thread worker([&] {
        toolkit.set_text(window, label_name, "\xC4\xE3\xBA\xC3");
        read_back = toolkit.text(window, label_name);
        toolkit.destroy_window(window);
    });
    // The loop runs on this thread and returns once the worker's destroy_window has taken effect.
    // The join then orders the worker's write to read_back before the check.
    toolkit.run_message_loop(window);
    worker.join();
    EXPECT_EQ(read_back, "\xC4\xE3\xBA\xC3");
    EXPECT_FALSE(toolkit.window_exists(window));
}

// Single-line fields the user types into; a masked one shows dots but
// gives its real text to the program.
TEST(Win32ToolkitTextFields, TakeTypedTextAndMaskSecrets) {
    Win32Toolkit toolkit;
    RecordingHandler handler;
    handler.toolkit = &toolkit;
    WindowDesign design = window_design("fields", "fields", 40, 40, 300, 160);
    design.controls.push_back(control_design("plain", ControlKind::text_field, "", 10, 10, 200, 22));
    ControlDesign secret = control_design("secret", ControlKind::text_field, "", 10, 40, 200, 22);
    // Only the second field is masked, so the checks below expect opposite answers from the two
    // fields.
    secret.masked = true;
    design.controls.push_back(secret);
    const WindowId window = toolkit.load_window(design, handler, false);
    ASSERT_NE(window, no_window);
    settle(toolkit);

    struct Case {
        const char* control;
        bool want_masked;
    };
    for (const Case c : {Case{"plain", false}, Case{"secret", true}}) {
        HWND field = toolkit.native_handle(window, c.control);
        ASSERT_NE(field, nullptr) << c.control;
        const LONG style = GetWindowLongW(field, GWL_STYLE);
        // Both fields must be single-line, editable and reachable with Tab, and ES_PASSWORD must
        // be set only on the masked one.
        EXPECT_EQ((style & ES_PASSWORD) != 0, c.want_masked) << c.control;
        EXPECT_EQ(style & (ES_MULTILINE | ES_READONLY), 0) << c.control;
        EXPECT_NE(style & WS_TABSTOP, 0) << c.control;

        // WM_CHAR puts characters in as typing would, and the text read back is the real text,
        // even in the masked field.
        for (wchar_t typed : std::wstring(L"ab1")) SendMessageW(field, WM_CHAR, typed, 0);
        EXPECT_EQ(toolkit.text(window, c.control), "ab1") << c.control;
        toolkit.set_text(window, c.control, "\xC4\xE3\xBA\xC3");  // 你好
        EXPECT_EQ(toolkit.text(window, c.control), "\xC4\xE3\xBA\xC3") << c.control;
        // EM_GETPASSWORDCHAR gives the masking character, or 0 when no masking character is shown.
        const wchar_t shown = static_cast<wchar_t>(SendMessageW(field, EM_GETPASSWORDCHAR, 0, 0));
        EXPECT_EQ(shown != 0, c.want_masked) << c.control;
    }
    toolkit.destroy_window(window);
}

// The tab order follows the design: the two fields in the group box, then the field outside it,
// then the button, and round again.
TEST(Win32ToolkitTextFields, TabGoesFromFieldToFieldThroughGroupBoxes) {
    Win32Toolkit toolkit;
    RecordingHandler handler;
    handler.toolkit = &toolkit;
    WindowDesign design = window_design("fields", "fields", 40, 40, 320, 200);
    design.controls.push_back(control_design("group", ControlKind::group_box, "", 8, 8, 290, 80));
    design.controls.push_back(control_design("first", ControlKind::text_field, "group", 10, 20, 200, 22));
    design.controls.push_back(control_design("second", ControlKind::text_field, "group", 10, 50, 200, 22));
    design.controls.push_back(control_design("third", ControlKind::text_field, "", 10, 100, 200, 22));
    design.controls.push_back(control_design("ok", ControlKind::button, "", 10, 130, 80, 26));
    const WindowId window = toolkit.load_window(design, handler, false);
    ASSERT_NE(window, no_window);
    settle(toolkit);
    // Text is put in the second field before tabbing, so the selection check at the end can see
    // that Tab selects it whole.
    toolkit.set_text(window, "second", "typed");
    SetFocus(toolkit.native_handle(window, "first"));
    ASSERT_EQ(GetFocus(), toolkit.native_handle(window, "first"));

    for (const char* want : {"second", "third", "ok"}) {
        PostMessageW(GetFocus(), WM_KEYDOWN, VK_TAB, 0);
        settle(toolkit);
        EXPECT_EQ(GetFocus(), toolkit.native_handle(window, want)) << want;
    }
    // Round the end, and back with Shift held.
    PostMessageW(GetFocus(), WM_KEYDOWN, VK_TAB, 0);
    settle(toolkit);
    EXPECT_EQ(GetFocus(), toolkit.native_handle(window, "first"));
    BYTE keys[256];
    ASSERT_TRUE(GetKeyboardState(keys));
    // Shift is marked held in the keyboard state for this one Tab, so from the first field the
    // focus goes back to the last control, the button.
    keys[VK_SHIFT] = 0x80;
    SetKeyboardState(keys);
    PostMessageW(GetFocus(), WM_KEYDOWN, VK_TAB, 0);
    settle(toolkit);
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
    EXPECT_EQ(GetFocus(), toolkit.native_handle(window, "ok"));

    DWORD start = 1, end = 0;
    SendMessageW(toolkit.native_handle(window, "second"), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    // "typed" is 5 characters, so a selection from 0 to 5 covers all of it.
    EXPECT_EQ(end, 5u);
    // Tab moves the focus and is not reported to the handler as key 9.
    EXPECT_TRUE(std::find(handler.events.begin(), handler.events.end(), "key 9") == handler.events.end());
    toolkit.destroy_window(window);
}

TEST(Win32ToolkitHotkeys, ModifiersCountAndAGivenBackKeyCanBeTakenAgain) {
    Win32Toolkit toolkit;
    RecordingHandler handler;
    handler.toolkit = &toolkit;
    const WindowId window = toolkit.load_window(small_design(), handler, false);
    ASSERT_NE(window, no_window);
    const int plain = toolkit.register_hotkey(window, VK_F8, 0);
    ASSERT_NE(plain, 0);
    // The same key with modifiers is another hotkey; the same combination
    // twice is refused, as it is when another program holds it.
    const int with_ctrl_alt = toolkit.register_hotkey(window, VK_F8, modifier_ctrl | modifier_alt);
    EXPECT_NE(with_ctrl_alt, 0);
    EXPECT_NE(with_ctrl_alt, plain);
    EXPECT_EQ(toolkit.register_hotkey(window, VK_F8, 0), 0);
    toolkit.unregister_hotkey(window, plain);
    // Once the plain F8 has been given back, it can be taken again.
    const int again = toolkit.register_hotkey(window, VK_F8, 0);
    EXPECT_NE(again, 0);
    // A given-back identifier no longer reaches the label.
    handler.events.clear();
    SendMessageW(toolkit.native_handle(window, ""), WM_HOTKEY, static_cast<WPARAM>(plain), 0);
    SendMessageW(toolkit.native_handle(window, ""), WM_HOTKEY, static_cast<WPARAM>(again), 0);
    // Only the new identifier reaches the handler, and the one given back is ignored even though
    // the same key is registered again.
    EXPECT_EQ(handler.events, std::vector<std::string>{"hotkey " + std::to_string(again)});
    toolkit.destroy_window(window);
}

TEST(Win32ToolkitTasks, PostedTasksRunInOrderFromSeveralThreads) {
    Win32Toolkit toolkit;
    RecordingHandler handler;
    const WindowId window = toolkit.load_window(small_design(), handler, false);
    constexpr int threads = 4;
    // 4 threads of 250 posts give 1000 tasks. Their interleaving is free, but each thread's own
    // tasks must run in the order they were posted.
    constexpr int per_thread = 250;
    std::vector<std::pair<int, int>> seen;  // touched on the user-interface thread only
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            for (int i = 0; i < per_thread; ++i) toolkit.post([&seen, t, i] { seen.emplace_back(t, i); });
        });
    }
    for (auto& w : workers) w.join();
    // This is posted after every worker has joined, so destroying the window is the last task and
    // ends the loop.
    toolkit.post([&] { toolkit.destroy_window(window); });
    toolkit.run_message_loop(window);

    ASSERT_EQ(seen.size(), static_cast<std::size_t>(threads * per_thread));
    std::vector<int> next(threads, 0);
    // next holds, for each thread, the index its next task must carry, so any skip or swap fails.
    for (const auto& [t, i] : seen) {
        EXPECT_EQ(i, next[t]) << "thread " << t << " ran out of order";
        next[t] = i + 1;
    }

    // After the loop has ended, posted tasks never run.
    bool ran = false;
    // Once the loop has ended, a posted task must not run, even when pending events are drained.
    toolkit.post([&] { ran = true; });
    toolkit.run_pending_events();
    EXPECT_FALSE(ran);
}

TEST(Win32ToolkitTasks, TasksPostedByATaskRunAfterIt) {
    Win32Toolkit toolkit;
    RecordingHandler handler;
    const WindowId window = toolkit.load_window(small_design(), handler, false);
    std::string order;
    // A task posted from inside a task waits until the running one finishes, which gives abc
    // rather than acb.
    toolkit.post([&] {
        order += "a";
        toolkit.post([&] {
            order += "c";
            toolkit.destroy_window(window);
        });
        order += "b";
    });
    toolkit.run_message_loop(window);
    EXPECT_EQ(order, "abc");
}

TEST(Win32ToolkitModal, ModalLoadReturnsWhenTheWindowCloses) {
    Win32Toolkit toolkit;
    struct ClosesItself : RecordingHandler {
        void created(WindowId id) override {
            RecordingHandler::created(id);
            // The destroy is posted rather than called, so it runs from the modal loop. Only after
            // that does load_window return.
            toolkit->post([this] { toolkit->destroy_window(self); });
        }
    } handler;
    handler.toolkit = &toolkit;
    // true makes the load modal, so the call returns only after the window is gone.
    const WindowId window = toolkit.load_window(small_design(), handler, true);
    EXPECT_FALSE(toolkit.window_exists(window));
    ASSERT_FALSE(handler.events.empty());
    EXPECT_EQ(handler.events.front(), "created");
    EXPECT_EQ(handler.events.back(), "will be destroyed");
}

// A modal window disables the program's other windows while it is open, so
// that their menus and buttons (a second about window, a capture) cannot be
// reached, and enables them again when it closes: a modal window opened from
// a modal window disables that one as well, and a window its caller had
// disabled stays disabled.
TEST(Win32ToolkitModal, OtherWindowsAreDisabledWhileItIsOpen) {
    Win32Toolkit toolkit;
    RecordingHandler main_handler, idle_handler;
    main_handler.toolkit = &toolkit;
    idle_handler.toolkit = &toolkit;
    const WindowId main = toolkit.load_window(small_design(), main_handler, false);
    const WindowId idle = toolkit.load_window(small_design(), idle_handler, false);
    // The test disables the idle window itself, so the modal windows must leave it disabled when
    // they enable the others again.
    toolkit.set_enabled(idle, "", false);
    HWND main_hwnd = toolkit.native_handle(main, "");
    HWND idle_hwnd = toolkit.native_handle(idle, "");
    ASSERT_NE(main_hwnd, nullptr);

    std::vector<std::string> seen;
    // This stays null until the outer modal window is open. IsWindowEnabled reports 0 for it then,
    // as it does once that window has been destroyed.
    HWND outer_hwnd = nullptr;
    auto look = [&](const char* when) {
        seen.push_back(std::string(when) + ": main " + std::to_string(IsWindowEnabled(main_hwnd) ? 1 : 0) +
                       " outer " + std::to_string(IsWindowEnabled(outer_hwnd) ? 1 : 0) + " modal " +
                       std::to_string(toolkit.modal_open() ? 1 : 0));
    };
    // Each modal window is closed as the user closes it.
    struct Modal : RecordingHandler {
        std::function<void()> while_open;
        void created(WindowId id) override {
            RecordingHandler::created(id);
            toolkit->post([this] {
                while_open();
                // The toolkit pointer has the base Toolkit type, so it is cast to reach
                // native_handle. Posting WM_CLOSE makes the close arrive through the queue, as a
                // user's close does.
                PostMessageW(static_cast<Win32Toolkit*>(toolkit)->native_handle(self, ""), WM_CLOSE, 0, 0);
            });
        }
    } outer, inner;
    outer.toolkit = &toolkit;
    inner.toolkit = &toolkit;
    inner.while_open = [&] { look("inner open"); };
    outer.while_open = [&] {
        outer_hwnd = toolkit.native_handle(outer.self, "");
        look("outer open");
        // Opening a modal window from inside the outer modal one nests a second loop, which
        // returns before "inner closed" is recorded.
        toolkit.load_window(small_design(), inner, true);
        look("inner closed");
    };
    toolkit.load_window(small_design(), outer, true);
    look("outer closed");

    // The outer window is disabled only while the inner one is open, and main stays disabled until
    // the last modal window closes. modal_open stays true until then.
    EXPECT_EQ(seen, (std::vector<std::string>{"outer open: main 0 outer 1 modal 1", "inner open: main 0 outer 0 modal 1",
                                              "inner closed: main 0 outer 1 modal 1",
                                              "outer closed: main 1 outer 0 modal 0"}));
    EXPECT_FALSE(IsWindowEnabled(idle_hwnd));
    toolkit.destroy_window(idle);
    toolkit.destroy_window(main);
}

TEST(Win32ToolkitMessageBox, ShowsTheTextUnderTheFixedTitleFromAnyThread) {
    Win32Toolkit toolkit;
    const std::string text = "\xC6\xD5\xCD\xA8\xCA\xB6\xB1\xF0\xB5\xC4\xB4\xCE\xCA\xFD\xD2\xD1\xBE\xAD\xD3\xC3\xCD\xEA\xC1\xCB\xA3\xA1";
    std::atomic<bool> returned{false};
    // message_box blocks its calling thread until the box is dismissed, so it runs on a worker
    // while this thread looks for the box.
    std::thread worker([&] {
        toolkit.message_box(text);
        returned = true;
    });
    HWND box = nullptr;
    // This polls up to 100 times, 50 ms apart, about 5 seconds in all, for a standard dialog
    // window (class #32770) with the fixed title.
    for (int i = 0; i < 100 && !box; ++i) {
        box = FindWindowW(L"#32770", L"\u4FE1\u606F\uFF1A");
        if (!box) Sleep(50);
    }
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(returned);
    wchar_t shown[128] = {};
    GetDlgItemTextW(box, 0xFFFF, shown, 128);
    EXPECT_EQ(std::wstring(shown), L"\u666E\u901A\u8BC6\u522B\u7684\u6B21\u6570\u5DF2\u7ECF\u7528\u5B8C\u4E86\uFF01");
    EXPECT_EQ(GetDlgItem(box, IDCANCEL), nullptr);  // OK only
    // Posting a click on OK dismisses the box, after which message_box returns and the worker can
    // be joined.
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    worker.join();
    EXPECT_TRUE(returned);
}

}  // namespace
}  // namespace vorbel::test
