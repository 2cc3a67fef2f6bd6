#include "net/win32/wininet_flags.h"

#include <gtest/gtest.h>

namespace vorbel {
namespace {

// The values WinInet is handed, spelled out once: reload, no cache write,
// no cookies and no automatic redirect always, secure for https.
TEST(WinInetFlags, WordForEachScheme) {
    EXPECT_EQ(wininet_request_flags(true), 0x84A80000u);
    EXPECT_EQ(wininet_request_flags(false), 0x84280000u);
}

}  // namespace
}  // namespace vorbel
