#include <windows.h>
#include <wincrypt.h>

#include "text/kept_once_made.h"
#include "text/md5_digest.h"

namespace vorbel {
namespace {

class CryptoHash {
public:
    CryptoHash(HCRYPTPROV provider, ALG_ID algorithm) {
        if (!CryptCreateHash(provider, algorithm, 0, 0, &handle_)) handle_ = 0;
    }
    ~CryptoHash() {
        if (handle_) CryptDestroyHash(handle_);
    }
    CryptoHash(const CryptoHash&) = delete;
    CryptoHash& operator=(const CryptoHash&) = delete;
    HCRYPTHASH get() const { return handle_; }

private:
    HCRYPTHASH handle_ = 0;
};

// Acquiring a context loads and sets up the provider, which costs
// milliseconds; one context serves the whole run once acquired. A failed
// acquisition is tried again at the next digest, so a moment when the
// provider could not be had does not fail every signature until restart.
// The provider may be used from several threads at once; each digest has a
// hash object of its own. It is never released: workers that are not
// waited for may still hash while the program exits.
std::optional<HCRYPTPROV> shared_provider() {
    static KeptOnceMade<HCRYPTPROV>* const kept = new KeptOnceMade<HCRYPTPROV>;
    return kept->get([]() -> std::optional<HCRYPTPROV> {
        // A verify-only context needs no key container: nothing is stored
        // or read from the user's profile, and it works for any account.
        HCRYPTPROV handle = 0;
        if (!CryptAcquireContextA(&handle, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT)) return std::nullopt;
        return handle;
    });
}

}  // namespace

std::optional<std::array<unsigned char, 16>> md5_digest(std::string_view bytes) {
    const std::optional<HCRYPTPROV> provider = shared_provider();
    if (!provider) return std::nullopt;
    CryptoHash hash(*provider, CALG_MD5);
    if (!hash.get()) return std::nullopt;
    // CryptHashData takes a DWORD length: feed long inputs in pieces.
    const auto* data = reinterpret_cast<const BYTE*>(bytes.data());
    std::size_t left = bytes.size();
    do {
        DWORD piece = left > 0x40000000u ? 0x40000000u : static_cast<DWORD>(left);
        if (!CryptHashData(hash.get(), data, piece, 0)) return std::nullopt;
        data += piece;
        left -= piece;
    } while (left > 0);
    std::array<unsigned char, 16> digest{};
    DWORD length = static_cast<DWORD>(digest.size());
    if (!CryptGetHashParam(hash.get(), HP_HASHVAL, digest.data(), &length, 0) || length != digest.size()) {
        return std::nullopt;
    }
    return digest;
}

}  // namespace vorbel
