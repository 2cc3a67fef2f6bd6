// Pictures given as BMP or JPEG file images, ready to draw with GDI.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "ui/win32/gdi_handles.h"

namespace vorbel {

class Picture {
public:
    // A copy of the picture in `bytes`; nullptr when it is not a BMP file
    // image that bmp::read_layout accepts or GDI has no memory for it.
    static std::unique_ptr<Picture> from_bmp(std::string_view bytes);
    // A BMP file image as from_bmp, a JPEG file image (decoded by the
    // system's picture loader); nullptr for anything else or when decoding
    // fails.
    static std::unique_ptr<Picture> from_image(std::string_view bytes);

    int width() const { return width_; }
    int height() const { return height_; }
    HBITMAP bitmap() const { return bitmap_.get(); }

    // Copies the picture at natural size with its top-left pixel at (x, y).
    void draw(HDC dc, int x, int y) const;
    // Stretches the picture over `target`.
    void draw_stretched(HDC dc, const RECT& target) const;

private:
    static std::unique_ptr<Picture> from_jpeg(std::string_view bytes);

    Picture(GdiObject<HBITMAP> bitmap, int width, int height)
        : bitmap_(std::move(bitmap)), width_(width), height_(height) {}

    GdiObject<HBITMAP> bitmap_;
    int width_;
    int height_;
};

}  // namespace vorbel
