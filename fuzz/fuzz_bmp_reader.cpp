// Any bytes as a BMP file image. The reader must never read outside them,
// and every part of an accepted layout must lie inside them: the pixels
// and the colour table or masks are read here in full, so a layout that
// points past the end shows up as an out-of-bounds read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ui/bmp_file.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

unsigned sum(std::string_view bytes, std::size_t offset, std::size_t size) {
    unsigned total = 0;
    for (std::size_t i = offset; i < offset + size; ++i) total += static_cast<unsigned char>(bytes[i]);
    return total;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    vorbel::bmp::Layout layout;
    if (!vorbel::bmp::read_layout(bytes, layout)) return 0;
    check(layout.width > 0 && layout.height > 0);
    check(vorbel::bmp::file_header_size + layout.header_size <= layout.pixel_offset);
    check(layout.table_offset + layout.table_size <= layout.pixel_offset);
    const std::size_t pixels = layout.row_stride * static_cast<std::size_t>(layout.height);
    check(layout.pixel_offset + pixels <= size);
    volatile unsigned seen = sum(bytes, layout.table_offset, layout.table_size) + sum(bytes, layout.pixel_offset, pixels);
    (void)seen;
    return 0;
}
