/*
 * Checks the Base64 and percent encoders. Fixed cases pin exact output, and deterministic
 * pseudo-random inputs of many lengths compare three pairs: base64_encode with a local decoder,
 * append_url_encoded_base64 with url_encode of base64_encode, and url_encode with a hand-built
 * escape. url_encode escapes every byte as '%' plus two upper-case hex digits, letters included,
 * and decode_base64 accepts only text the encoder could have written.
 */
#include "text/encoders.h"

#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "shown.h"

namespace vorbel {
namespace {

using test::shown;

// All 256 byte values in ascending order, 0x00 first.
std::string every_byte_value() {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    return bytes;
}

TEST(Base64Encode, EncodesWithPadding) {
    using namespace std::string_literals;
    struct Case {
        std::string bytes;
        std::string_view want;
    };
    // The s suffix keeps embedded NUL bytes: "\0\0\0"s has size 3, whereas the plain literal would
    // convert to an empty std::string. The 0xFF and 0xFB inputs exercise '/' and '+', the last two
    // letters of the alphabet.
    const Case cases[] = {
        {"", ""},
        {"a", "YQ=="},
        {"ab", "YWI="},
        {"abc", "YWJj"},
        {"\0"s, "AA=="},
        {"\0\0\0"s, "AAAA"},
        {"\xFF\xFE\xFD", "//79"},
        {"\xFB\xEF\xBE", "++++"},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"BM\0\0\x36\0"s, "Qk0AADYA"},
        {every_byte_value(),
         "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4vMDEyMzQ1Njc4OTo7PD0+P0BBQkNERUZHSElKS0xNTk9QUV"
         "JTVFVWV1hZWltcXV5fYGFiY2RlZmdoaWprbG1ub3BxcnN0dXZ3eHl6e3x9fn+AgYKDhIWGh4iJiouMjY6PkJGSk5SVlpeYmZqbnJ2en6ChoqOkp"
         "aanqKmqq6ytrq+wsbKztLW2t7i5uru8vb6/wMHCw8TFxsfIycrLzM3Oz9DR0tPU1dbX2Nna29zd3t/g4eLj5OXm5+jp6uvs7e7v8PHy8/T19vf4"
         "+fr7/P3+/w=="},
    };
    for (const auto& c : cases) {
        Text got = base64_encode(c.bytes);
        EXPECT_EQ(got, c.want) << "base64_encode(" << shown(c.bytes) << ") = " << got << ", want " << c.want;
    }
}

// Decodes padded Base64 for the round trip below; nullopt on any letter
// outside the alphabet or a wrong length.
std::optional<std::string> base64_decode(std::string_view text) {
    static const std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // Padded Base64 always comes in groups of four letters, so "TWF" is refused here.
    if (text.size() % 4 != 0) return std::nullopt;
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); i += 4) {
        unsigned group = 0;
        int padding = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            char letter = text[i + j];
            std::size_t index = alphabet.find(letter);
            // '=' counts only in the last group and only as its third or fourth letter, where it
            // stands for six zero bits. "T===" fails because its second letter is '=', which is
            // not in the alphabet.
            if (letter == '=' && i + 4 == text.size() && j >= 2) {
                index = 0;
                ++padding;
            } else if (index == std::string_view::npos || padding > 0) {
                return std::nullopt;
            }
            // Four letters make 24 bits. For example, "TWFu" is 19, 22, 5, 46, which gives
            // 0x4D616E, and the three steps below split that into 'M', 'a', 'n'.
            group = group << 6 | static_cast<unsigned>(index);
        }
        bytes += static_cast<char>(group >> 16);
        // One '=' drops the last byte and two drop the last two, matching the one or two bytes the
        // encoder was given.
        if (padding < 2) bytes += static_cast<char>(group >> 8 & 0xFF);
        if (padding < 1) bytes += static_cast<char>(group & 0xFF);
    }
    return bytes;
}

// A linear congruential sequence in unsigned arithmetic, which wraps without undefined behaviour.
// It takes the top byte of each state, so the same seed always gives the same bytes.
std::string pseudo_random_bytes(std::size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 24);
    }
    return bytes;
}

// Long inputs go through a block loop and a tail loop; every length around
// the block sizes must come out whole.
TEST(Base64Encode, RoundTripsEveryLengthAcrossBlockBoundaries) {
    std::vector<std::size_t> sizes;
    for (std::size_t size = 0; size < 100; ++size) sizes.push_back(size);
    // Each group runs from two below to two above a multiple of three, so inputs ending in a whole
    // group and in one or two left-over bytes both occur. 100001 leaves two bytes over.
    for (std::size_t size : {1534, 1535, 1536, 1537, 1538, 3070, 3071, 3072, 3073, 3074, 3075, 6144, 6145, 100001}) {
        sizes.push_back(size);
    }
    for (std::size_t size : sizes) {
        std::string bytes = pseudo_random_bytes(size, static_cast<unsigned>(size));
        Text text = base64_encode(bytes);
        // Four letters per started group of three bytes: 4 bytes give (4 + 2) / 3 * 4 = 8 letters.
        EXPECT_EQ(text.size(), (size + 2) / 3 * 4) << "length " << size;
        EXPECT_EQ(base64_decode(text), bytes) << "length " << size << ": " << text;
    }
}

struct DecodeCase {
    const char* name;
    std::string text;
    std::optional<std::string> want;
};

// Beyond length, alphabet and padding, decode_base64 refuses non-zero bits left over after the
// last byte. In "TR==", R is 17 (binary 010001), whose low four bits are not zero, while "TQ==" (Q
// is 16) decodes.
TEST(DecodeBase64, TakesOnlyWhatTheEncoderWrites) {
    const std::vector<DecodeCase> cases = {
        {"empty", "", std::string()},
        {"one byte", "TQ==", std::string("M")},
        {"two bytes", "TWE=", std::string("Ma")},
        {"three bytes", "TWFu", std::string("Man")},
        {"NUL and high bytes", "AP+A", std::string("\x00\xFF\x80", 3)},
        {"the last two letters", "+/8=", std::string("\xFB\xFF")},
        {"length not a multiple of four", "TWF", std::nullopt},
        {"letter outside the alphabet", "TW-u", std::nullopt},
        {"blank inside", "TW u", std::nullopt},
        {"NUL inside", std::string("TW\0u", 4), std::nullopt},
        {"padding in the middle", "TQ==TWFu", std::nullopt},
        {"padding before a letter", "TW=u", std::nullopt},
        {"three padding letters", "T===", std::nullopt},
        {"bits left over after one byte", "TR==", std::nullopt},
        {"bits left over after two bytes", "TWF=", std::nullopt},
    };
    for (const DecodeCase& c : cases) {
        EXPECT_EQ(decode_base64(c.text), c.want) << c.name;
    }
}

TEST(DecodeBase64, UndoesTheEncoderForEveryByteValueAndLength) {
    const std::string bytes = every_byte_value();
    for (std::size_t size = 0; size <= bytes.size(); ++size) {
        // Suffixes of every_byte_value, so each length from 0 to 256 is tried and each one ends in
        // 0xFF.
        const std::string part = bytes.substr(bytes.size() - size);
        EXPECT_EQ(decode_base64(base64_encode(part)), part) << "length " << size;
    }
}

// The one-pass form must give exactly what the two encoders give one after
// the other, after whatever the text held before.
TEST(UrlEncodedBase64, EqualsUrlEncodeOfBase64AcrossBlockBoundaries) {
    std::vector<std::size_t> sizes;
    for (std::size_t size = 0; size < 100; ++size) sizes.push_back(size);
    for (std::size_t size : {1534, 1535, 1536, 1537, 1538, 3071, 3072, 3073, 100001, 100002}) sizes.push_back(size);
    for (std::size_t size : sizes) {
        const std::string bytes = pseudo_random_bytes(size, static_cast<unsigned>(size) + 3);
        // Starting from non-empty text shows that the append keeps what was already there.
        Text got = "image=";
        append_url_encoded_base64(bytes, got);
        EXPECT_EQ(got, "image=" + url_encode(base64_encode(bytes))) << "length " << size;
        // 6 is the length of "image=". Every Base64 letter becomes three characters, so 4 input
        // bytes give 8 letters and a size of 24.
        EXPECT_EQ(got.size(), 6 + url_encoded_base64_size(size)) << "length " << size;
    }
}

TEST(UrlEncode, EncodesEveryLengthAcrossBlockBoundaries) {
    const char* hex = "0123456789ABCDEF";
    for (std::size_t size = 0; size < 70; ++size) {
        std::string bytes = pseudo_random_bytes(size, static_cast<unsigned>(size) + 7);
        std::string want;
        for (unsigned char byte : bytes) want += {'%', hex[byte >> 4], hex[byte & 15]};
        EXPECT_EQ(url_encode(bytes), want) << "length " << size;
    }
}

TEST(UrlEncode, EscapesEveryByte) {
    using namespace std::string_literals;
    struct Case {
        std::string text;
        std::string_view want;
    };
    // Even unreserved characters such as letters, '-', '.', '_' and '~' are escaped, and a blank
    // becomes %20 rather than '+'.
    const Case cases[] = {
        {"", ""},
        {"auto", "%61%75%74%6F"},
        {"\r\n", "%0D%0A"},
        {" ", "%20"},
        {"+", "%2B"},
        {"-._~", "%2D%2E%5F%7E"},
        {"\xD6\xD0", "%D6%D0"},
        {"\0\x0F\x10\xFF"s, "%00%0F%10%FF"},
        {"Hello\r\n", "%48%65%6C%6C%6F%0D%0A"},
    };
    for (const auto& c : cases) {
        Text got = url_encode(c.text);
        EXPECT_EQ(got, c.want) << "url_encode(" << shown(c.text) << ") = " << got << ", want " << c.want;
    }
}

TEST(UrlEncode, EncodesAllByteValuesInPlace) {
    Text got = url_encode(every_byte_value());
    ASSERT_EQ(got.size(), 3u * 256);
    const char* hex = "0123456789ABCDEF";
    for (int i = 0; i < 256; ++i) {
        std::string want = {'%', hex[i >> 4], hex[i & 15]};
        EXPECT_EQ(got.substr(3 * i, 3), want) << "byte " << i;
    }
}

}  // namespace
}  // namespace vorbel
