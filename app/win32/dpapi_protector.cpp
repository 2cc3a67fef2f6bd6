// Secrets sealed with the system's data protection for the current user
// (CryptProtectData): only this user's logon on this system opens them.
#include <windows.h>

#include <dpapi.h>

#include "app/platform_app.h"

namespace vorbel {

namespace {

// Ties the sealed values to this program, so that another program's blob
// of the same user does not open as one of ours.
constexpr char program_entropy[] = "Vorbel service accounts";

DATA_BLOB blob_of(std::string_view bytes) {
    DATA_BLOB blob;
    blob.cbData = static_cast<DWORD>(bytes.size());
    blob.pbData = reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data()));
    return blob;
}

// Takes the system's output blob and frees it.
Bytes take(DATA_BLOB& out) {
    Bytes bytes(reinterpret_cast<const char*>(out.pbData), out.cbData);
    LocalFree(out.pbData);
    return bytes;
}

class DpapiProtector final : public SecretProtector {
public:
    std::optional<Bytes> seal(std::string_view plain) override {
        DATA_BLOB in = blob_of(plain);
        DATA_BLOB entropy = blob_of(program_entropy);
        DATA_BLOB out{};
        if (!CryptProtectData(&in, L"Vorbel", &entropy, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)) {
            return std::nullopt;
        }
        return take(out);
    }

    std::optional<Bytes> open(std::string_view sealed) override {
        if (sealed.empty()) return std::nullopt;
        DATA_BLOB in = blob_of(sealed);
        DATA_BLOB entropy = blob_of(program_entropy);
        DATA_BLOB out{};
        if (!CryptUnprotectData(&in, nullptr, &entropy, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)) {
            return std::nullopt;
        }
        return take(out);
    }
};

}  // namespace

std::unique_ptr<SecretProtector> make_platform_protector() { return std::make_unique<DpapiProtector>(); }

}  // namespace vorbel
