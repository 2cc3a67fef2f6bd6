/*
 * Checks crop_bitmap, which cuts a rectangle given in top-down picture coordinates out of a BMP
 * file image and returns a new file image, or empty bytes when it refuses. It also checks
 * crop_picture, picture_bmp and is_plain_bmp24, which must give the same bytes from a picture held
 * as 32-bit pixels. Source images come from build_bmp, and pixel_code gives each pixel its own
 * bytes, so pixel_at on a result shows where every pixel came from. Expected lengths are 54 header
 * bytes, plus 1024 colour-table bytes at 8 bits, plus padded rows from stride. The later tests
 * compare crop_picture with crop_bitmap over every rectangle of small pictures, refused ones
 * included.
 */
#include "capture/crop_bitmap.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <string>

#include "tests/support/bmp_builder.h"

namespace vorbel {
namespace {

using test::build_bmp;
using test::field;
using test::pixel_at;
using test::pixel_code;
using test::set_field;

// Bytes in one stored row, rounded up to a multiple of 4: width 5 at 24 bits gives (120 + 31) / 32
// = 4 words, 16 bytes; width 10 at 8 bits gives 12.
std::size_t stride(int width, int bits) { return static_cast<std::size_t>(((width * bits + 31) / 32) * 4); }

// The header a crop must carry, field by field.
void expect_header(const Bytes& got, int w, int h, int bits, std::size_t pixel_offset) {
    EXPECT_EQ(got.substr(0, 2), "BM");
    // The file size field must equal the length of the returned bytes themselves.
    EXPECT_EQ(field(got, 2, 4), got.size()) << "file size field";
    EXPECT_EQ(field(got, 6, 4), 0u) << "reserved";
    // pixel_offset is 54, or 1078 when a 256-entry colour table of 4 bytes each sits between the
    // header and the pixels.
    EXPECT_EQ(field(got, 10, 4), pixel_offset);
    EXPECT_EQ(field(got, 14, 4), 40u);
    EXPECT_EQ(field(got, 18, 4), static_cast<std::uint32_t>(w));
    // Height is written positive, so rows are stored bottom row first.
    EXPECT_EQ(field(got, 22, 4), static_cast<std::uint32_t>(h));
    EXPECT_EQ(field(got, 26, 2), 1u);
    EXPECT_EQ(field(got, 28, 2), static_cast<std::uint32_t>(bits));
    // Compression, image size, both resolutions and both colour counts, the six 4-byte fields from
    // offset 30 to 53, must all be zero.
    for (std::size_t offset = 30; offset < 54; offset += 4) EXPECT_EQ(field(got, offset, 4), 0u) << "offset " << offset;
}

TEST(CropBitmap, ScreenshotRectangleComesFromTheDocumentedRows) {
    const Bytes screen = build_bmp(1920, 1080, 24);
    // 1920 x 1080 at 24 bits: stride 5760, so 54 + 5760 * 1080 = 6220854 bytes.
    ASSERT_EQ(screen.size(), 6220854u);
    const Bytes got = crop_bitmap(screen, 100, 100, 200, 150);
    // 200 pixels at 24 bits fill 600 bytes with no padding, so 54 + 600 * 150 = 90054.
    ASSERT_EQ(got.size(), 90054u);
    expect_header(got, 200, 150, 24, 54);
    // First stored row: picture row 249 (stored row 830); last: row 100 (stored row 979).
    EXPECT_EQ(got.substr(54, 600), screen.substr(4781154, 600));
    // Stored row 979 starts at 54 + 979 * 5760 = 5639094, and adding 100 * 3 for x gives 5639394;
    // stored row 830 worked the same way gives 4781154.
    EXPECT_EQ(got.substr(54 + 149 * 600, 600), screen.substr(5639394, 600));
    // pixel_at counts rows from the top, so the result's top-left pixel is the source pixel at the
    // rectangle's corner.
    EXPECT_EQ(pixel_at(got, 0, 0), pixel_code(100, 100, 24));
    EXPECT_EQ(pixel_at(got, 199, 149), pixel_code(299, 249, 24));
}

// One accepted crop: the source picture's size and depth, the rectangle, and the result's expected
// length.
struct Crop {
    const char* name;
    int width, height, bits;  // source
    int x, y, w, h;
    std::size_t want_size;
};

TEST(CropBitmap, AcceptedRectanglesCarryTheirPixels) {
    // Each size is 54 (or 1078 at 8 bits) plus stride(w, bits) * h: 3 pixels at 16 bits are 48
    // bits, rounded up to 8 bytes; 5 pixels at 8 bits also round up to 8.
    const Crop cases[] = {
        {"5x3 at 24 bits", 8, 6, 24, 1, 2, 5, 3, 102},
        {"one pixel wide", 9, 5, 24, 3, 1, 1, 4, 54 + 4 * 4},
        {"touches right and bottom edges", 10, 7, 24, 6, 3, 4, 4, 54 + 12 * 4},
        {"whole picture", 7, 5, 24, 0, 0, 7, 5, 54 + 24 * 5},
        {"32 bits", 6, 4, 32, 2, 1, 3, 2, 54 + 12 * 2},
        {"16 bits odd width", 7, 4, 16, 1, 0, 3, 4, 54 + 8 * 4},
        {"8 bits width 10", 10, 6, 8, 2, 1, 5, 3, 1078 + 8 * 3},
        {"single pixel in corner", 5, 5, 24, 4, 4, 1, 1, 58},
    };
    for (const Crop& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes source = build_bmp(c.width, c.height, c.bits);
        const Bytes got = crop_bitmap(source, c.x, c.y, c.w, c.h);
        ASSERT_EQ(got.size(), c.want_size) << c.name << ": crop " << c.x << "," << c.y << " " << c.w << "x" << c.h
                                           << " of " << c.width << "x" << c.height << "x" << c.bits;
        expect_header(got, c.w, c.h, c.bits, c.bits == 8 ? 1078 : 54);
        for (int row = 0; row < c.h; ++row) {
            for (int column = 0; column < c.w; ++column) {
                // Every result pixel must be the source pixel shifted by the rectangle's corner.
                ASSERT_EQ(pixel_at(got, column, row), pixel_code(c.x + column, c.y + row, c.bits))
                    << c.name << ": pixel " << column << "," << row;
            }
        }
    }
}

TEST(CropBitmap, EightBitResultCarriesTheColourTable) {
    const Bytes source = build_bmp(10, 4, 8);
    // 10 pixels at 8 bits fill 10 bytes, padded to 12, so the padding is checked along with the
    // colour table.
    ASSERT_EQ(stride(10, 8), 12u);
    const Bytes got = crop_bitmap(source, 0, 0, 10, 4);
    ASSERT_EQ(got.size(), 1078u + 12 * 4);
    // The 256 four-byte colour-table entries are copied unchanged.
    EXPECT_EQ(got.substr(54, 1024), source.substr(54, 1024));
    EXPECT_EQ(got.substr(1078), source.substr(1078));
}

// What follows the rectangle in a source row fills the result row's padding.
TEST(CropBitmap, RowPaddingHoldsTheSourceBytesThatFollow) {
    const Bytes source = build_bmp(4, 3, 24);  // stride 12, no padding
    struct Case {
        const char* name;
        int x, y;
        std::string want_row0;  // result's first stored row: the rectangle's bottom row
    };
    // Each crop is one pixel at 24 bits: 3 pixel bytes and one padding byte, which is the source
    // byte stored right after the pixel. At (3, 2) the pixel ends stored row 0, so the next byte
    // opens stored row 1, which is picture row 1; at (3, 0) the pixel ends the last stored row and
    // the file, so no byte follows.
    const Case cases[] = {
        {"next pixel in the row", 0, 2, pixel_code(0, 2, 24) + pixel_code(1, 2, 24).substr(0, 1)},
        {"first byte of the next stored row", 3, 2, pixel_code(3, 2, 24) + pixel_code(0, 1, 24).substr(0, 1)},
        {"past the end of the source stays zero", 3, 0, pixel_code(3, 0, 24) + std::string(1, '\0')},
    };
    for (const Case& c : cases) {
        const Bytes got = crop_bitmap(source, c.x, c.y, 1, 1);
        // 54 header bytes plus one 4-byte row.
        ASSERT_EQ(got.size(), 58u) << c.name;
        EXPECT_EQ(got.substr(54), c.want_row0) << c.name;
    }
}

// One refused call: how the 12 x 10 source is spoiled, if at all, and the rectangle asked for.
struct Refusal {
    const char* name;
    std::function<void(Bytes&)> spoil;  // applied to a 12x10 24-bit source
    int x, y, w, h;
};

TEST(CropBitmap, RefusesWithEmptyBytes) {
    // The first cases leave the source alone and break the rectangle: one past the right or bottom
    // edge, empty, negative, or a corner plus size that overflows int. The rest break the header:
    // compression not zero, depths 4, 1 and 12, 0xFFE8 read as a signed 16-bit -24, a negative
    // height meaning rows stored top first, a zero width, fewer than 54 bytes. The last two set
    // width and height together through the comma operator; a 50000 x 50000 crop at 24 bits would
    // be 7.5 billion bytes.
    const Refusal cases[] = {
        {"x + w = W + 1", {}, 3, 0, 10, 2},
        {"y + h = H + 1", {}, 0, 1, 2, 10},
        {"w = 0", {}, 0, 0, 0, 2},
        {"h = 0", {}, 0, 0, 2, 0},
        {"negative w", {}, 5, 0, -2, 2},
        {"negative h", {}, 0, 5, 2, -2},
        {"negative x", {}, -1, 0, 2, 2},
        {"negative y", {}, 0, -1, 2, 2},
        {"x + w wraps 32 bits", {}, 1, 0, INT_MAX, 1},
        {"y + h wraps 32 bits", {}, 0, 1, 1, INT_MAX},
        {"compression 3", [](Bytes& b) { set_field(b, 30, 4, 3); }, 0, 0, 2, 2},
        {"compression 1", [](Bytes& b) { set_field(b, 30, 4, 1); }, 0, 0, 2, 2},
        {"4 bits", [](Bytes& b) { set_field(b, 28, 2, 4); }, 0, 0, 2, 2},
        {"1 bit", [](Bytes& b) { set_field(b, 28, 2, 1); }, 0, 0, 2, 2},
        {"12 bits", [](Bytes& b) { set_field(b, 28, 2, 12); }, 0, 0, 2, 2},
        {"negative bits", [](Bytes& b) { set_field(b, 28, 2, 0xFFE8); }, 0, 0, 2, 2},
        {"negative height", [](Bytes& b) { set_field(b, 22, 4, static_cast<std::uint32_t>(-10)); }, 0, 0, 2, 2},
        {"zero width", [](Bytes& b) { set_field(b, 18, 4, 0); }, 0, 0, 1, 1},
        {"53 bytes", [](Bytes& b) { b.resize(53); }, 0, 0, 1, 1},
        {"empty source", [](Bytes& b) { b.clear(); }, 0, 0, 1, 1},
        {"header claims far more than the bytes hold",
         [](Bytes& b) { set_field(b, 18, 4, 100000), set_field(b, 22, 4, 100000); }, 0, 0, 50000, 50000},
        {"width and height near INT_MAX",
         [](Bytes& b) { set_field(b, 18, 4, INT_MAX), set_field(b, 22, 4, INT_MAX); }, 0, 0, INT_MAX, INT_MAX},
    };
    for (const Refusal& c : cases) {
        Bytes source = build_bmp(12, 10, 24);
        // An empty std::function leaves the source as built.
        if (c.spoil) c.spoil(source);
        const Bytes got = crop_bitmap(source, c.x, c.y, c.w, c.h);
        EXPECT_TRUE(got.empty()) << c.name << ": crop " << c.x << "," << c.y << " " << c.w << "x" << c.h
                                 << " got " << got.size() << " bytes, want none";
    }
}

TEST(CropBitmap, IgnoresTheSourcesPixelOffsetField) {
    Bytes source = build_bmp(6, 4, 24);
    // The source's pixel offset points far past its end; the crop still reads rows from byte 54
    // and writes 54 into the result.
    set_field(source, 10, 4, 9999);
    const Bytes got = crop_bitmap(source, 1, 1, 2, 2);
    ASSERT_EQ(got.size(), 54u + 8 * 2);
    EXPECT_EQ(field(got, 10, 4), 54u);
    // The rectangle's bottom row, picture row 2, is the result's first stored row.
    EXPECT_EQ(got.substr(54, 6), pixel_code(1, 2, 24) + pixel_code(2, 2, 24));
}

TEST(CropBitmap, TruncatedSourceIsCopiedAsFarAsItReaches) {
    // 4x4 at 24 bits: stride 12, 102 bytes; drop the top picture row and a bit.
    Bytes source = build_bmp(4, 4, 24);
    // 54 + 36 - 5 = 85 bytes: stored rows 0 and 1 whole, 7 bytes of stored row 2 (picture row 1),
    // nothing of stored row 3 (picture row 0).
    source.resize(54 + 12 * 3 - 5);
    const Bytes got = crop_bitmap(source, 0, 0, 4, 4);
    // The result keeps its full size even though the source is short.
    ASSERT_EQ(got.size(), 54u + 12 * 4);
    EXPECT_EQ(pixel_at(got, 0, 3), pixel_code(0, 3, 24));
    EXPECT_EQ(pixel_at(got, 1, 1), pixel_code(1, 1, 24));
    EXPECT_EQ(got.substr(54 + 24, 7), source.substr(54 + 24, 7)) << "partial row kept";
    // From byte 31 of the pixels on: the 5 missing bytes of stored row 2 and all 12 of stored row
    // 3.
    EXPECT_EQ(got.substr(54 + 31), std::string(12 + 5, '\0')) << "bytes beyond the source stay zero";
}

TEST(CropBitmap, EightBitSourceCutInsideItsColourTable) {
    Bytes source = build_bmp(10, 4, 8);
    // 600 bytes end inside the colour table, which runs from 54 to 1078, so no pixel byte is left.
    source.resize(600);
    const Bytes got = crop_bitmap(source, 0, 0, 4, 2);
    // 4 pixels at 8 bits make a 4-byte row: 1078 + 8 = 1086.
    ASSERT_EQ(got.size(), 1078u + 4 * 2);
    EXPECT_EQ(field(got, 2, 4), got.size());
    EXPECT_EQ(got.substr(54, 600 - 54), source.substr(54));
    // The rest of the table and all pixel rows come out zero.
    EXPECT_EQ(got.substr(600), std::string(got.size() - 600, '\0'));
}

}  // namespace
}  // namespace vorbel

namespace vorbel {
namespace {

// A plain 24-bit picture as a screenshot is: zero row padding, every pixel
// different.
std::string plain_bmp24(int width, int height) {
    std::string bmp = test::build_bmp(width, height, 24);
    const std::size_t row = stride(width, 24);
    // The PlainBmp24 cases show build_bmp's padding is not zero, so each row's bytes past width *
    // 3 are cleared here.
    for (int r = 0; r < height; ++r) {
        for (std::size_t i = static_cast<std::size_t>(width) * 3; i < row; ++i) bmp[54 + r * row + i] = '\0';
    }
    return bmp;
}

// Every rectangle of a `width` x `height` picture, refused ones included.
void expect_pixel_crops_match_file_crops(int width, int height) {
    const std::string bmp = plain_bmp24(width, height);
    // Only a plain picture may be held as pixels, so this must hold before converting.
    ASSERT_TRUE(is_plain_bmp24(bmp)) << width << " x " << height;
    // bmp24_to_pixels writes 4 bytes per pixel into this buffer, width * height * 4 in all.
    std::string pixels(static_cast<std::size_t>(width) * height * 4, '\0');
    bmp24_to_pixels(bmp, reinterpret_cast<unsigned char*>(pixels.data()));
    CanvasPictureView view;
    // The view carries only the 54 header bytes and the pixel buffer, not the file image.
    view.headers = std::string_view(bmp).substr(0, 54);
    view.pixels = {reinterpret_cast<const unsigned char*>(pixels.data()), width, height};
    // Rebuilding the file from header and pixels must give it back byte for byte.
    EXPECT_EQ(picture_bmp(view), bmp) << width << " x " << height;
    // Corners run from one before to one past each edge, and sizes from 0 to one past the picture,
    // so refused rectangles are compared too and both sides must be empty; a 3 x 2 picture gives 5
    // * 4 * 5 * 4 = 400 rectangles.
    for (int x = -1; x <= width; ++x) {
        for (int y = -1; y <= height; ++y) {
            for (int w = 0; w <= width + 1; ++w) {
                for (int h = 0; h <= height + 1; ++h) {
                    EXPECT_EQ(crop_picture(view, x, y, w, h), crop_bitmap(bmp, x, y, w, h))
                        << "picture " << width << " x " << height << ", rectangle " << x << "," << y << " " << w
                        << " x " << h;
                }
            }
        }
    }
}

// The canvas keeps a screenshot as 32-bit pixels; its crop must be the very
// bytes crop_bitmap cuts from the 24-bit file image, for every rectangle,
// refused ones included, and whatever the row padding: the bytes after a
// rectangle's last pixel come from further pixels, the padding, the next
// stored row, or nowhere.
TEST(CropPicture, KeptAsPixelsGivesTheBytesOfTheFileImageCrop) {
    // Widths 1 to 6 at 24 bits give 3, 6, 9, 12, 15 and 18 pixel bytes, so every row padding from
    // 0 to 3 bytes is met.
    for (int width = 1; width <= 6; ++width) {
        for (int height = 1; height <= 3; ++height) expect_pixel_crops_match_file_crops(width, height);
    }
}

// Rows long enough for the conversion's wide steps (stores of 32 and 16
// bytes), at every length and offset, so that every mix of wide steps and
// the pixel-by-pixel remainder is met and no store reaches past its row.
TEST(CropPicture, KeptAsPixelsGivesTheBytesOfTheFileImageCropForLongRows) {
    // 69 pixels make 207 bytes, padded to a 208-byte row.
    expect_pixel_crops_match_file_crops(69, 2);
}

TEST(CropPicture, KeptAsBytesCropsTheBytes) {
    const std::string bmp = test::build_bmp(7, 5, 8);
    CanvasPictureView view;
    // With bmp set, the view holds the file image itself, here an 8-bit one that could not be held
    // as pixels.
    view.bmp = bmp;
    EXPECT_EQ(crop_picture(view, 1, 2, 3, 2), crop_bitmap(bmp, 1, 2, 3, 2));
    EXPECT_EQ(picture_bmp(view), bmp);
}

// Only pictures that come back byte for byte may be kept as pixels.
TEST(PlainBmp24, OnlyPicturesThatPixelsGiveBackWhole) {
    struct Case {
        const char* name;
        std::function<std::string()> make;
        bool plain;
    };
    // 5 pixels at 24 bits leave one padding byte per row. A negative height, one extra byte, 60
    // bytes where 90 are needed, and pixels said to start at 56 instead of 54 each keep the pixels
    // from giving the file back.
    const Case cases[] = {
        {"24 bits, no padding", [] { return plain_bmp24(4, 3); }, true},
        {"24 bits, zero padding", [] { return plain_bmp24(5, 3); }, true},
        {"24 bits, padding not zero", [] { return test::build_bmp(5, 3, 24); }, false},
        {"32 bits", [] { return test::build_bmp(4, 3, 32); }, false},
        {"8 bits", [] { return test::build_bmp(4, 3, 8); }, false},
        {"rows top first", [] {
             std::string b = plain_bmp24(4, 3);
             test::set_field(b, 22, 4, static_cast<std::uint32_t>(-3));
             return b;
         }, false},
        {"bytes after the rows", [] { return plain_bmp24(4, 3) + "x"; }, false},
        {"rows cut short", [] { return plain_bmp24(4, 3).substr(0, 60); }, false},
        {"pixel data elsewhere", [] {
             std::string b = plain_bmp24(4, 3);
             test::set_field(b, 10, 4, 56);
             return b;
         }, false},
    };
    for (const Case& c : cases) EXPECT_EQ(is_plain_bmp24(c.make()), c.plain) << c.name;
}

}  // namespace
}  // namespace vorbel
