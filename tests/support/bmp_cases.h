// BMP file images that a reader must accept or refuse, shared by the tests
// of the portable reader and of the pictures built from it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace vorbel::test {

struct BmpReaderCase {
    std::string what;
    std::string bytes;
    bool accepted;
};

// A 1 x 1, 32-bit image with bit-field compression and an information
// header of `header_size` bytes: the three masks follow a 40-byte header,
// and lie inside a larger one when it has room for them. The pixel's four
// bytes start right after the header (or the masks) and end the file.
std::string bit_fields_bmp(std::size_t header_size);

// Well-formed images of each kind, and broken ones, each with the answer.
std::vector<BmpReaderCase> bmp_reader_cases();

}  // namespace vorbel::test
