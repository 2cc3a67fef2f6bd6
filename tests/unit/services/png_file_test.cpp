// The PNG encoder's files read back by a reader written here from the PNG
// format alone (chunks, CRCs, zlib stream, all five row filters), so the
// check runs on every platform, under Wine too.
#include "services/png_file.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "services/upload_image.h"
#include "tests/support/screen_page.h"

namespace vorbel {
namespace {

// Reads four bytes from at as one big-endian number, as PNG stores lengths, sizes and CRCs; each
// byte passes through uint8_t so a char above 0x7F is not sign-extended.
std::uint32_t big_endian(const Bytes& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at])) << 24 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 1])) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 2])) << 8 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 3]));
}

// The Paeth predictor returns the neighbour nearest p = a + b - c, ties going to a, then b: for a
// = 10, b = 20, c = 15, p is 15 and c wins with distance 0.
int paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

struct Decoded {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bgr;  // top row first, as RgbImage holds them
};

// Reads an 8-bit RGB PNG; the failure says what is wrong with the file.
std::optional<Decoded> read_png(const Bytes& file, std::string& failure) {
    // A file shorter than eight bytes compares unequal too.
    if (file.compare(0, 8, "\x89PNG\r\n\x1A\n") != 0) {
        failure = "no PNG signature";
        return std::nullopt;
    }
    Decoded image;
    std::string deflated;
    bool ended = false;
    // A chunk is length, type, data and CRC, so it spans 12 bytes plus its length; reading stops
    // at IEND.
    for (std::size_t at = 8; at < file.size() && !ended;) {
        if (file.size() - at < 12) {
            failure = "a chunk cut short";
            return std::nullopt;
        }
        const std::uint32_t length = big_endian(file, at);
        const std::string type = file.substr(at + 4, 4);
        // Written as a subtraction so that a length near 2^32 cannot overflow a sum; the check
        // above keeps the subtraction from wrapping.
        if (length > file.size() - at - 12) {
            failure = type + " longer than the file";
            return std::nullopt;
        }
        // The CRC covers the type and the data, not the length.
        const uLong crc = crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(file.data() + at + 4), length + 4);
        if (crc != big_endian(file, at + 8 + length)) {
            failure = type + " CRC wrong";
            return std::nullopt;
        }
        if (type == "IHDR") {
            image.width = static_cast<int>(big_endian(file, at + 8));
            image.height = static_cast<int>(big_endian(file, at + 12));
            // Bit depth, colour type, compression, filter method and interlace: only 8, 2 (RGB)
            // and zeros are read.
            if (file.compare(at + 16, 5, std::string("\x08\x02\x00\x00\x00", 5)) != 0) {
                failure = "not 8-bit RGB, plain, without interlace";
                return std::nullopt;
            }
        } else if (type == "IDAT") {
            // The zlib stream may span several IDAT chunks, so their data are joined before
            // inflating.
            deflated += file.substr(at + 8, length);
        } else if (type == "IEND") {
            ended = true;
        }
        at += 12 + length;
    }
    if (!ended || image.width <= 0 || image.height <= 0) {
        failure = "no IEND, or no size";
        return std::nullopt;
    }
    // One filter-type byte, then three bytes a pixel: a 37-pixel row takes 112 bytes.
    const std::size_t row_size = 1 + static_cast<std::size_t>(image.width) * 3;
    std::vector<std::uint8_t> rows(row_size * image.height + 1);  // one byte more shows a longer stream
    uLongf inflated = static_cast<uLongf>(rows.size());
    // A stream longer than the buffer makes uncompress return an error, one a byte too long fills
    // the spare byte, and one too short leaves inflated smaller: each fails here.
    if (uncompress(rows.data(), &inflated, reinterpret_cast<const Bytef*>(deflated.data()),
                   static_cast<uLong>(deflated.size())) != Z_OK ||
        inflated != row_size * image.height) {
        failure = "the zlib stream is broken or of the wrong length";
        return std::nullopt;
    }
    // Both hold unfiltered bytes; previous starts at zero because the row above the first row
    // counts as zeros.
    std::vector<std::uint8_t> previous(row_size - 1, 0), current(row_size - 1);
    image.bgr.resize(static_cast<std::size_t>(image.width) * image.height * 3);
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* in = rows.data() + y * row_size;
        for (std::size_t i = 0; i < row_size - 1; ++i) {
            // Left and up-left are the same colour byte three bytes back, and zero for a row's
            // first pixel.
            const int left = i >= 3 ? current[i - 3] : 0;
            const int up = previous[i];
            const int up_left = i >= 3 ? previous[i - 3] : 0;
            int predicted = 0;
            switch (in[0]) {
            case 0: predicted = 0; break;
            case 1: predicted = left; break;
            case 2: predicted = up; break;
            case 3: predicted = (left + up) / 2; break;
            case 4: predicted = paeth(left, up, up_left); break;
            default:
                failure = "row filter " + std::to_string(in[0]);
                return std::nullopt;
            }
            // The cast wraps the sum modulo 256, as the PNG filters are defined.
            current[i] = static_cast<std::uint8_t>(in[1 + i] + predicted);
        }
        std::uint8_t* out = image.bgr.data() + static_cast<std::size_t>(y) * image.width * 3;
        for (int x = 0; x < image.width; ++x) {
            // PNG stores red, green, blue; RgbImage holds blue, green, red.
            out[x * 3] = current[x * 3 + 2];
            out[x * 3 + 1] = current[x * 3 + 1];
            out[x * 3 + 2] = current[x * 3];
        }
        previous.swap(current);
    }
    return image;
}

// Pixels that differ from their neighbours, so no filter hides a mix-up.
RgbImage varied(int width, int height) {
    // Byte i is i * 31 + i / 7 cut to eight bits: 0, 31, 62, 93 and on, so neighbouring bytes
    // always differ.
    RgbImage image{width, height, {}};
    for (int i = 0; i < width * height * 3; ++i) image.bgr.push_back(static_cast<std::uint8_t>(i * 31 + i / 7));
    return image;
}

TEST(PngFile, ReadsBackAsTheSamePixelsWhateverTheSizeAndEffort) {
    struct Case {
        int width, height;
        PngEffort effort;
    };
    // From one pixel to a 1920 by 1080 screen, with a tall-and-narrow and a wide-and-flat image
    // among them.
    const Case cases[] = {
        {1, 1, PngEffort::fast},      {1, 1, PngEffort::smaller},     {37, 11, PngEffort::fast},
        {37, 11, PngEffort::smaller}, {2, 300, PngEffort::fast},      {301, 2, PngEffort::smaller},
        {1920, 1080, PngEffort::fast}, {640, 480, PngEffort::smaller},
    };
    for (const Case& c : cases) {
        const RgbImage image = varied(c.width, c.height);
        std::string failure;
        const auto decoded = read_png(encode_png(rows_of(image), c.effort), failure);
        const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height) +
                                 (c.effort == PngEffort::fast ? " fast" : " smaller");
        ASSERT_TRUE(decoded) << name << ": " << failure;
        EXPECT_EQ(decoded->width, c.width) << name;
        EXPECT_EQ(decoded->height, c.height) << name;
        // Compared with == so that a mismatch prints only the case name, not both pixel vectors.
        EXPECT_TRUE(decoded->bgr == image.bgr) << name << ": other pixels";
    }
}

TEST(PngFile, RowsStoredBottomUpWithPaddingComeOutTopRowFirst) {
    // Three pixels a row, padded to 12 bytes with bytes that must not show.
    const RgbImage image = varied(3, 4);
    // The padding bytes stay 0xEE; if the encoder read them as pixels, the comparison would fail.
    std::vector<std::uint8_t> stored(12 * 4, 0xEE);
    for (int y = 0; y < 4; ++y) {
        // Image row y goes to stored row 3 - y, so the top row is stored last.
        std::copy_n(image.bgr.data() + y * 9, 9, stored.data() + (3 - y) * 12);
    }
    for (const PngEffort effort : {PngEffort::fast, PngEffort::smaller}) {
        // Starts at the last stored row, which holds the top image row, and steps back 12 bytes a
        // row.
        const BgrRows rows{stored.data() + 3 * 12, -12, 3, 4};
        std::string failure;
        const auto decoded = read_png(encode_png(rows, effort), failure);
        ASSERT_TRUE(decoded) << failure;
        EXPECT_TRUE(decoded->bgr == image.bgr);
    }
}

TEST(PngFile, NothingToEncodeGivesNoFile) {
    const std::uint8_t pixel[3] = {1, 2, 3};
    // A null pointer, a zero width, a zero height and a negative width each yield an empty result.
    const BgrRows empty_cases[] = {{nullptr, 3, 1, 1}, {pixel, 3, 0, 1}, {pixel, 3, 1, 0}, {pixel, 3, -1, 1}};
    for (const BgrRows& rows : empty_cases) EXPECT_TRUE(encode_png(rows).empty());
}

// A screen full of text is the hardest full-screen picture the program
// usually sends; the fast PNG alone must bring it within the service's limit.
TEST(PngFile, AScreenOfTextFitsTheServiceLimitAtTheFastEffort) {
    const char* data = std::getenv("VORBEL_TEST_DATA");
    ASSERT_NE(data, nullptr) << "VORBEL_TEST_DATA names the tests' data folder";
    const std::string page = test::screen_page_bmp(std::filesystem::path(data) / "screen_text");
    ASSERT_FALSE(page.empty()) << "the screen-text fixtures are missing";
    const RgbImage pixels = bmp_pixels(page);

    const Bytes png = encode_png(rows_of(pixels), PngEffort::fast);
    // The limit applies to the encoded upload size derived from the PNG's length, and that length
    // is printed on failure.
    EXPECT_LE(encoded_upload_size(png.size()), upload_encoded_limit) << png.size() << " bytes";
    std::string failure;
    const auto decoded = read_png(png, failure);
    ASSERT_TRUE(decoded) << failure;
    EXPECT_TRUE(decoded->bgr == pixels.bgr);

    // And it is what the request sends: the PNG of the very pixels, unscaled.
    const std::optional<Bytes> sent = upload_replacement(page, encode_png);
    // upload_replacement takes the encoder as a parameter; here it is given encode_png itself.
    ASSERT_TRUE(sent);
    const auto sent_decoded = read_png(*sent, failure);
    ASSERT_TRUE(sent_decoded) << failure;
    EXPECT_EQ(sent_decoded->width, 1920);
    EXPECT_EQ(sent_decoded->height, 1080);
    EXPECT_TRUE(sent_decoded->bgr == pixels.bgr);
}

}  // namespace
}  // namespace vorbel
