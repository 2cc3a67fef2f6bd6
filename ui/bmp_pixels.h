// A 24-bit picture kept as 32-bit pixels, the format a canvas draws from
// without converting, while it can still be given back byte for byte as
// the BMP file image it came from.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vorbel {

// 32-bit pixels (blue, green, red, an unused byte), top row first, 4 x
// width bytes a row.
struct PicturePixels {
    const unsigned char* bgrx = nullptr;
    int width = 0;
    int height = 0;
};

// A canvas's background picture as the canvas keeps it: either the BMP file
// image as it was given (`bmp`), or a 24-bit one as 32-bit `pixels` with the
// 54 bytes of its headers as they were given (`headers`).
struct CanvasPictureView {
    std::string_view bmp;
    std::string_view headers;
    PicturePixels pixels;
    bool kept_as_pixels() const { return pixels.bgrx != nullptr; }
};

// True for a BMP file image that 32-bit pixels and its headers give back
// byte for byte: "BM", a 40-byte information header, 1 plane, 24 bits, no
// compression, positive width and height, pixel data at 54 and nothing
// after it, and zero bytes in every row's padding. A screenshot is one.
bool is_plain_bmp24(std::string_view bmp);

// The pixels of a plain 24-bit BMP file image into `out`, 4 x width x
// height bytes, top row first.
void bmp24_to_pixels(std::string_view bmp, unsigned char* out);

// The plain 24-bit BMP file image back from its headers and pixels.
std::string pixels_to_bmp24(std::string_view headers, const PicturePixels& pixels);

// The picture as a BMP file image, whichever way it is kept.
std::string picture_bmp(const CanvasPictureView& picture);

}  // namespace vorbel
