/*
 * Checks that with_override reads a text of exactly three comma-separated decimal whole numbers
 * into the connect, stall and deadline times, and otherwise keeps all the built-in values. A
 * parameterized suite runs one test per table row.
 */
#include "net/net_timeouts.h"

#include <gtest/gtest.h>

#include <string>

namespace vorbel {
namespace {

struct OverrideCase {
    std::string text;
    NetTimeouts want;
};

// Default-constructed, so it holds the built-in values that every rejected text must return.
constexpr NetTimeouts built_in{};

// The accepted rows show that 1 and 600000 pass while 0 and 600001 do not, and that leading zeros
// are read away, so "0500" gives 500.
const OverrideCase override_cases[] = {
    {"1000,2000,3000", {1000, 2000, 3000}},
    {"1,1,600000", {1, 1, 600000}},
    {"0500,30,7", {500, 30, 7}},
    // Anything but three whole numbers in range leaves every built-in value.
    {"", built_in},
    {"1000,2000", built_in},
    {"1000,2000,3000,4000", built_in},
    {"1000,2000,3000,", built_in},
    {",2000,3000", built_in},
    {"1000,,3000", built_in},
    {"0,2000,3000", built_in},
    {"1000,2000,600001", built_in},
    {"1000,-2000,3000", built_in},
    {"1000, 2000,3000", built_in},
    {"1000,2000,3000 ", built_in},
    {"1e3,2000,3000", built_in},
    {"99999999999999999999,2000,3000", built_in},
    {"fast,slow,never", built_in},
};

class NetTimeoutsOverride : public testing::TestWithParam<OverrideCase> {};

// All three fields are compared, so an override that took only some of the values would fail.
TEST_P(NetTimeoutsOverride, GivesTheTextsValuesOrTheBuiltInOnes) {
    const OverrideCase& c = GetParam();
    const NetTimeouts got = NetTimeouts::with_override(c.text);
    EXPECT_EQ(got.connect_ms, c.want.connect_ms) << c.text;
    EXPECT_EQ(got.stall_ms, c.want.stall_ms) << c.text;
    EXPECT_EQ(got.deadline_ms, c.want.deadline_ms) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Table, NetTimeoutsOverride, testing::ValuesIn(override_cases));

}  // namespace
}  // namespace vorbel
