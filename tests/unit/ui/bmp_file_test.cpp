// Writing and reading the headers of BMP file images.
#include "ui/bmp_file.h"

#include <gtest/gtest.h>

#include "tests/support/bmp_builder.h"
#include "tests/support/bmp_cases.h"

namespace vorbel::test {
namespace {

// bmp_reader_cases pairs each byte image with whether read_layout must accept it.
TEST(BmpReadLayout, AcceptsWellFormedImagesAndRefusesBrokenOnes) {
    for (const BmpReaderCase& c : bmp_reader_cases()) {
        bmp::Layout layout;
        EXPECT_EQ(bmp::read_layout(c.bytes, layout), c.accepted) << c.what;
    }
}

TEST(BmpReadLayout, EveryPartItNamesLiesInsideTheBytes) {
    for (const BmpReaderCase& c : bmp_reader_cases()) {
        bmp::Layout layout;
        if (!bmp::read_layout(c.bytes, layout)) continue;
        // Only accepted images are checked. The headers, and the colour table or masks, must end
        // no later than where the pixels start, and every row must fit in the bytes. For 24 bits
        // at 7 by 5, that means 54 + 24 * 5 = 174 bytes must be present.
        EXPECT_LE(bmp::file_header_size + layout.header_size, layout.pixel_offset) << c.what;
        EXPECT_LE(layout.table_offset + layout.table_size, layout.pixel_offset) << c.what;
        EXPECT_LE(layout.pixel_offset + layout.row_stride * layout.height, c.bytes.size()) << c.what;
    }
}

TEST(BmpReadLayout, FindsSizesRowsAndTheColourTableOrMasks) {
    struct Case {
        const char* what;
        std::string bytes;
        int width, height;
        bool bottom_up;
        std::size_t table_offset, table_size, pixel_offset, row_stride;
    };
    std::string top_down = build_bmp(7, 5);
    // Offset 22 holds the height. Storing -5 there marks the rows as top-down, while the layout
    // still reports a height of 5.
    set_field(top_down, 22, 4, static_cast<std::uint32_t>(-5));
    // Rows are padded to four bytes: 7 pixels of 3 bytes are 21, stored as 24, and 9 pixels of 1
    // byte are stored as 12. At 8 bits, a 1024-byte table of 256 four-byte entries moves the
    // pixels to 54 + 1024 = 1078. The three four-byte masks take 12 bytes at 54 in both mask
    // cases. The pixels then start at 66 after the masks, or at 14 + 56 = 70 after the 56-byte
    // header.
    const Case cases[] = {
        {"24 bits", build_bmp(7, 5), 7, 5, true, 54, 0, 54, 24},  // 21 bytes padded to 24
        {"top-down", top_down, 7, 5, false, 54, 0, 54, 24},
        {"8 bits", build_bmp(9, 3, 8), 9, 3, true, 54, 1024, 1078, 12},
        {"masks after the header", bit_fields_bmp(40), 1, 1, true, 54, 12, 66, 4},
        {"masks inside the header", bit_fields_bmp(56), 1, 1, true, 54, 12, 70, 4},
    };
    for (const Case& c : cases) {
        bmp::Layout layout;
        ASSERT_TRUE(bmp::read_layout(c.bytes, layout)) << c.what;
        EXPECT_EQ(layout.width, c.width) << c.what;
        EXPECT_EQ(layout.height, c.height) << c.what;
        EXPECT_EQ(layout.bottom_up, c.bottom_up) << c.what;
        EXPECT_EQ(layout.table_offset, c.table_offset) << c.what;
        EXPECT_EQ(layout.table_size, c.table_size) << c.what;
        EXPECT_EQ(layout.pixel_offset, c.pixel_offset) << c.what;
        EXPECT_EQ(layout.row_stride, c.row_stride) << c.what;
    }
}

TEST(BmpWriteHeaders, WritesEveryFieldItIsGivenAndZerosTheRest) {
    bmp::Headers headers;
    headers.file_size = 0x01020304;
    headers.pixel_offset = 1078;
    headers.width = 7;
    headers.height = -5;
    headers.bits = 8;
    headers.image_size = 60;
    headers.pixels_per_metre = 2835;
    // Filling with 0xAA makes any field the writer leaves untouched show up as wrong, rather than
    // as a lucky zero.
    std::string out(bmp::headers_size, '\xAA');
    bmp::write_headers(out.data(), headers);

    EXPECT_EQ(out.substr(0, 2), "BM");
    const struct {
        std::size_t offset;
        int size;
        std::uint32_t want;
    } fields[] = {
        {2, 4, 0x01020304}, {6, 4, 0},  {10, 4, 1078}, {14, 4, 40},   {18, 4, 7},    {22, 4, 0xFFFFFFFBu},
        {26, 2, 1},         {28, 2, 8}, {30, 4, 0},    {34, 4, 60},   {38, 4, 2835}, {42, 4, 2835},
        {46, 4, 0},         {50, 4, 0},
    };
    // The height -5 is stored as 0xFFFFFFFB. 40 at offset 14 is the header size and 1 at 26 is the
    // plane count, and pixels_per_metre goes into both resolution fields.
    for (const auto& f : fields) EXPECT_EQ(field(out, f.offset, f.size), f.want) << "offset " << f.offset;
}

TEST(BmpFileImage, PutsTheRowsBehindHeadersThatTheReaderAccepts) {
    bmp::Headers headers;
    headers.width = 3;
    headers.height = 2;
    headers.bits = 24;
    // 3 pixels of 3 bytes pad to a 12-byte row, and two rows make 24 bytes.
    const std::string rows(24, '\x11');
    const std::string image = bmp::file_image(headers, rows);

    ASSERT_EQ(image.size(), bmp::headers_size + rows.size());
    // file_image fills in the file size and the pixel offset itself; neither was set in headers.
    EXPECT_EQ(field(image, 2, 4), image.size());
    EXPECT_EQ(field(image, 10, 4), bmp::headers_size);
    EXPECT_EQ(image.substr(bmp::headers_size), rows);
    bmp::Layout layout;
    ASSERT_TRUE(bmp::read_layout(image, layout));
    EXPECT_EQ(layout.width, 3);
    EXPECT_EQ(layout.height, 2);
    EXPECT_EQ(layout.row_stride, 12u);
}

}  // namespace
}  // namespace vorbel::test
