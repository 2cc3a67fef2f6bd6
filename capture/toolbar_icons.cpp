/*
 * Draws the toolbar's symbols as square 24-bit BMP file images in memory. Each symbol is a few
 * thick segments and rings, and draw_icon tests the centre of every pixel against them, painting
 * it white when it lies within half a width and dark grey otherwise. Rows are written top row
 * last, as the file stores them.
 */
#include "capture/toolbar_icons.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "ui/bmp_file.h"
#include "ui/geometry.h"

namespace vorbel {
namespace {

// A stroke is a thick straight segment; every symbol is a few of them, plus
// a ring for the magnifier's glass.
struct Stroke {
    Point from, to;
    double width;
};

struct Ring {
    Point centre;
    double radius, width;
};

constexpr std::uint8_t dark = 0x2D;
constexpr std::uint8_t white = 0xFF;

Bytes draw_icon(const std::vector<Stroke>& strokes, const std::vector<Ring>& rings) {
    constexpr int size = toolbar_icon_size;
    const std::uint64_t stride = bmp::row_stride(size, 24);
    // The zero fill stands for each row's padding, since only three bytes a pixel of each row are
    // ever written.
    Bytes image(bmp::headers_size + stride * size, '\0');
    bmp::write_headers(image.data(), {static_cast<std::uint32_t>(image.size()),
                                      static_cast<std::uint32_t>(bmp::headers_size), size, size, 24});
    for (int row = 0; row < size; ++row) {
        // Stored bottom row first.
        char* line = image.data() + bmp::headers_size + stride * (size - 1 - row);
        for (int column = 0; column < size; ++column) {
            // Pixel centres sit at half-integer coordinates, with y growing downwards because row
            // 0 is stored last.
            const Point centre{column + 0.5, row + 0.5};
            bool lit = false;
            for (const Stroke& s : strokes) lit = lit || distance_to_segment(centre, s.from, s.to) <= s.width / 2;
            for (const Ring& r : rings) {
                const double d = std::hypot(centre.x - r.centre.x, centre.y - r.centre.y);
                // A ring of radius 6 and width 2.2 lights the pixels whose centres lie between 4.9
                // and 7.1 from its centre.
                lit = lit || std::abs(d - r.radius) <= r.width / 2;
            }
            const char value = static_cast<char>(lit ? white : dark);
            std::fill(line + 3 * column, line + 3 * column + 3, value);
        }
    }
    return image;
}

}  // namespace

Bytes cancel_icon() {
    // A horizontal bar from (7,14) to (21,14) with two strokes meeting at its left end gives a
    // leftward arrow.
    return draw_icon({{{7, 14}, {21, 14}, 2.6}, {{7, 14}, {13, 8}, 2.6}, {{7, 14}, {13, 20}, 2.6}}, {});
}

Bytes recognize_icon() {
    // A ring around (12,12) for the glass, and a handle running down to the right from near its
    // edge.
    return draw_icon({{{16.5, 16.5}, {22, 22}, 3.2}}, {{{12, 12}, 6, 2.2}});
}

Bytes close_icon() {
    // Two diagonals crossing at (14,14).
    return draw_icon({{{8, 8}, {20, 20}, 2.6}, {{20, 8}, {8, 20}, 2.6}}, {});
}

}  // namespace vorbel
