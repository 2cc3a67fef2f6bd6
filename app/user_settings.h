// The user's own choices kept in config.ini beside the daily quota: their
// accounts with the two cloud services and the hotkey. They live in
// sections of their own ("accounts" and "hotkey"), so the "config" keys stay
// as they are.
//
// Every account value is sealed for the current user (SecretProtector) and
// stored as Base64 text: nothing the user typed is in the file in clear. An
// empty field means the program's built-in account. A value that cannot be
// opened (a damaged file, a file of another user) reads as empty.
//
// Inside the sealed bytes a value beyond ASCII is kept in UTF-8 behind a
// mark (account_plain_bytes), so the file holds the user's characters
// whatever the program's own text encoding; ASCII values, and values sealed
// before the mark existed (the code page 936 bytes alone), are the bytes
// alone and read as they always did.
#pragma once

#include <optional>

#include "app/hotkey.h"
#include "app/profile_store.h"
#include "app/secret_protector.h"
#include "net/endpoints.h"
#include "text/text_types.h"

namespace vorbel {

struct UserAccounts {
    Text ocr_api_key, ocr_secret_key;     // the recognition service's account
    Text translate_appid, translate_key;  // the translation service's account

    // Both halves of an account given: the user's own account is used.
    bool own_recognition() const { return !ocr_api_key.empty() && !ocr_secret_key.empty(); }
    bool own_translation() const { return !translate_appid.empty() && !translate_key.empty(); }
    bool operator==(const UserAccounts&) const = default;
};

struct UserSettings {
    UserAccounts accounts;
    Hotkey hotkey = default_hotkey;
    bool operator==(const UserSettings&) const = default;
};

// The endpoints with the user's own accounts in place of the built-in ones:
// their recognition account serves both cloud modes, their translation
// account the translation. A service without the user's own account keeps
// the built-in one; the hosts stay as they are.
Endpoints with_user_accounts(Endpoints endpoints, const UserAccounts& accounts);

// The bytes sealed for an account value: ASCII as it is; other code page
// 936 text as the mark and the value in UTF-8; bytes that are not code page
// 936 text as they are, unmarked.
Bytes account_plain_bytes(const Text& value);
// The account value of opened bytes, in either form.
Text account_value_from(const Bytes& plain);

class UserSettingsStore {
public:
    // `store` and `protector` must outlive the UserSettingsStore; `file` is
    // the settings file's path.
    UserSettingsStore(ProfileStore& store, SecretProtector& protector, Text file);

    // What the file holds: empty accounts and the F hotkey when it holds
    // nothing; a hotkey value that cannot be read also gives F.
    UserSettings load() const;
    // Writes every value in one replacement of the file. False when a value
    // could not be sealed (it is stored empty, the others as given) or the
    // file could not be written (it then keeps every old value).
    bool save(const UserSettings& settings) const;

private:
    Text read_secret(const char* key) const;
    // The stored text of a value: empty for an empty value, nothing when it
    // cannot be sealed.
    std::optional<Text> sealed_text(const Text& value) const;

    ProfileStore& store_;
    SecretProtector& protector_;
    Text file_;
};

}  // namespace vorbel
