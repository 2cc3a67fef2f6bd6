#include "app/user_settings.h"

#include <utility>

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

}  // namespace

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
    bool saved = true;
    saved &= write_secret(ocr_api_key_key, settings.accounts.ocr_api_key);
    saved &= write_secret(ocr_secret_key_key, settings.accounts.ocr_secret_key);
    saved &= write_secret(translate_appid_key, settings.accounts.translate_appid);
    saved &= write_secret(translate_key_key, settings.accounts.translate_key);
    const Text hotkey = settings.hotkey.none() ? Text(no_hotkey_value) : hotkey_text(settings.hotkey);
    saved &= store_.write(file_, hotkey_section, hotkey_key, hotkey);
    return saved;
}

Text UserSettingsStore::read_secret(const char* key) const {
    const Text stored = store_.read(file_, accounts_section, key);
    if (stored.empty()) return {};
    const auto sealed = decode_base64(stored);
    if (!sealed) return {};
    const auto plain = protector_.open(*sealed);
    return plain ? *plain : Text();
}

bool UserSettingsStore::write_secret(const char* key, const Text& value) const {
    if (value.empty()) return store_.write(file_, accounts_section, key, Text());
    const auto sealed = protector_.seal(value);
    // Never the value in clear: a value that cannot be sealed is not kept.
    if (!sealed) {
        store_.write(file_, accounts_section, key, Text());
        return false;
    }
    return store_.write(file_, accounts_section, key, base64_encode(*sealed));
}

}  // namespace vorbel
