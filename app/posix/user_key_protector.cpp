// Secrets on Linux, where the program has no per-user data protection of
// the system to count on. This stand-in keeps the values from being read
// at a glance and binds them to the user id: it is obfuscation with an
// integrity check, not encryption (anyone who has the program can undo it).
//
// Sealed form: "VS1", a 16-byte tag MD5(material + plain), then the plain
// bytes XORed with the key stream MD5(material + tag + block number), block
// by block, where the material is the program's name and the user id.
#include <unistd.h>

#include <array>
#include <optional>
#include <string>

#include "app/platform_app.h"
#include "text/md5_digest.h"

namespace vorbel {

namespace {

constexpr std::string_view magic = "VS1";
constexpr std::size_t tag_size = 16;

std::string material() { return "Vorbel service accounts/" + std::to_string(static_cast<unsigned long>(getuid())); }

std::optional<std::string> digest(const std::string& bytes) {
    const auto d = md5_digest(bytes);
    if (!d) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(d->data()), d->size());
}

// XORs `bytes` with the key stream of `tag`; the same call undoes it.
std::optional<std::string> mask(std::string_view bytes, const std::string& tag) {
    std::string out(bytes);
    for (std::size_t block = 0; block * tag_size < out.size(); ++block) {
        const auto stream = digest(material() + tag + std::to_string(block));
        if (!stream) return std::nullopt;
        for (std::size_t i = 0; i < tag_size && block * tag_size + i < out.size(); ++i) {
            out[block * tag_size + i] = static_cast<char>(out[block * tag_size + i] ^ (*stream)[i]);
        }
    }
    return out;
}

class UserKeyProtector final : public SecretProtector {
public:
    std::optional<Bytes> seal(std::string_view plain) override {
        const auto tag = digest(material() + std::string(plain));
        if (!tag) return std::nullopt;
        const auto masked = mask(plain, *tag);
        if (!masked) return std::nullopt;
        return std::string(magic) + *tag + *masked;
    }

    std::optional<Bytes> open(std::string_view sealed) override {
        if (sealed.size() < magic.size() + tag_size || sealed.substr(0, magic.size()) != magic) return std::nullopt;
        const std::string tag(sealed.substr(magic.size(), tag_size));
        const auto plain = mask(sealed.substr(magic.size() + tag_size), tag);
        if (!plain) return std::nullopt;
        // Another user's material, or a damaged value, gives another tag.
        if (digest(material() + *plain) != tag) return std::nullopt;
        return *plain;
    }
};

}  // namespace

std::unique_ptr<SecretProtector> make_platform_protector() { return std::make_unique<UserKeyProtector>(); }

}  // namespace vorbel
