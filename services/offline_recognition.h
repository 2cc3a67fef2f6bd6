// Offline recognition of a selection: the BMP file image of the selection
// in, its lines of text out, without any network.
#pragma once

#include <string_view>
#include <vector>

#include "services/text_reader.h"
#include "text/text_types.h"

namespace vorbel {

inline constexpr const char* model_missing_message =
    "\xD5\xD2\xB2\xBB\xB5\xBD\xC0\xEB\xCF\xDF\xCA\xB6\xB1\xF0\xB5\xC4\xC4\xA3\xD0\xCD\xCE\xC4\xBC\xFE\xA3\xBA";  // 找不到离线识别的模型文件：
inline constexpr const char* model_damaged_message =
    "\xC0\xEB\xCF\xDF\xCA\xB6\xB1\xF0\xB5\xC4\xC4\xA3\xD0\xCD\xCE\xC4\xBC\xFE\xD2\xD1\xCB\xF0\xBB\xB5\xA3\xBA";  // 离线识别的模型文件已损坏：
inline constexpr const char* offline_failed_message =
    "\xC0\xEB\xCF\xDF\xCA\xB6\xB1\xF0\xCA\xA7\xB0\xDC\xA1\xA3";  // 离线识别失败。

struct OfflineLines {
    std::vector<Text> lines;  // code page 936, top to bottom
    Text failure;             // what to tell the user; empty when the reading went through
};

// Reads the 24- or 32-bit BMP file image `bmp` with `reader` after preparing
// it as screen text. An image that is no such BMP (an empty crop) has no
// lines and no failure. A missing or damaged model gives its message
// followed by `model_path`.
OfflineLines recognize_offline(TextReader& reader, std::string_view bmp, const Text& model_path);

}  // namespace vorbel
