// Pictures from BMP and JPEG file images, and the screenshot's format.
#include "ui/win32/picture.h"

#include <gtest/gtest.h>

#include "tests/support/bmp_builder.h"
#include "tests/support/bmp_cases.h"
#include "ui/win32/screenshot.h"

namespace vorbel::test {
namespace {

// Every reader case goes through from_bmp, and a picture must come back exactly when the case is
// marked accepted. So the picture loader neither turns away input the reader takes nor draws from
// input the reader refuses.
TEST(PictureFromBmp, DrawsWhatTheReaderAcceptsAndNothingElse) {
    for (const BmpReaderCase& c : bmp_reader_cases()) {
        EXPECT_EQ(Picture::from_bmp(c.bytes) != nullptr, c.accepted) << c.what;
    }
}

// The header is read at the byte offsets the BMP format fixes: file size at 2, reserved at 6,
// pixel data offset 54 at 10, info header size 40 at 14, width at 18, height at 22, one plane at
// 26, 24 bits per pixel at 28, and no compression at 30.
TEST(Screenshot, IsA24BitBottomUpBmpOfTheWholeScreen) {
    const std::string shot = capture_screen_bmp();
    const auto width = static_cast<std::uint32_t>(GetSystemMetrics(SM_CXSCREEN));
    const auto height = static_cast<std::uint32_t>(GetSystemMetrics(SM_CYSCREEN));
    // Each row is padded to a multiple of four bytes, so a width of 5 gives 15 bytes and (15 + 3)
    // / 4 * 4 = 16.
    const std::uint32_t stride = (width * 3 + 3) / 4 * 4;
    // This is asserted first so that the field reads below never look past a string shorter than
    // the 54 bytes of headers.
    ASSERT_GE(shot.size(), 54u);
    EXPECT_EQ(shot.substr(0, 2), "BM");
    EXPECT_EQ(field(shot, 2, 4), shot.size());
    EXPECT_EQ(field(shot, 6, 4), 0u);
    EXPECT_EQ(field(shot, 10, 4), 54u);
    EXPECT_EQ(field(shot, 14, 4), 40u);
    EXPECT_EQ(field(shot, 18, 4), width);
    EXPECT_EQ(field(shot, 22, 4), height);  // positive: bottom row first
    EXPECT_EQ(field(shot, 26, 2), 1u);
    EXPECT_EQ(field(shot, 28, 2), 24u);
    EXPECT_EQ(field(shot, 30, 4), 0u);
    EXPECT_EQ(shot.size(), 54u + stride * height);
}

// A 16 x 8 JPEG of one colour, red 200, green 40, blue 40.
const std::string red_jpeg(
    "\xff\xd8\xff\xe0\x00\x10\x4a\x46\x49\x46\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00\xff\xdb\x00\x43\x00\x02\x01\x01\x01\x01\x01\x02"
    "\x01\x01\x01\x02\x02\x02\x02\x02\x04\x03\x02\x02\x02\x02\x05\x04\x04\x03\x04\x06\x05\x06\x06\x06\x05\x06\x06\x06\x07\x09\x08\x06"
    "\x07\x09\x07\x06\x06\x08\x0b\x08\x09\x0a\x0a\x0a\x0a\x0a\x06\x08\x0b\x0c\x0b\x0a\x0c\x09\x0a\x0a\x0a\xff\xdb\x00\x43\x01\x02\x02"
    "\x02\x02\x02\x02\x05\x03\x03\x05\x0a\x07\x06\x07\x0a\x0a\x0a\x0a\x0a\x0a\x0a\x0a\x0a\x0a\x0a\x0a\x0a\x0a\x0a\x0a\x0a\x0a\x0a\x0a"
    "\x0a\x0a\x0a\x0a\x0a\x0a\x0a\x0a\x0a\x0a\x0a\x0a\x0a\x0a\x0a\x0a\x0a\x0a\x0a\x0a\x0a\x0a\x0a\x0a\x0a\x0a\x0a\x0a\x0a\x0a\xff\xc0"
    "\x00\x11\x08\x00\x08\x00\x10\x03\x01\x11\x00\x02\x11\x01\x03\x11\x01\xff\xc4\x00\x15\x00\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00"
    "\x00\x00\x00\x00\x00\x00\x00\x08\xff\xc4\x00\x14\x10\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\xff\xc4"
    "\x00\x16\x01\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x07\x09\xff\xc4\x00\x14\x11\x01\x00\x00\x00\x00"
    "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\xff\xda\x00\x0c\x03\x01\x00\x02\x11\x03\x11\x00\x3f\x00\x97\xd1\x36\xa0\x00\xff"
    "\xd9",
    289);

// GetPixel reads from whatever bitmap is selected into the DC, so the picture's bitmap is selected
// into a fresh memory DC just for this read.
COLORREF pixel_of(const Picture& picture, int x, int y) {
    MemoryDC dc;
    Selection selected(dc.get(), picture.bitmap());
    return GetPixel(dc.get(), x, y);
}

// A channel is accepted within 10 either way, so a want of 40 takes anything from 30 to 50,
// because JPEG compression need not give back the exact colour.
bool close_to(int got, int want) { return got >= want - 10 && got <= want + 10; }

TEST(PictureFromImage, DecodesJpegAndBmpAndRefusesTheRest) {
    const std::unique_ptr<Picture> jpeg = Picture::from_image(red_jpeg);
    ASSERT_NE(jpeg, nullptr);
    EXPECT_EQ(jpeg->width(), 16);
    EXPECT_EQ(jpeg->height(), 8);
    const COLORREF colour = pixel_of(*jpeg, 9, 5);
    EXPECT_TRUE(close_to(GetRValue(colour), 200) && close_to(GetGValue(colour), 40) && close_to(GetBValue(colour), 40))
        << std::hex << colour;

    const std::unique_ptr<Picture> bmp = Picture::from_image(build_bmp(3, 2));
    ASSERT_NE(bmp, nullptr);
    EXPECT_EQ(bmp->width(), 3);

    // A GIF header, an empty string and a three-byte fragment must each give null rather than a
    // picture.
    for (const std::string& other : {std::string("GIF89a\x01\x00\x01\x00"), std::string(), std::string("\xFF\xD8\xFF", 3)}) {
        EXPECT_EQ(Picture::from_image(other), nullptr) << other.size() << " bytes";
    }
}

TEST(Bmp24FileImage, RefusesRowsOfTheWrongSize) {
    // At width 2 each row grows from 6 to 8 bytes, so two rows need 16. Twelve bytes, the unpadded
    // size, are refused, and so are a zero or negative size.
    EXPECT_EQ(bmp24_file_image(2, 2, std::string(16, 'x')).size(), 54u + 16);
    EXPECT_EQ(bmp24_file_image(2, 2, std::string(12, 'x')), "");
    EXPECT_EQ(bmp24_file_image(0, 2, ""), "");
    EXPECT_EQ(bmp24_file_image(-1, -1, ""), "");
}

}  // namespace
}  // namespace vorbel::test
