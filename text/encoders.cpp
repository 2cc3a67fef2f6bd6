#include "text/encoders.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "text/encoder_blocks.h"

namespace vorbel {
namespace {

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kHexDigits[] = "0123456789ABCDEF";

// Both letters for every 12-bit half of a three-byte group, so the portable
// loop (the tail of every input, and processors without the vector kernels)
// does two look-ups per group instead of four.
struct Base64PairTable {
    std::array<char, 4096 * 2> letters{};
    constexpr Base64PairTable() {
        for (int i = 0; i < 4096; ++i) {
            letters[2 * i] = kBase64Alphabet[i >> 6];
            letters[2 * i + 1] = kBase64Alphabet[i & 63];
        }
    }
};
constexpr Base64PairTable kBase64Pairs;

// Each byte's escape padded to four bytes, so it can be stored with one
// four-byte copy; the padding is overwritten by the next escape.
struct PercentTable {
    std::array<char, 256 * 4> escapes{};
    constexpr PercentTable() {
        for (int i = 0; i < 256; ++i) {
            escapes[4 * i] = '%';
            escapes[4 * i + 1] = kHexDigits[i >> 4];
            escapes[4 * i + 2] = kHexDigits[i & 15];
        }
    }
};
constexpr PercentTable kPercent;

void put_base64_group(const unsigned char* in, char* out) {
    std::uint32_t group = (std::uint32_t{in[0]} << 16) | (std::uint32_t{in[1]} << 8) | in[2];
    std::memcpy(out, &kBase64Pairs.letters[2 * (group >> 12)], 2);
    std::memcpy(out + 2, &kBase64Pairs.letters[2 * (group & 0xFFF)], 2);
}

// Base64 of `groups` whole three-byte groups into `out`.
void put_base64_groups(const unsigned char* in, std::size_t groups, char* out) {
    std::size_t done = base64_encode_blocks(in, groups * 3, out) / 3;
    for (std::size_t g = done; g < groups; ++g) put_base64_group(in + 3 * g, out + 4 * g);
}

// The last group, completed with zero bytes; the letters that stand only
// for those become padding. `rest` is 1 or 2.
void put_base64_last_group(const unsigned char* in, std::size_t rest, char* out) {
    unsigned char last[3] = {0, 0, 0};
    std::memcpy(last, in, rest);
    put_base64_group(last, out);
    out[3] = '=';
    if (rest == 1) out[2] = '=';
}

// Percent escapes of `size` bytes into `out` (three letters each), which
// must have one spare byte for the padding of the last four-byte store.
void put_percent_escapes(const unsigned char* in, std::size_t size, char* out) {
    std::size_t done = percent_encode_blocks(in, size, out);
    char* dst = out + 3 * done;
    for (std::size_t i = done; i < size; ++i) {
        std::memcpy(dst, &kPercent.escapes[4 * in[i]], 4);
        dst += 3;
    }
}

// Letters are made in small buffers that stay in the first-level cache and
// appended from there: filling a result with zeros first would cost another
// pass over several megabytes.
constexpr std::size_t kChunkGroups = 512;

}  // namespace

std::optional<Bytes> decode_base64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    auto value_of = [](char letter) -> int {
        const char* found = std::strchr(kBase64Alphabet, letter);
        return (letter != '\0' && found) ? static_cast<int>(found - kBase64Alphabet) : -1;
    };
    Bytes bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t at = 0; at < text.size(); at += 4) {
        const bool last = at + 4 == text.size();
        const int padding = !last ? 0 : (text[at + 3] == '=') + (text[at + 2] == '=' && text[at + 3] == '=');
        std::uint32_t group = 0;
        for (int i = 0; i < 4; ++i) {
            const int value = i < 4 - padding ? value_of(text[at + i]) : 0;
            if (value < 0) return std::nullopt;
            group = (group << 6) | static_cast<std::uint32_t>(value);
        }
        // Bits below the last byte kept must be zero, so each text has one
        // decoding and one encoding.
        if ((padding == 1 && (group & 0xFF) != 0) || (padding == 2 && (group & 0xFFFF) != 0)) return std::nullopt;
        bytes.push_back(static_cast<char>(group >> 16));
        if (padding < 2) bytes.push_back(static_cast<char>((group >> 8) & 0xFF));
        if (padding < 1) bytes.push_back(static_cast<char>(group & 0xFF));
    }
    return bytes;
}

Text base64_encode(std::string_view bytes) {
    if (bytes.empty()) return {};
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t whole_groups = bytes.size() / 3;
    const std::size_t rest = bytes.size() % 3;
    Text out;
    out.reserve((whole_groups + (rest != 0)) * 4);
    char letters[kChunkGroups * 4];
    for (std::size_t first = 0; first < whole_groups; first += kChunkGroups) {
        const std::size_t groups = std::min(kChunkGroups, whole_groups - first);
        put_base64_groups(in + 3 * first, groups, letters);
        out.append(letters, groups * 4);
    }
    if (rest != 0) {
        put_base64_last_group(in + 3 * whole_groups, rest, letters);
        out.append(letters, 4);
    }
    return out;
}

void append_url_encoded_base64(std::string_view bytes, Text& out) {
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t whole_groups = bytes.size() / 3;
    const std::size_t rest = bytes.size() % 3;
    unsigned char letters[kChunkGroups * 4];
    char escapes[kChunkGroups * 12 + 1];
    for (std::size_t first = 0; first < whole_groups; first += kChunkGroups) {
        const std::size_t groups = std::min(kChunkGroups, whole_groups - first);
        put_base64_groups(in + 3 * first, groups, reinterpret_cast<char*>(letters));
        put_percent_escapes(letters, groups * 4, escapes);
        out.append(escapes, groups * 12);
    }
    if (rest != 0) {
        put_base64_last_group(in + 3 * whole_groups, rest, reinterpret_cast<char*>(letters));
        put_percent_escapes(letters, 4, escapes);
        out.append(escapes, 12);
    }
}

Text url_encode(std::string_view text) {
    if (text.empty()) return {};
    // One spare byte takes the padding of the last four-byte store.
    Text out(text.size() * 3 + 1, '\0');
    put_percent_escapes(reinterpret_cast<const unsigned char*>(text.data()), text.size(), out.data());
    out.pop_back();
    return out;
}

}  // namespace vorbel
