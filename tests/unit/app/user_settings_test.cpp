/*
 * Checks that UserSettingsStore writes the user's own recognition and translation accounts and the
 * hotkey into the profile store beside an existing [config] section, and reads them back
 * unchanged. Each secret goes through the protector and is stored in Base64, never in clear.
 * Values that cannot be opened, hotkeys that cannot be read and a failed seal or write each end in
 * defaults or a false result, and a save cut short leaves either the old or the new settings
 * whole. Each TEST_F gets a fresh fixture, so the in-memory store starts empty every time.
 */
#include "app/user_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/fake/fake_protector.h"
#include "app/fake/memory_profile_store.h"
#include "text/encoders.h"

namespace vorbel {
namespace {

const Text config_path = "C:\\Vorbel\\config.ini";
// Ends with raw non-ASCII bytes after date=, so comparing the saved file's prefix with this text
// byte for byte shows that a save leaves such bytes untouched.
const Text config_section = "[config]\r\noption=2\r\nfr0=7\r\nfr1=3\r\ndate=2019\xC4\xEA" "3\xD4\xC2" "7\xC8\xD5\r\n";

// The field order, as the endpoints test below reads it, is recognition key, recognition secret,
// translation appid, then translation key.
const UserAccounts own_accounts{"api-key-1", "secret-key-2", "20240000000000001", "trans-key-3"};

struct UserSettingsFixture : ::testing::Test {
    MemoryProfileStore store;
    FakeProtector protector;
    // Declared after store and protector, so both are constructed first and already exist when the
    // settings store is built on them.
    UserSettingsStore settings{store, protector, config_path};
};

struct RoundTripCase {
    const char* name;
    UserSettings saved;
};

TEST_F(UserSettingsFixture, WhatIsSavedLoadsBackWithoutTouchingTheConfigKeys) {
    const std::vector<RoundTripCase> cases = {
        {"own accounts and a hotkey", {own_accounts, Hotkey{0x70 + 7, modifier_ctrl | modifier_shift}}},
        {"recognition account only", {{"ocr-id-81", "ocr-secret-82", "", ""}, default_hotkey}},
        {"translation account only", {{"", "", "appid-83", "trans-secret-84"}, Hotkey{'Q', modifier_alt}}},
        {"built-in accounts, no hotkey", {{}, no_hotkey}},
        {"Chinese and blanks kept", {{"\xC4\xE3\xBA\xC3 id-85", "s e c 86", "", ""}, default_hotkey}},
    };
    for (const RoundTripCase& c : cases) {
        // Reset before each case, so every save starts from the same file, which holds only the
        // config section.
        store.set_file_text(config_path, config_section);
        ASSERT_TRUE(settings.save(c.saved)) << c.name;
        EXPECT_EQ(settings.load(), c.saved) << c.name;
        const Text file = store.file_text(config_path);
        // The file must still begin with the config section byte for byte, so the saved sections
        // can only follow it.
        EXPECT_EQ(file.substr(0, config_section.size()), config_section) << c.name;
        for (const Text* value : {&c.saved.accounts.ocr_api_key, &c.saved.accounts.ocr_secret_key,
                                  &c.saved.accounts.translate_appid, &c.saved.accounts.translate_key}) {
            // An empty value is skipped because find of an empty string returns 0, not npos, and
            // the check would always fail.
            if (value->empty()) continue;
            EXPECT_EQ(file.find(*value), Text::npos) << c.name << ": " << *value << " in clear";
        }
    }
}

TEST_F(UserSettingsFixture, AFileWithoutTheSectionsMeansBuiltInAccountsAndF) {
    store.set_file_text(config_path, config_section);
    // Neither the accounts section nor the hotkey section exists, so load must give the default
    // value.
    EXPECT_EQ(settings.load(), UserSettings{});
    EXPECT_EQ(settings.load().hotkey, default_hotkey);
    EXPECT_FALSE(settings.load().accounts.own_recognition());
    EXPECT_FALSE(settings.load().accounts.own_translation());
}

struct DamageCase {
    const char* name;
    Text stored;
};

TEST_F(UserSettingsFixture, ValuesThatCannotBeOpenedCountAsEmpty) {
    // Uses a protector with a different identity, so what it seals is expected to stay closed to
    // the fixture's protector.
    FakeProtector other_user("someone else");
    UserSettingsStore theirs{store, other_user, config_path};
    store.set_file_text(config_path, config_section);
    ASSERT_TRUE(theirs.save(UserSettings{own_accounts, default_hotkey}));
    const Text their_key = store.read(config_path, "accounts", "ocr_key");
    ASSERT_FALSE(their_key.empty());

    const std::vector<DamageCase> cases = {
        {"sealed for another user", their_key},
        {"not Base64", "!!!!"},
        {"Base64 cut short", their_key.substr(0, their_key.size() - 1)},
        {"the key in clear", "api-key-1"},
    };
    for (const DamageCase& c : cases) {
        store.write(config_path, "accounts", "ocr_key", c.stored);
        const UserSettings loaded = settings.load();
        EXPECT_EQ(loaded.accounts.ocr_api_key, "") << c.name;
        EXPECT_FALSE(loaded.accounts.own_recognition()) << c.name;
    }
}

struct StoredHotkeyCase {
    const char* stored;
    Hotkey want;
};

TEST_F(UserSettingsFixture, StoredHotkeysReadBackAndUnreadableOnesGiveF) {
    // An explicit none gives no_hotkey, while an empty or unreadable value gives default_hotkey.
    const std::vector<StoredHotkeyCase> cases = {
        {"Ctrl+Alt+K", Hotkey{'K', modifier_ctrl | modifier_alt}},
        {"none", no_hotkey},
        {"", default_hotkey},
        {"Ctrl+", default_hotkey},
        {"Hyper+K", default_hotkey},
    };
    for (const StoredHotkeyCase& c : cases) {
        store.write(config_path, "hotkey", "key", c.stored);
        EXPECT_EQ(settings.load().hotkey, c.want) << c.stored;
    }
}

TEST_F(UserSettingsFixture, ASecretThatCannotBeSealedIsNotWrittenInClear) {
    // Every seal now fails, so the save must report false and leave no account value in the file,
    // sealed or plain, and a later load gives empty accounts.
    protector.refuse = true;
    EXPECT_FALSE(settings.save(UserSettings{own_accounts, default_hotkey}));
    const Text file = store.file_text(config_path);
    EXPECT_EQ(file.find("secret-key-2"), Text::npos);
    EXPECT_EQ(file.find("api-key-1"), Text::npos);
    EXPECT_EQ(settings.load().accounts, UserAccounts{});
}

// The disk fills up after a number of replacements of the file: whatever
// the number, the file holds either the old settings or the new ones, never
// a new key beside an old secret.
TEST_F(UserSettingsFixture, SavingIsAllOrNothing) {
    const UserSettings old_settings{own_accounts, default_hotkey};
    const UserSettings new_settings{{"api-key-9", "secret-key-9", "20249999999999999", "trans-key-9"},
                                    Hotkey{'K', modifier_ctrl}};
    // replacements_left caps how many file replacements succeed before the disk counts as full. A
    // cap of 0 fails the first replacement, and the loop tries every cap from 0 to 5.
    for (int replacements = 0; replacements <= 5; ++replacements) {
        // A fresh store each round, so the old settings are saved while no cap is in force.
        MemoryProfileStore fresh;
        UserSettingsStore under_test{fresh, protector, config_path};
        fresh.set_file_text(config_path, config_section);
        ASSERT_TRUE(under_test.save(old_settings));
        fresh.replacements_left = replacements;
        const bool saved = under_test.save(new_settings);
        const UserSettings loaded = under_test.load();
        // Whichever result save reports, the load must match it whole and never show a new key
        // beside an old secret.
        EXPECT_EQ(loaded, saved ? new_settings : old_settings) << replacements << " replacements";
    }
}

struct PlainBytesCase {
    const char* name;
    Text value;
    Bytes want_plain;
};

// Inside the sealed bytes: ASCII as it is (as every earlier version stored
// it), other text in UTF-8 behind the mark, bytes that are no text as they
// are.
TEST(AccountPlainBytes, AsciiAloneOtherTextInUtf8) {
    // Seven bytes with a NUL at each end. The length is passed because a bare char pointer would
    // end at the first NUL.
    const Bytes mark("\0utf-8\0", 7);
    const std::vector<PlainBytesCase> cases = {
        {"ASCII", "Rk3mZ8qTw2Lp", "Rk3mZ8qTw2Lp"},
        {"Chinese", "\xC4\xE3\xBA\xC3" "1", mark + "\xE4\xBD\xA0\xE5\xA5\xBD" "1"},  // 你好1
        {"euro sign", "a\x80", mark + "a\xE2\x82\xAC"},
        {"not code page 936", "a\xFF" "b", "a\xFF" "b"},
        {"lead byte at the end", "ab\xC4", "ab\xC4"},
    };
    for (const PlainBytesCase& c : cases) {
        EXPECT_EQ(account_plain_bytes(c.value), c.want_plain) << c.name;
        // Reading the plain bytes back must give the original value in every case, with or without
        // the mark.
        EXPECT_EQ(account_value_from(account_plain_bytes(c.value)), c.value) << c.name;
    }
}

// Values sealed by the program before the mark existed: the code page 936
// bytes alone. They read as they always did.
TEST_F(UserSettingsFixture, ValuesSealedInTheFirstFormStillRead) {
    const std::vector<Text> values = {"api-key-1", "\xC4\xE3\xBA\xC3 id-85", "a\x80", "a\xFF" "b"};
    for (const Text& value : values) {
        store.set_file_text(config_path, config_section);
        // Seals the value's own bytes with no mark, as the first form did.
        const auto sealed = protector.seal(value);
        ASSERT_TRUE(sealed);
        store.write(config_path, "accounts", "ocr_key", base64_encode(*sealed));
        EXPECT_EQ(settings.load().accounts.ocr_api_key, value) << value;
    }
}

TEST_F(UserSettingsFixture, AFailedWriteIsReported) {
    // Every write to the store fails, so save must return false.
    store.fail_writes = true;
    EXPECT_FALSE(settings.save(UserSettings{own_accounts, default_hotkey}));
}

struct EndpointsCase {
    const char* name;
    UserAccounts accounts;
    OcrAccount want_general, want_accurate;
    std::string want_appid, want_key;
};

TEST(WithUserAccounts, OwnAccountsReplaceTheBuiltInOnesOnlyWhenWhole) {
    const Endpoints built_in = Endpoints::defaults();
    // A whole recognition pair fills both the general and the accurate account. A pair with either
    // half empty keeps the built-in one, and each pair is judged on its own.
    const std::vector<EndpointsCase> cases = {
        {"none", {}, built_in.general_account, built_in.accurate_account, built_in.translate_appid,
         built_in.translate_key},
        {"both", own_accounts, {"api-key-1", "secret-key-2"}, {"api-key-1", "secret-key-2"}, "20240000000000001",
         "trans-key-3"},
        {"recognition only", {"k", "s", "", ""}, {"k", "s"}, {"k", "s"}, built_in.translate_appid,
         built_in.translate_key},
        {"half a recognition account", {"k", "", "a", "b"}, built_in.general_account, built_in.accurate_account, "a",
         "b"},
        {"half a translation account", {"", "", "", "b"}, built_in.general_account, built_in.accurate_account,
         built_in.translate_appid, built_in.translate_key},
    };
    for (const EndpointsCase& c : cases) {
        Endpoints base = built_in;
        // A host other than the built-in one shows that with_user_accounts keeps the hosts of the
        // Endpoints it is given and changes only the accounts.
        base.ocr_host = "127.0.0.1:4443";
        const Endpoints e = with_user_accounts(base, c.accounts);
        EXPECT_EQ(e.general_account.client_id, c.want_general.client_id) << c.name;
        EXPECT_EQ(e.general_account.client_secret, c.want_general.client_secret) << c.name;
        EXPECT_EQ(e.accurate_account.client_id, c.want_accurate.client_id) << c.name;
        EXPECT_EQ(e.accurate_account.client_secret, c.want_accurate.client_secret) << c.name;
        EXPECT_EQ(e.translate_appid, c.want_appid) << c.name;
        EXPECT_EQ(e.translate_key, c.want_key) << c.name;
        EXPECT_EQ(e.ocr_host, "127.0.0.1:4443") << c.name;
        EXPECT_EQ(e.translate_host, built_in.translate_host) << c.name;
    }
}

}  // namespace
}  // namespace vorbel
