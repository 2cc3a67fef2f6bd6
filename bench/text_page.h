// The images the offline recognition is timed on, natively (bench_offline)
// and under Wine (tools/offline_bench): a three-line 13-pixel selection and
// a full 1920x1080 screen of text, both as 24-bit BMP file images made from
// the screen-text fixtures.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "services/gray_image.h"

namespace vorbel::bench {

inline std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// tests/data/screen_text/three-lines-13.bmp of `fixtures`.
inline std::string three_lines_bmp(const std::filesystem::path& fixtures) {
    return read_file(fixtures / "three-lines-13.bmp");
}

// The 13- and 16-pixel light fixtures laid out in rows across a white
// 1920x1080 screen.
inline std::string page_bmp(const std::filesystem::path& fixtures) {
    constexpr int width = 1920, height = 1080;
    GrayImage page{width, height, std::vector<std::uint8_t>(width * height, 255)};
    const char* names[] = {"sans-13-light.bmp", "serif-13-light.bmp", "mono-13-light.bmp", "hei-13-light.bmp",
                           "sans-16-light.bmp", "serif-16-light.bmp", "mono-16-light.bmp", "hei-16-light.bmp"};
    int x = 0, y = 0, row_height = 0, n = 0;
    while (true) {
        const auto piece = gray_from_bmp(read_file(fixtures / names[n++ % 8]));
        if (!piece) break;
        if (x + piece->width > width) {
            x = 0;
            y += row_height;
            row_height = 0;
        }
        if (y + piece->height > height) break;
        for (int r = 0; r < piece->height; ++r) {
            for (int c = 0; c < piece->width; ++c) page.pixels[(y + r) * width + x + c] = piece->at(c, r);
        }
        x += piece->width + 24;
        row_height = std::max(row_height, piece->height);
    }
    const int stride = width * 3;
    std::string out(54 + stride * height, '\0');
    auto put = [&](int at, std::uint32_t v, int size) {
        for (int i = 0; i < size; ++i) out[at + i] = static_cast<char>(v >> (8 * i));
    };
    out[0] = 'B';
    out[1] = 'M';
    put(2, static_cast<std::uint32_t>(out.size()), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, width, 4);
    put(22, height, 4);
    put(26, 1, 2);
    put(28, 24, 2);
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            const char v = static_cast<char>(page.at(c, r));
            char* p = out.data() + 54 + (height - 1 - r) * stride + c * 3;
            p[0] = p[1] = p[2] = v;
        }
    }
    return out;
}

}  // namespace vorbel::bench
