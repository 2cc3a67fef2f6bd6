#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

#include <string>

#include "tasks/platform_browser.h"
#include "text/codepage.h"
#include "text/win32/com_apartment.h"

namespace vorbel {

namespace {

class ShellBrowser : public Browser {
public:
    void open(const std::string& url) override {
        if (url.empty()) return;
        // The address is a code page 936 text; the wide call keeps any
        // Chinese characters in it whatever the system's ANSI code page is.
        const std::u16string wide = cp936_to_utf16(url);
        const std::wstring address(wide.begin(), wide.end());
        // The "open" action may be carried out by shell extensions that
        // need COM.
        const ComApartment com(COINIT_DISABLE_OLE1DDE);
        ShellExecuteW(nullptr, L"open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    }
};

}  // namespace

std::unique_ptr<Browser> make_platform_browser() {
    return std::make_unique<ShellBrowser>();
}

}  // namespace vorbel
