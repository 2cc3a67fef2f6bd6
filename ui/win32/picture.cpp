/*
 * Turns BMP or JPEG file images into GDI bitmaps owned by Picture and copies them onto device
 * contexts. from_image picks the decoder by the file's leading bytes. from_bmp rebuilds a plain
 * header and copies the pixel rows into a DIB section. from_jpeg hands the bytes to the system
 * picture loader through a memory stream and renders the result into a top-down 32-bit surface.
 * Drawing selects the bitmap into a fresh memory DC for each call.
 */
#include "ui/win32/picture.h"

#include <objbase.h>
#include <ocidl.h>
#include <olectl.h>

#include <cstring>
#include <vector>

#include "text/win32/com_apartment.h"
#include "text/win32/com_ptr.h"
#include "ui/bmp_file.h"

namespace vorbel {

std::unique_ptr<Picture> Picture::from_bmp(std::string_view bytes) {
    bmp::Layout layout;
    if (!bmp::read_layout(bytes, layout)) return nullptr;

    // GDI gets a plain 40-byte header whatever the file had, followed by the
    // colour table or masks, so newer header versions draw the same.
    const auto* file = reinterpret_cast<const unsigned char*>(bytes.data());
    std::vector<unsigned char> info(file + bmp::file_header_size, file + bmp::file_header_size + bmp::info_header_size);
    info.insert(info.end(), file + layout.table_offset, file + layout.table_offset + layout.table_size);
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
    header->biSize = bmp::info_header_size;
    // Zero lets GDI compute the image size itself rather than take the file's value.
    header->biSizeImage = 0;

    void* bits = nullptr;
    GdiObject<HBITMAP> bitmap(CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(info.data()),
                                               DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap || !bits) return nullptr;
    // The rows are copied in the file's own order and stride, so the DIB section, made from the
    // same header, reads them as the file lays them out.
    std::memcpy(bits, bytes.data() + layout.pixel_offset, layout.row_stride * layout.height);
    return std::unique_ptr<Picture>(new Picture(std::move(bitmap), layout.width, layout.height));
}

std::unique_ptr<Picture> Picture::from_image(std::string_view bytes) {
    // BMP files start with 'BM', JPEG files with the marker bytes FF D8 FF; anything else is
    // refused.
    if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return from_bmp(bytes);
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xFF\xD8\xFF") return from_jpeg(bytes);
    return nullptr;
}

namespace {

constexpr long himetric_per_inch = 2540;
constexpr int max_decoded_side = 8192;

}  // namespace

std::unique_ptr<Picture> Picture::from_jpeg(std::string_view bytes) {
    // Inputs over 64 MiB are refused before any copy is made.
    if (bytes.size() > 64u * 1024 * 1024) return nullptr;
    // The picture loader reaches the system's image decoders through COM.
    const ComApartment com;
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (!memory) return nullptr;
    void* target = GlobalLock(memory);
    if (!target) {
        GlobalFree(memory);
        return nullptr;
    }
    std::memcpy(target, bytes.data(), bytes.size());
    GlobalUnlock(memory);
    ComPtr<IStream> stream;
    if (FAILED(CreateStreamOnHGlobal(memory, TRUE, stream.out()))) {  // the stream frees the memory
        GlobalFree(memory);
        return nullptr;
    }
    ComPtr<IPicture> picture;
    if (FAILED(OleLoadPicture(stream.get(), static_cast<LONG>(bytes.size()), FALSE, IID_IPicture,
                              reinterpret_cast<void**>(picture.out()))) ||
        !picture.get()) {
        return nullptr;
    }
    OLE_XSIZE_HIMETRIC himetric_width = 0;
    OLE_YSIZE_HIMETRIC himetric_height = 0;
    picture->get_Width(&himetric_width);
    picture->get_Height(&himetric_height);
    // The loader reports sizes at 96 pixels per inch for pictures without
    // a resolution of their own: back to pixels the same way.
    const int width = MulDiv(himetric_width, 96, himetric_per_inch);
    const int height = MulDiv(himetric_height, 96, himetric_per_inch);
    // HIMETRIC is hundredths of a millimetre, 2540 to the inch, so a width of 26458 becomes
    // MulDiv(26458, 96, 2540) = 1000 pixels. A side that rounds to zero or exceeds
    // max_decoded_side is refused.
    if (width <= 0 || height <= 0 || width > max_decoded_side || height > max_decoded_side) return nullptr;

    GdiObject<HBITMAP> bitmap(create_surface_bitmap(width, height));
    MemoryDC dc;
    if (!bitmap || !dc) return nullptr;
    {
        Selection selected(dc.get(), bitmap.get());
        // Rendering takes the source rectangle upside down, in HIMETRIC.
        if (FAILED(picture->Render(dc.get(), 0, 0, width, height, 0, himetric_height, himetric_width,
                                   -himetric_height, nullptr))) {
            return nullptr;
        }
    }
    return std::unique_ptr<Picture>(new Picture(std::move(bitmap), width, height));
}

void Picture::draw(HDC dc, int x, int y) const {
    MemoryDC source;
    if (!source) return;
    // The bitmap stays selected only while this call copies from it, so the same Picture can be
    // drawn again or selected into another DC.
    Selection selected(source.get(), bitmap_.get());
    BitBlt(dc, x, y, width_, height_, source.get(), 0, 0, SRCCOPY);
}

void Picture::draw_stretched(HDC dc, const RECT& target) const {
    MemoryDC source;
    if (!source) return;
    Selection selected(source.get(), bitmap_.get());
    // HALFTONE averages source pixels when shrinking; GDI requires the brush origin to be reset
    // after choosing that mode.
    SetStretchBltMode(dc, HALFTONE);
    SetBrushOrgEx(dc, 0, 0, nullptr);
    StretchBlt(dc, target.left, target.top, target.right - target.left, target.bottom - target.top,
               source.get(), 0, 0, width_, height_, SRCCOPY);
}

}  // namespace vorbel
