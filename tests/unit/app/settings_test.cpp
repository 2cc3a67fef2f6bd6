/*
 * Checks the daily quota settings kept in config.ini, using an in-memory profile store and a fake
 * clock. A Settings built over them refills the counts in start_day when the stored date is not
 * today, and each charge counts one down. A failed write or a busy lock leaves the day running
 * from memory, and the user gets one report. Each test drives Settings and then inspects the file
 * text, the logged writes and the store's lock flags. The free helpers count_from_text and
 * day_text_from are checked on their own, as are quota reads, saving the option and hiding the
 * file.
 */
#include "app/settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "app/fake/fake_clock.h"
#include "app/fake/memory_profile_store.h"
#include "tests/support/mode_names.h"

namespace vorbel {
namespace {

// The store is keyed by this exact path. Files set up and files read back must use it for Settings
// to find them.
const Text config_path = "C:\\Vorbel\\config.ini";
// Dates are compared as bytes, not as calendar days. The same day written with leading zeros
// differs from these values and counts as another day.
const Text march_7 = "2019\xC4\xEA" "3\xD4\xC2" "7\xC8\xD5";  // 2019年3月7日
const Text march_6 = "2019\xC4\xEA" "3\xD4\xC2" "6\xC8\xD5";  // 2019年3月6日
const Text april_1 = "2019\xC4\xEA" "4\xD4\xC2" "1\xC8\xD5";  // 2019年4月1日

// Builds the exact text of a file with a single [config] section, holding the keys in the order
// given, each line ending in CRLF. config({{"fr0", "50"}}) gives "[config]\r\nfr0=50\r\n", and
// config({}) gives the header alone. Expected files are compared whole, so key order matters.
Text config(const std::vector<std::pair<Text, Text>>& keys) {
    Text text = "[config]\r\n";
    for (const auto& [key, value] : keys) text += key + "=" + value + "\r\n";
    return text;
}

// The fixture clock reads 2019-03-07 09:05:00, so today is march_7. The settings member is
// declared after store and clock because members are built in declaration order and it is built
// from both.
struct SettingsFixture : ::testing::Test {
    MemoryProfileStore store;
    FakeClock clock{FakeClock::date_time(2019, 3, 7, 9, 5, 0)};
    Settings settings{store, clock};
};

TEST_F(SettingsFixture, PathIsProgramFolderAndConfigIni) {
    EXPECT_EQ(settings.settings_path(), config_path);
}

// want_option is the option as it stood before any refill. On a first start there is none, so it
// is empty.
struct StartDayCase {
    const char* name;
    std::optional<Text> before;  // nullopt: no file
    DayOutcome want_outcome;
    Text want_option;
    Text want_after;
};

// A refill writes option 1, fr0 50, fr1 10 and today's date. Keys already in the file keep their
// place, so in the "option removed by hand" case option is added last. An option of 3 on today's
// date is not refilled.
TEST_F(SettingsFixture, StartDayRefillsOncePerDay) {
    const std::vector<StartDayCase> cases = {
        {"no file", std::nullopt, DayOutcome::first_start, "",
         config({{"option", "1"}, {"fr0", "50"}, {"fr1", "10"}, {"date", march_7}})},
        {"same day keeps the counts",
         config({{"option", "2"}, {"fr0", "7"}, {"fr1", "-3"}, {"date", march_7}}), DayOutcome::same_day, "2",
         config({{"option", "2"}, {"fr0", "7"}, {"fr1", "-3"}, {"date", march_7}})},
        {"earlier day refills, option becomes 1",
         config({{"option", "2"}, {"fr0", "0"}, {"fr1", "-4"}, {"date", march_6}}), DayOutcome::new_day, "2",
         config({{"option", "1"}, {"fr0", "50"}, {"fr1", "10"}, {"date", march_7}})},
        {"later day (clock set back) refills",
         config({{"option", "1"}, {"fr0", "3"}, {"fr1", "2"}, {"date", april_1}}), DayOutcome::new_day, "1",
         config({{"option", "1"}, {"fr0", "50"}, {"fr1", "10"}, {"date", march_7}})},
        {"date with leading zeros is another day",
         config({{"option", "1"}, {"fr0", "3"}, {"fr1", "2"}, {"date", "2019\xC4\xEA" "03\xD4\xC2" "07\xC8\xD5"}}),
         DayOutcome::new_day, "1", config({{"option", "1"}, {"fr0", "50"}, {"fr1", "10"}, {"date", march_7}})},
        {"option 3 is not empty: no refill",
         config({{"option", "3"}, {"fr0", "5"}, {"fr1", "1"}, {"date", march_7}}), DayOutcome::same_day, "3",
         config({{"option", "3"}, {"fr0", "5"}, {"fr1", "1"}, {"date", march_7}})},
        {"option removed by hand refills",
         config({{"fr0", "0"}, {"fr1", "0"}, {"date", march_7}}), DayOutcome::first_start, "",
         config({{"fr0", "50"}, {"fr1", "10"}, {"date", march_7}, {"option", "1"}})},
        {"missing date is another day",
         config({{"option", "2"}, {"fr0", "1"}, {"fr1", "1"}}), DayOutcome::new_day, "2",
         config({{"option", "1"}, {"fr0", "50"}, {"fr1", "10"}, {"date", march_7}})},
    };
    for (const StartDayCase& c : cases) {
        // A fresh store for each case, so no case sees files from another. Only the fixture clock
        // is shared.
        MemoryProfileStore fresh;
        if (c.before) fresh.set_file_text(config_path, *c.before);
        Settings under_test(fresh, clock);
        // In the earlier-day case got.option is "2" while the file afterwards holds option 1: the
        // old option is reported, then replaced.
        const DayStart got = under_test.start_day();
        EXPECT_EQ(got.outcome, c.want_outcome) << c.name;
        EXPECT_EQ(got.option, c.want_option) << c.name;
        EXPECT_EQ(fresh.file_text(config_path), c.want_after) << c.name;
    }
}

// On the same day start_day only reads, so the store's write log stays empty.
TEST_F(SettingsFixture, SameDayWritesNothing) {
    store.set_file_text(config_path, config({{"option", "1"}, {"fr0", "1"}, {"fr1", "1"}, {"date", march_7}}));
    settings.start_day();
    EXPECT_TRUE(store.writes.empty());
}

// Each logged write holds path, section, key and value. A first start writes option, fr0, fr1 and
// date in that order.
TEST_F(SettingsFixture, FirstStartWritesInOrder) {
    settings.start_day();
    const std::vector<MemoryProfileStore::Write> want = {
        {config_path, "config", "option", "1"},
        {config_path, "config", "fr0", "50"},
        {config_path, "config", "fr1", "10"},
        {config_path, "config", "date", march_7},
    };
    EXPECT_EQ(store.writes, want);
}

// A file that cannot be written (read-only, from an earlier day) keeps its
// content; the day goes on from memory, and the user is told once.
TEST(SettingsUnsaved, DayGoesOnFromMemoryAndIsReportedOnce) {
    MemoryProfileStore store;
    FakeClock clock{FakeClock::date_time(2019, 3, 7, 9, 5, 0)};
    int reported = 0;
    // The third argument is the report callback. Here it counts how often the user would be told.
    Settings settings{store, clock, [&] { ++reported; }};
    const Text yesterday = config({{"option", "2"}, {"fr0", "3"}, {"fr1", "0"}, {"date", march_6}});
    store.set_file_text(config_path, yesterday);
    // Every write now fails, so the file keeps yesterday's text while Settings works from its own
    // copy.
    store.fail_writes = true;

    EXPECT_EQ(settings.start_day().outcome, DayOutcome::new_day);
    // The refill took effect in memory, so quota_text shows 50 though the file still holds fr0=3.
    EXPECT_EQ(settings.quota_text(RecognitionMode::normal), "50");
    EXPECT_EQ(settings.quota_left(RecognitionMode::accurate), 10);
    settings.charge_quota(RecognitionMode::normal);
    settings.charge_quota(RecognitionMode::normal);
    settings.save_option(RecognitionMode::accurate);
    // 50 minus two charges is 48, counted from memory because neither charge reached the file.
    EXPECT_EQ(settings.quota_left(RecognitionMode::normal), 48);
    // The refill, both charges and the option save all failed to write, yet there is a single
    // report.
    EXPECT_EQ(reported, 1);
    EXPECT_EQ(store.file_text(config_path), yesterday);

    // Once the file takes writes again, what is written counts.
    store.fail_writes = false;
    // With writes working again, this charge writes 48 - 1 = 47 from the value in memory.
    settings.charge_quota(RecognitionMode::normal);
    EXPECT_EQ(settings.quota_left(RecognitionMode::normal), 47);
    EXPECT_EQ(store.read(config_path, "config", "fr0"), "47");
    // A later write that succeeds brings no further report.
    EXPECT_EQ(reported, 1);
}

// An unreadable file (too large, no read access) is set aside whole under
// the first free name, and a new file is written: the start is a first
// start. Copies set aside before are kept as they are.
struct SetAsideCase {
    const char* name;
    std::vector<Text> earlier;  // set-aside copies already there
    Text want_name;
};

TEST(SettingsSetAside, UnreadableFileGoesToTheFirstFreeNameAndEarlierCopiesStay) {
    const Text damaged = config({{"option", "2"}, {"fr0", "0"}, {"fr1", "0"}, {"date", march_7}});
    // The copy takes the first free name in the row .bad, .bad.1, .bad.2. With .bad and .bad.2
    // taken, .bad.1 is chosen rather than .bad.3.
    const std::vector<SetAsideCase> cases = {
        {"none before", {}, config_path + ".bad"},
        {"one before", {config_path + ".bad"}, config_path + ".bad.1"},
        {"two before", {config_path + ".bad", config_path + ".bad.1"}, config_path + ".bad.2"},
        {"a gap is filled", {config_path + ".bad", config_path + ".bad.2"}, config_path + ".bad.1"},
    };
    for (const SetAsideCase& c : cases) {
        MemoryProfileStore store;
        FakeClock clock{FakeClock::date_time(2019, 3, 7, 9, 5, 0)};
        Settings settings{store, clock};
        for (std::size_t i = 0; i < c.earlier.size(); ++i) {
            // Each earlier copy gets its own text so the check below can tell that each one was
            // left alone.
            store.set_file_text(c.earlier[i], "earlier copy " + std::to_string(i));
        }
        store.set_file_text(config_path, damaged);
        // Marks the file so that reading it fails although it has content.
        store.unreadable_files.insert(config_path);

        // The set-aside file held today's date, but it could not be read, so the start counts as a
        // first start and not as the same day.
        EXPECT_EQ(settings.start_day().outcome, DayOutcome::first_start) << c.name;
        EXPECT_EQ(store.file_text(config_path),
                  config({{"option", "1"}, {"fr0", "50"}, {"fr1", "10"}, {"date", march_7}}))
            << c.name;
        EXPECT_EQ(store.file_text(c.want_name), damaged) << c.name;
        for (std::size_t i = 0; i < c.earlier.size(); ++i) {
            EXPECT_EQ(store.file_text(c.earlier[i]), "earlier copy " + std::to_string(i)) << c.name;
        }
        // The check and the renaming are one step under the lock.
        for (const bool locked : store.renames_locked) EXPECT_TRUE(locked) << c.name;
        // Makes sure renames were logged at all, so the loop above cannot pass without checking
        // anything.
        EXPECT_FALSE(store.renames_locked.empty()) << c.name;
    }
}

// The report may show a window that waits for the user; another program
// waiting for the file's lock must not wait on the user too.
TEST(SettingsUnsaved, IsReportedOnlyOutsideTheLock) {
    struct Case {
        const char* name;
        std::function<void(Settings&)> action;
    };
    // Each action leads to a failing write on a file dated the day before: the refill, a charge or
    // the option save.
    const std::vector<Case> cases = {
        {"refill at start", [](Settings& s) { s.start_day(); }},
        {"charge", [](Settings& s) { s.charge_quota(RecognitionMode::normal); }},
        {"saving the option", [](Settings& s) { s.save_option(RecognitionMode::accurate); }},
    };
    for (const Case& c : cases) {
        MemoryProfileStore store;
        FakeClock clock{FakeClock::date_time(2019, 3, 7, 9, 5, 0)};
        std::vector<int> depths_at_report;
        // Records the store's lock depth at each report. The expected {0} means exactly one
        // report, made after the lock was let go.
        Settings settings{store, clock, [&] { depths_at_report.push_back(store.lock_depth); }};
        store.set_file_text(config_path, config({{"option", "2"}, {"fr0", "3"}, {"fr1", "0"}, {"date", march_6}}));
        store.fail_writes = true;
        c.action(settings);
        EXPECT_EQ(depths_at_report, std::vector<int>{0}) << c.name;
    }
}

// Another program holds the file's lock and does not let go: the day goes on
// from memory, the file is neither set aside nor written, the user is told
// once; once the lock is free again, what is written counts.
TEST(SettingsLockBusy, DayGoesOnFromMemoryAndIsReportedOnce) {
    MemoryProfileStore store;
    FakeClock clock{FakeClock::date_time(2019, 3, 7, 9, 5, 0)};
    int reported = 0;
    Settings settings{store, clock, [&] { ++reported; }};
    const Text yesterday = config({{"option", "2"}, {"fr0", "3"}, {"fr1", "0"}, {"date", march_6}});
    store.set_file_text(config_path, yesterday);
    // The file's lock cannot be taken while this is set.
    store.lock_busy = true;

    // The file is still read: its old date makes this a new day and its option 2 is reported.
    const DayStart day = settings.start_day();
    EXPECT_EQ(day.outcome, DayOutcome::new_day);
    EXPECT_EQ(day.option, "2");
    // The counts are refilled in memory only: 50 and 10.
    EXPECT_EQ(settings.quota_left(RecognitionMode::normal), 50);
    EXPECT_EQ(settings.quota_left(RecognitionMode::accurate), 10);
    settings.charge_quota(RecognitionMode::accurate);
    settings.save_option(RecognitionMode::accurate);
    // 10 minus one charge is 9. The option save also stayed in memory.
    EXPECT_EQ(settings.quota_left(RecognitionMode::accurate), 9);
    EXPECT_EQ(store.file_text(config_path), yesterday);
    EXPECT_EQ(reported, 1);

    store.lock_busy = false;
    settings.charge_quota(RecognitionMode::accurate);
    // With the lock free, this charge writes 9 - 1 = 8, the value from memory, not from the file.
    EXPECT_EQ(store.read(config_path, "config", "fr1"), "8");
    EXPECT_EQ(reported, 1);
}

// An unreadable file and a busy lock together: the start is a first start from memory, the file
// keeps its text, and no .bad copy appears.
TEST(SettingsLockBusy, UnreadableFileStaysWhereItIs) {
    MemoryProfileStore store;
    FakeClock clock{FakeClock::date_time(2019, 3, 7, 9, 5, 0)};
    Settings settings{store, clock};
    store.set_file_text(config_path, "damaged");
    store.unreadable_files.insert(config_path);
    store.lock_busy = true;
    EXPECT_EQ(settings.start_day().outcome, DayOutcome::first_start);
    EXPECT_EQ(settings.quota_left(RecognitionMode::normal), 50);
    EXPECT_EQ(store.file_text(config_path), "damaged");
    EXPECT_FALSE(store.exists(config_path + ".bad"));
}

// The day's refill and each charge are read-modify-writes of the file: they
// run under the file's lock, every write of them.
TEST_F(SettingsFixture, ReadModifyWritesRunLocked) {
    settings.start_day();
    settings.charge_quota(RecognitionMode::normal);
    settings.charge_quota(RecognitionMode::accurate);
    // The store starts empty, so start_day is a first start with four writes (option, fr0, fr1,
    // date). Each of the two charges adds one write, 4 + 1 + 1 = 6.
    ASSERT_EQ(store.writes_locked.size(), 6u);
    for (const bool locked : store.writes_locked) EXPECT_TRUE(locked);
}

struct CountCase {
    const char* text;
    std::int32_t want;
};

// Skips leading whitespace, takes an optional sign and then decimal digits, and stops at the first
// other byte. "12abc" gives 12, "0x10" stops at x and gives 0, and a blank after the sign gives 0.
// Values outside int32 are clamped to its bounds instead of wrapping: 2147483648 gives the highest
// value.
TEST(CountFromText, ConvertsLikeADecimalInteger) {
    constexpr std::int32_t lowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t highest = std::numeric_limits<std::int32_t>::max();
    const std::vector<CountCase> cases = {
        {"50", 50},
        {"0", 0},
        {"-2", -2},
        {"+7", 7},
        {" \t\r\n\v\f12", 12},
        {"12abc", 12},
        {"007", 7},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {"- 5", 0},
        {"0x10", 0},
        {"\xA3\xB5", 0},  // full-width 5 is not a digit
        {"2147483647", highest},
        {"2147483648", highest},
        {"-2147483648", lowest},
        {"-2147483649", lowest},
        {"99999999999999999999999999999", highest},
        {"-99999999999999999999999999999", lowest},
    };
    for (const CountCase& c : cases) {
        EXPECT_EQ(count_from_text(c.text), c.want) << "input \"" << c.text << "\"";
    }
}

struct DayTextCase {
    const char* name;
    Text date_time;
    Text want;
};

TEST(DayTextFrom, TakesEverythingUpToTheFirstDayMark) {
    // Without a day mark, the result is the mark alone. A lone byte at the end that could begin a
    // mark does not count as one.
    const std::vector<DayTextCase> cases = {
        {"ordinary", FakeClock::date_time(2019, 3, 5, 9, 5, 7), "2019\xC4\xEA" "3\xD4\xC2" "5\xC8\xD5"},
        {"two-digit month and day", FakeClock::date_time(2019, 11, 23, 23, 59, 59),
         "2019\xC4\xEA" "11\xD4\xC2" "23\xC8\xD5"},
        {"no day mark", "2019-03-05 09:05", "\xC8\xD5"},
        {"empty", "", "\xC8\xD5"},
        // B0C8 and D5B0 are characters whose bytes straddle C8 D5; only the
        // third character is the day mark.
        {"day mark bytes across characters", "\xB0\xC8\xD5\xB0\xC8\xD5\xCA\xB1",
         "\xB0\xC8\xD5\xB0\xC8\xD5"},
        {"trailing lone lead byte", "2019\xC8", "\xC8\xD5"},
    };
    for (const DayTextCase& c : cases) {
        EXPECT_EQ(day_text_from(c.date_time), c.want) << c.name;
    }
}

TEST_F(SettingsFixture, TodayTextComesFromTheClock) {
    // today_text reads the clock at the time of the call, so setting the clock after construction
    // changes it.
    clock.set(FakeClock::date_time(2019, 3, 5, 0, 0, 0));
    EXPECT_EQ(settings.today_text(), "2019\xC4\xEA" "3\xD4\xC2" "5\xC8\xD5");
}

struct QuotaCase {
    std::optional<Text> stored;  // fr0 and fr1 both hold it; nullopt: keys missing
    RecognitionMode mode;
    std::int32_t want_left;
    Text want_text;
};

// quota_left converts the stored text with count_from_text, while quota_text returns it as stored:
// "abc" gives 0 and "abc". Missing keys give 0 and "". Modes none and offline have no quota and
// give 0 and "" even when the keys hold 9.
TEST_F(SettingsFixture, QuotaLeftAndText) {
    const std::vector<QuotaCase> cases = {
        {Text("50"), RecognitionMode::normal, 50, "50"},
        {Text("0"), RecognitionMode::normal, 0, "0"},
        {Text("-2"), RecognitionMode::normal, -2, "-2"},
        {Text("abc"), RecognitionMode::accurate, 0, "abc"},
        {Text(" 12"), RecognitionMode::accurate, 12, "12"},  // the INI rules drop the blanks
        {std::nullopt, RecognitionMode::accurate, 0, ""},
        {Text("9"), RecognitionMode::none, 0, ""},
        {Text("9"), RecognitionMode::offline, 0, ""},
    };
    for (const QuotaCase& c : cases) {
        MemoryProfileStore fresh;
        fresh.set_file_text(config_path, c.stored ? config({{"fr0", *c.stored}, {"fr1", *c.stored}}) : config({}));
        Settings under_test(fresh, clock);
        const Text label = c.stored.value_or("(missing)") + " mode " + std::to_string(static_cast<int>(c.mode));
        EXPECT_EQ(under_test.quota_left(c.mode), c.want_left) << label;
        EXPECT_EQ(under_test.quota_text(c.mode), c.want_text) << label;
    }
}

struct ChargeCase {
    std::optional<Text> stored;
    RecognitionMode mode;
    int charges;
    Text want_fr0;
    Text want_fr1;
};

// A charge converts the mode's count, subtracts one and writes it back, with no lower limit.
// Normal charges fr0 and accurate charges fr1. "abc" reads as 0 and becomes -1. 99999999999 is
// clamped to 2147483647 and becomes 2147483646. The lowest int32 stays as it is. Mode none touches
// neither key, and a missing fr0 stays missing.
TEST_F(SettingsFixture, ChargeQuotaCountsDownWithoutBound) {
    const std::vector<ChargeCase> cases = {
        {Text("1"), RecognitionMode::normal, 3, "-2", "1"},
        {Text("-2"), RecognitionMode::normal, 1, "-3", "-2"},
        {Text("0"), RecognitionMode::accurate, 1, "0", "-1"},
        {Text("abc"), RecognitionMode::normal, 1, "-1", "abc"},
        {std::nullopt, RecognitionMode::accurate, 1, "", "-1"},
        {Text("-2147483648"), RecognitionMode::normal, 2, "-2147483648", "-2147483648"},
        {Text("99999999999"), RecognitionMode::normal, 1, "2147483646", "99999999999"},
        {Text("5"), RecognitionMode::none, 1, "5", "5"},
    };
    for (const ChargeCase& c : cases) {
        MemoryProfileStore fresh;
        fresh.set_file_text(config_path, c.stored ? config({{"fr0", *c.stored}, {"fr1", *c.stored}}) : config({}));
        Settings under_test(fresh, clock);
        for (int i = 0; i < c.charges; ++i) under_test.charge_quota(c.mode);
        const Text label = c.stored.value_or("(missing)") + " mode " + std::to_string(static_cast<int>(c.mode));
        EXPECT_EQ(fresh.read(config_path, "config", "fr0"), c.want_fr0) << label;
        EXPECT_EQ(fresh.read(config_path, "config", "fr1"), c.want_fr1) << label;
    }
}

// Normal, accurate and offline are saved as 1, 2 and 3. For none and for values outside the enum,
// the file still reads the 9 it started with.
TEST_F(SettingsFixture, SaveOptionWritesOnlyKnownModes) {
    const std::vector<std::pair<RecognitionMode, Text>> cases = {
        {RecognitionMode::normal, "1"}, {RecognitionMode::accurate, "2"}, {RecognitionMode::offline, "3"}, {RecognitionMode::none, "9"},
        {static_cast<RecognitionMode>(7), "9"}, {static_cast<RecognitionMode>(-1), "9"}};
    for (const auto& [mode, want] : cases) {
        MemoryProfileStore fresh;
        fresh.set_file_text(config_path, config({{"option", "9"}}));
        Settings under_test(fresh, clock);
        under_test.save_option(mode);
        EXPECT_EQ(fresh.read(config_path, "config", "option"), want) << mode;
    }
}

TEST_F(SettingsFixture, HideSettingsFileHidesConfigIni) {
    // start_day runs first so that config.ini exists before it is hidden.
    settings.start_day();
    settings.hide_settings_file();
    EXPECT_TRUE(store.hidden(config_path));
}

}  // namespace
}  // namespace vorbel
