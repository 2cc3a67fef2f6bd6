/*
 * Encodes an RgbImage as a PNG file through the Windows Imaging Component: one 24-bit BGR frame
 * written to a memory stream, whose bytes are then copied out. Any failing step gives an empty
 * result.
 */
#include <windows.h>
#include <objbase.h>
#include <wincodec.h>

#include "services/upload_image.h"
#include "text/win32/com_apartment.h"
#include "text/win32/com_ptr.h"

namespace vorbel {

namespace {

Bytes stream_bytes(IStream* stream) {
    HGLOBAL memory = nullptr;
    // The memory block can be larger than what was written, so the length comes from Stat.
    if (FAILED(GetHGlobalFromStream(stream, &memory))) return {};
    STATSTG stat{};
    if (FAILED(stream->Stat(&stat, STATFLAG_NONAME))) return {};
    const auto* data = static_cast<const char*>(GlobalLock(memory));
    if (!data) return {};
    Bytes out(data, static_cast<std::size_t>(stat.cbSize.QuadPart));
    GlobalUnlock(memory);
    return out;
}

}  // namespace

Bytes encode_png(const RgbImage& image) {
    if (image.width <= 0 || image.height <= 0) return {};
    // Declared first, so it is destroyed last, after every COM object below is released.
    const ComApartment com;

    ComPtr<IWICImagingFactory> factory;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                reinterpret_cast<void**>(factory.out())))) {
        return {};
    }
    ComPtr<IStream> stream;
    // TRUE frees the memory block when the stream is released, after its bytes are copied.
    if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, stream.out()))) return {};
    ComPtr<IWICBitmapEncoder> encoder;
    if (FAILED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.out()))) return {};
    if (FAILED(encoder->Initialize(stream.get(), WICBitmapEncoderNoCache))) return {};
    ComPtr<IWICBitmapFrameEncode> frame;
    if (FAILED(encoder->CreateNewFrame(frame.out(), nullptr))) return {};
    if (FAILED(frame->Initialize(nullptr))) return {};
    if (FAILED(frame->SetSize(static_cast<UINT>(image.width), static_cast<UINT>(image.height)))) return {};
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    // The frame may substitute another format; anything but 24-bit BGR is refused, since the rows
    // are written as they are.
    if (FAILED(frame->SetPixelFormat(&format)) || format != GUID_WICPixelFormat24bppBGR) return {};
    const UINT stride = static_cast<UINT>(image.width) * 3;
    // One call writes all rows; the stride of width*3 matches RgbImage's unpadded rows.
    if (FAILED(frame->WritePixels(static_cast<UINT>(image.height), stride, stride * static_cast<UINT>(image.height),
                                  const_cast<BYTE*>(image.bgr.data())))) {
        return {};
    }
    if (FAILED(frame->Commit()) || FAILED(encoder->Commit())) return {};
    return stream_bytes(stream.get());
}

}  // namespace vorbel
