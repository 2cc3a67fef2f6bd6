#include <openssl/evp.h>

#include "text/md5_digest.h"

namespace vorbel {
namespace {

// Looking the algorithm up costs more than hashing a short text: it is
// fetched once for the whole run and may be shared between threads. It is
// never freed: workers that are not waited for may still hash while the
// program exits.
const EVP_MD* md5_algorithm() {
    static const EVP_MD* const algorithm = EVP_MD_fetch(nullptr, "MD5", nullptr);
    return algorithm;
}

}  // namespace

std::optional<std::array<unsigned char, 16>> md5_digest(std::string_view bytes) {
    const EVP_MD* algorithm = md5_algorithm();
    if (!algorithm) return std::nullopt;
    std::array<unsigned char, 16> digest{};
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, algorithm, nullptr) != 1 ||
        length != digest.size()) {
        return std::nullopt;
    }
    return digest;
}

}  // namespace vorbel
