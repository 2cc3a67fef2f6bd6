#include "capture/capture_design.h"

#include <utility>

#include "capture/capture_geometry.h"
#include "capture/toolbar_icons.h"

namespace vorbel {
namespace {

ControlDesign control(const char* name, ControlKind kind, const char* container, int left, int top, int width,
                      int height, bool visible = true) {
    ControlDesign c = control_design(name, kind, container, left, top, width, height);
    c.visible = visible;
    return c;
}

ControlDesign picture_button(const char* name, int left, Bytes icon) {
    ControlDesign c = control(name, ControlKind::picture_button, capture_names::toolbar, left, 9,
                              toolbar_icon_size, toolbar_icon_size);
    c.picture = std::move(icon);
    return c;
}

// A small button on the panel's frame, above the top right of the edit box,
// that puts the whole result on the clipboard. The edit box starts below it,
// so it covers neither the text nor the top of the scroll bar.
ControlDesign copy_control() {
    // 22 high: the caption's 14 rows and the button's edges, with room for
    // the rounding of larger scales (18 cut the caption's foot).
    ControlDesign c = control(capture_names::copy_button, ControlKind::button, capture_names::result_panel, 526, 0, 44,
                              22);
    c.text = capture_names::copy_caption;
    return c;
}

}  // namespace

WindowDesign capture_window_design() {
    using namespace capture_names;
    WindowDesign design = window_design(window, "", 50, 50, 821, 392);
    design.bordered = false;
    design.controls = {
        control(canvas, ControlKind::canvas, "", 88, 40, 168, 144),
        control(toolbar, ControlKind::group_box, "", 80, 192, toolbar_width, toolbar_height, false),
        picture_button(cancel_button, 5, cancel_icon()),
        picture_button(recognize_button, 36, recognize_icon()),
        picture_button(close_button, 67, close_icon()),
        control(result_panel, ControlKind::group_box, "", 144, 208, 576, 136, false),
        control(result_text, ControlKind::edit_box, result_panel, 2, 23, 569, 109),
        copy_control(),
    };
    return design;
}

WindowDesign capture_window_design_covering(const ScreenRect& area) {
    WindowDesign design = capture_window_design();
    design.left = area.left;
    design.top = area.top;
    design.width = area.width;
    design.height = area.height;
    for (ControlDesign& c : design.controls) {
        if (c.name != capture_names::canvas) continue;
        c.left = 0;
        c.top = 0;
        c.width = area.width;
        c.height = area.height;
    }
    return design;
}

void scale_control_group(Toolkit& toolkit, WindowId window, const char* group, int dpi) {
    for (const ControlDesign& c : capture_window_design().controls) {
        const bool held = c.container == group;
        if (c.name != group && !held) continue;
        if (held) {
            toolkit.set_left(window, c.name, scale_to_dpi(c.left, dpi));
            toolkit.set_top(window, c.name, scale_to_dpi(c.top, dpi));
        }
        toolkit.set_width(window, c.name, scale_to_dpi(c.width, dpi));
        toolkit.set_height(window, c.name, scale_to_dpi(c.height, dpi));
    }
}

}  // namespace vorbel
