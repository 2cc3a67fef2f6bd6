#include "app/about_window.h"

#include <utility>

#include "text/program_version.h"

namespace vorbel {

Text about_text() {
    return Text(about_paragraph) + program_version + about_paragraph_after_version + dictionary_credit;
}

WindowDesign about_window_design(const Text& feedback_address) {
    WindowDesign design = window_design("about_window", about_window_title, 50, 50, 376, 265);

    ControlDesign text = control_design(about_text_label, ControlKind::label, "", 8, 12, 355, 154);
    text.text = about_text();

    // Five full-width characters of the default font need more than the
    // 54 pixels of the first layout, which showed only "反馈留": the label
    // takes 66 and the link starts after it, ending where it did.
    ControlDesign feedback_label = control_design(feedback_caption_label, ControlKind::label, "", 1, 179, 66, 19);
    feedback_label.text = feedback_caption;

    ControlDesign link = control_design(feedback_link, ControlKind::hyperlink, "", 70, 176, 295, 24);
    link.text = feedback_address;

    // Below the link, at the right: four characters of the default font and
    // the button's edges, with room for the rounding of larger scales.
    ControlDesign notices = control_design(notices_button, ControlKind::button, "", 281, 206, 84, 25);
    notices.text = notices_caption;

    design.controls = {text, feedback_label, link, notices};
    return design;
}

void AboutWindow::clicked(const std::string& control) {
    if (control == notices_button && open_notices_) open_notices_();
}

void show_about_window(Toolkit& toolkit, const Text& feedback_address, std::function<void()> open_notices) {
    // One handler that lives as long as the program can never be left
    // dangling by a toolkit that keeps the window longer; the window is
    // modal, so one about_window at a time uses it.
    static AboutWindow handler;
    handler.set_open_notices(std::move(open_notices));
    toolkit.load_window(about_window_design(feedback_address), handler, true);
}

}  // namespace vorbel
