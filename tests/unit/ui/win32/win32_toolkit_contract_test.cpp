// The Win32 toolkit keeps the promises the fake makes for it.
#include <windows.h>

#include "tests/unit/ui/toolkit_contract.h"
#include "ui/win32/win32_toolkit.h"

namespace vorbel::test {
namespace {

struct Win32ToolkitTraits {
    using Toolkit = Win32Toolkit;
    // A modal load already ran its own loop until the window closed; other
    // tasks wait in the queue for the next pass.
    static void run_posted(Win32Toolkit& toolkit) { toolkit.run_pending_events(); }
    static void press_hotkey(Win32Toolkit& toolkit, WindowId window, int id) {
        SendMessageW(toolkit.native_handle(window, ""), WM_HOTKEY, static_cast<WPARAM>(id), 0);
    }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Win32, ToolkitContract, Win32ToolkitTraits);

}  // namespace
}  // namespace vorbel::test
