// The layout of the offline dictionary file, vorbel-dict.dat, which
// scripts/compile_dict.py writes and Dictionary reads. Every number is
// little-endian; offsets count from the start of the file unless said.
//
//   header (48 bytes)
//     0  magic "VBDICT\r\n" (the line ends catch a file copied as text)
//     8  u32 format version (dict_format_version)
//    12  u32 entry count
//    16  u32 irregular form count
//    20  u32 reserved, 0
//    24  u64 size of the whole file
//    32  u32 offset of the entry table
//    36  u32 offset of the irregular form table
//    40  u32 offset of the string area
//    44  u32 size of the string area
//   entry table: per entry, u32 key and u32 equivalents, offsets into the
//     string area; sorted by the keys' bytes, each key once
//   irregular form table: per form, u32 form and u32 headwords, likewise
//   string area: a key or form is a u8 byte count then its bytes (lower
//     case English, one space between the words of a phrase); equivalents
//     and headwords are a u16 byte count then UTF-8 items separated by a
//     tab, the best equivalent first
//
// The header and the file size are checked when the file is opened; every
// offset is checked against the string area when it is followed, so a
// damaged file gives wrong or no answers, never a read outside it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vorbel {

inline constexpr std::string_view dict_magic{"VBDICT\r\n", 8};
inline constexpr std::uint32_t dict_format_version = 1;
inline constexpr std::size_t dict_header_size = 48;
inline constexpr std::size_t dict_record_size = 8;
// No dictionary file the compiler writes comes near this; a larger file is
// refused before it is read.
inline constexpr std::uint64_t largest_dict_file = 64u << 20;

// The file's name beside the program.
inline constexpr char dict_file_name[] = "vorbel-dict.dat";

}  // namespace vorbel
