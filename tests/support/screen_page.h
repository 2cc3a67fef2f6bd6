// A full 1920x1080 screen as the capture window's canvas holds it, packed
// with text: the screen-text fixtures (light and dark, every font and size)
// laid side by side in rows from corner to corner on a pale window colour.
// Text is what compresses worst on a screen, so this is the heavy case of
// the full-screen request: the tests check that it fits the service's
// limit, the benchmarks time its road.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ui/bmp_file.h"

namespace vorbel::test {

inline constexpr int screen_page_width = 1920;
inline constexpr int screen_page_height = 1080;

// A 24-bit BMP file image of the screen; empty when a fixture is missing.
inline std::string screen_page_bmp(const std::filesystem::path& fixtures) {
    constexpr int width = screen_page_width, height = screen_page_height;
    const int stride = static_cast<int>(bmp::row_stride(width, 24));
    std::string page(bmp::headers_size + static_cast<std::size_t>(stride) * height, '\0');
    bmp::write_headers(page.data(), {static_cast<std::uint32_t>(page.size()), 54, width, height, 24});
    // Window colour between the pieces (blue, green, red).
    for (std::size_t i = bmp::headers_size; i + 2 < page.size(); i += 3) {
        page[i] = static_cast<char>(0xF3);
        page[i + 1] = static_cast<char>(0xF0);
        page[i + 2] = static_cast<char>(0xEE);
    }
    std::vector<std::string> pieces;
    for (const char* font : {"sans", "serif", "mono", "hei"}) {
        for (const char* size : {"11", "13", "16"}) {
            for (const char* shade : {"light", "dark"}) {
                std::ifstream in(fixtures / (std::string(font) + "-" + size + "-" + shade + ".bmp"), std::ios::binary);
                pieces.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            }
        }
    }
    int x = 0, y = 0, row_height = 0;
    for (std::size_t n = 0; y < height; ++n) {
        const std::string& piece = pieces[n % pieces.size()];
        bmp::Layout layout;
        if (!bmp::read_layout(piece, layout) || layout.bits_per_pixel != 24) return {};
        if (x >= width) {
            x = 0;
            y += row_height + 4;
            row_height = 0;
            continue;
        }
        const int w = std::min(layout.width, width - x);
        const int h = std::min(layout.height, height - y);
        for (int r = 0; r < h; ++r) {
            const int stored = layout.bottom_up ? layout.height - 1 - r : r;
            const char* from = piece.data() + layout.pixel_offset + static_cast<std::size_t>(stored) * layout.row_stride;
            char* to = page.data() + bmp::headers_size + static_cast<std::size_t>(height - 1 - (y + r)) * stride +
                       static_cast<std::size_t>(x) * 3;
            std::copy(from, from + static_cast<std::size_t>(w) * 3, to);
        }
        x += layout.width + 8;
        row_height = std::max(row_height, layout.height);
    }
    return page;
}

}  // namespace vorbel::test
