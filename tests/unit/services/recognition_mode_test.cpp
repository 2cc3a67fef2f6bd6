/*
 * Checks the table that recognition_modes() returns and the lookups over it. The first test pins
 * each row, in order, to the radio control, stored option, quota key, daily allowance, used-up
 * message and token need that stored settings and the window expect. The second shows that
 * mode_row, mode_row_by_radio and mode_row_by_option return the row's own address or null. The
 * third checks that no two rows share a mode, radio, option or quota key, and that none of them is
 * RecognitionMode::none.
 */
#include "services/recognition_mode.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "services/texts.h"
#include "tests/support/mode_names.h"

namespace vorbel {
namespace {

// What config.ini files already hold and main_window already names: a mode
// read back from an older file must come out as the same mode.
TEST(RecognitionModes, EachModeKeepsItsStoredValuesAndControl) {
    struct Case {
        RecognitionMode mode;
        std::string radio;
        std::string option;
        const char* quota_key;
        int allowance;
        std::string used_up;
        bool needs_token;
    };
    const Case cases[] = {
        {RecognitionMode::normal, normal_radio, "1", "fr0", 50, normal_used_up_message, true},
        {RecognitionMode::accurate, accurate_radio, "2", "fr1", 10, accurate_used_up_message, true},
        {RecognitionMode::offline, offline_radio, "3", nullptr, 0, "", false},
    };
    // Equal counts keep an added row from going unchecked; rows are matched by position, so their
    // order is pinned too.
    ASSERT_EQ(recognition_modes().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const RecognitionModeRow& row = recognition_modes()[i];
        EXPECT_EQ(row.mode, c.mode) << "row " << i;
        EXPECT_EQ(row.radio, c.radio) << c.mode;
        EXPECT_EQ(row.option, c.option) << c.mode;
        // quota_key is a C string that may be null, so its presence is compared first and its text
        // only when both exist.
        EXPECT_EQ(row.quota_key == nullptr, c.quota_key == nullptr) << c.mode;
        if (row.quota_key && c.quota_key) {
            EXPECT_EQ(std::string(row.quota_key), c.quota_key) << c.mode;
        }
        EXPECT_EQ(row.daily_allowance, c.allowance) << c.mode;
        EXPECT_EQ(row.used_up_message, c.used_up) << c.mode;
        EXPECT_EQ(row.needs_token, c.needs_token) << c.mode;
        EXPECT_NE(row.make_engine, nullptr) << c.mode;
        EXPECT_EQ(mode_has_quota(c.mode), c.quota_key != nullptr) << c.mode;
        EXPECT_EQ(quota_used_up_message(c.mode), c.used_up) << c.mode;
    }
}

TEST(RecognitionModes, LookupsFindTheRowOrNothing) {
    for (const RecognitionModeRow& row : recognition_modes()) {
        // Compared by address: each lookup hands back the table's own row, not a copy.
        EXPECT_EQ(mode_row(row.mode), &row) << row.mode;
        EXPECT_EQ(mode_row_by_radio(row.radio), &row) << row.mode;
        EXPECT_EQ(mode_row_by_option(row.option), &row) << row.mode;
    }
    // none and values outside the enumerators find no row and no quota, and give an empty message.
    const RecognitionMode unknown_modes[] = {RecognitionMode::none, static_cast<RecognitionMode>(-1),
                                             static_cast<RecognitionMode>(99)};
    for (const RecognitionMode mode : unknown_modes) {
        EXPECT_EQ(mode_row(mode), nullptr) << mode;
        EXPECT_FALSE(mode_has_quota(mode)) << mode;
        EXPECT_STREQ(quota_used_up_message(mode), "") << mode;
    }
    // Option matching is exact: no trimming, no leading zero and no mode names.
    for (const char* option : {"", "0", "4", " 1", "1 ", "01", "normal"}) {
        EXPECT_EQ(mode_row_by_option(option), nullptr) << "option \"" << option << "\"";
    }
    for (const char* control : {"", "button", "\xB5\xA5\xD1\xA1\xBF\xF2" "4"}) {
        EXPECT_EQ(mode_row_by_radio(control), nullptr) << "control \"" << control << "\"";
    }
}

// Two rows sharing a value would make one mode read back as the other.
TEST(RecognitionModes, NoTwoRowsShareAValue) {
    std::set<RecognitionMode> modes;
    std::set<std::string> radios, options, quota_keys;
    for (const RecognitionModeRow& row : recognition_modes()) {
        EXPECT_TRUE(modes.insert(row.mode).second) << row.mode;
        EXPECT_TRUE(radios.insert(row.radio).second) << row.mode;
        EXPECT_TRUE(options.insert(row.option).second) << row.mode;
        // Offline has no quota key, so only the keys that are present must be unique.
        if (row.quota_key) {
            EXPECT_TRUE(quota_keys.insert(row.quota_key).second) << row.mode;
        }
        EXPECT_NE(row.mode, RecognitionMode::none);
    }
}

}  // namespace
}  // namespace vorbel
