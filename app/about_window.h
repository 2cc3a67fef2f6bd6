// about_window: what the tool is, where to leave feedback, and whose work it
// contains.
#pragma once

#include <functional>
#include <string>

#include "app/texts.h"
#include "text/text_types.h"
#include "ui/toolkit.h"

namespace vorbel {

// Its title, control names and texts are in app/texts.txt.

// The file beside the program that lists every outside component the
// program contains or ships with, and their licences.
inline constexpr const char* notices_file_name = "NOTICES.txt";

// The about text: one paragraph, its first line indented by four spaces,
// naming the program's version and ending with the credit of the offline
// dictionary's sources.
Text about_text();

// The window's design; the hyperlink box shows and opens `feedback_address`.
WindowDesign about_window_design(const Text& feedback_address);

// Its one event: the 许可信息 button runs `open_notices`.
class AboutWindow : public WindowHandler {
public:
    void set_open_notices(std::function<void()> open_notices) { open_notices_ = std::move(open_notices); }
    void clicked(const std::string& control) override;

private:
    std::function<void()> open_notices_;
};

// Loads about_window modally, without owner; returns when it has closed.
// `open_notices` shows the notices file (through the system's opener).
void show_about_window(Toolkit& toolkit, const Text& feedback_address, std::function<void()> open_notices);

}  // namespace vorbel
