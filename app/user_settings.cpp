#include "app/user_settings.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "text/codepage.h"
#include "text/encoders.h"

namespace vorbel {

namespace {

constexpr const char* accounts_section = "accounts";
constexpr const char* hotkey_section = "hotkey";
constexpr const char* hotkey_key = "key";
// Stored for "no hotkey", which a missing value (the F default) must not be.
constexpr const char* no_hotkey_value = "none";

constexpr const char* ocr_api_key_key = "ocr_key";
constexpr const char* ocr_secret_key_key = "ocr_secret";
constexpr const char* translate_appid_key = "trans_appid";
constexpr const char* translate_key_key = "trans_key";

// Sealed values of this program's first versions hold the value's code page
// 936 bytes as they are; those that start with this mark hold it in UTF-8.
// A value from a text field never holds a NUL, so no value of the first form
// starts with the mark.
constexpr std::string_view utf8_mark{"\0utf-8\0", 7};

}  // namespace

Bytes account_plain_bytes(const Text& value) {
    // ASCII is the same bytes in both encodings: kept unmarked, as every
    // version of the program reads it (service keys are ASCII).
    const bool ascii = std::all_of(value.begin(), value.end(), [](char c) { return (c & 0x80) == 0; });
    if (ascii) return value;
    const std::string utf8 = cp936_to_utf8(value);
    // Bytes that are not code page 936 text would not survive the trip
    // through UTF-8: they are kept as they are, in the first form.
    if (utf8_to_cp936(utf8) != value) return value;
    return Bytes(utf8_mark) + utf8;
}

Text account_value_from(const Bytes& plain) {
    if (plain.compare(0, utf8_mark.size(), utf8_mark) != 0) return plain;
    return utf8_to_cp936(std::string_view(plain).substr(utf8_mark.size()));
}

Endpoints with_user_accounts(Endpoints endpoints, const UserAccounts& accounts) {
    if (accounts.own_recognition()) {
        endpoints.general_account = {accounts.ocr_api_key, accounts.ocr_secret_key};
        endpoints.accurate_account = endpoints.general_account;
    }
    if (accounts.own_translation()) {
        endpoints.translate_appid = accounts.translate_appid;
        endpoints.translate_key = accounts.translate_key;
    }
    return endpoints;
}

UserSettingsStore::UserSettingsStore(ProfileStore& store, SecretProtector& protector, Text file)
    : store_(store), protector_(protector), file_(std::move(file)) {}

UserSettings UserSettingsStore::load() const {
    UserSettings settings;
    settings.accounts.ocr_api_key = read_secret(ocr_api_key_key);
    settings.accounts.ocr_secret_key = read_secret(ocr_secret_key_key);
    settings.accounts.translate_appid = read_secret(translate_appid_key);
    settings.accounts.translate_key = read_secret(translate_key_key);

    const Text hotkey = store_.read(file_, hotkey_section, hotkey_key);
    if (hotkey == no_hotkey_value) {
        settings.hotkey = no_hotkey;
    } else if (const auto parsed = parse_hotkey(hotkey); parsed && !parsed->none()) {
        settings.hotkey = *parsed;
    }
    return settings;
}

bool UserSettingsStore::save(const UserSettings& settings) const {
    bool sealed_all = true;
    const auto sealed_entry = [&](const char* key, const Text& value) {
        std::optional<Text> stored = sealed_text(value);
        // Never the value in clear: a value that cannot be sealed is not kept.
        if (!stored) sealed_all = false;
        return IniEntry{accounts_section, key, stored.value_or(Text())};
    };
    const Text hotkey = settings.hotkey.none() ? Text(no_hotkey_value) : hotkey_text(settings.hotkey);
    // One replacement of the file: a failure part-way must never leave a
    // new key beside an old secret.
    const std::vector<IniEntry> entries = {
        sealed_entry(ocr_api_key_key, settings.accounts.ocr_api_key),
        sealed_entry(ocr_secret_key_key, settings.accounts.ocr_secret_key),
        sealed_entry(translate_appid_key, settings.accounts.translate_appid),
        sealed_entry(translate_key_key, settings.accounts.translate_key),
        IniEntry{hotkey_section, hotkey_key, hotkey},
    };
    return store_.write_all(file_, entries) && sealed_all;
}

Text UserSettingsStore::read_secret(const char* key) const {
    const Text stored = store_.read(file_, accounts_section, key);
    if (stored.empty()) return {};
    const auto sealed = decode_base64(stored);
    if (!sealed) return {};
    const auto plain = protector_.open(*sealed);
    return plain ? account_value_from(*plain) : Text();
}

std::optional<Text> UserSettingsStore::sealed_text(const Text& value) const {
    if (value.empty()) return Text();
    const auto sealed = protector_.seal(account_plain_bytes(value));
    if (!sealed) return std::nullopt;
    return base64_encode(*sealed);
}

}  // namespace vorbel
