// The rules of a window that hold on every platform, kept by each backend
// beside its own handles: which controls a design makes and in what order,
// which radio buttons exclude each other, the tab order, and the design
// geometry of each control with its scale to the device.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ui/toolkit.h"

namespace vorbel {

enum class GeometryField { left, top, width, height };

class WindowModel {
public:
    // A borderless design works in physical pixels (scale 1:1); a bordered
    // one in design pixels, scaled to `dpi`.
    WindowModel(const WindowDesign& design, int dpi);

    const WindowDesign& design() const { return design_; }
    bool physical() const { return !design_.bordered; }

    // The controls a backend makes, in the order to make them: a group box
    // before what it holds, even when the design names it later. The first
    // control of a name wins; a control without a name, or in a group box
    // that never comes (or in a loop of them), is left out. A container
    // that is not a group box counts as the window.
    const std::vector<std::string>& creation_order() const { return creation_order_; }
    // The control's design with its geometry as last set (design pixels);
    // nullptr for a name the window does not hold.
    const ControlDesign* control(const std::string& name) const;
    // The group box `name` sits in; empty when it sits on the window.
    std::string holder(const std::string& name) const;
    // A backend that could not make a control drops it here.
    void drop(const std::string& name);

    // The radio buttons a check of `name` clears: the others of its holder.
    // Nothing when `name` is not a radio button.
    std::vector<std::string> radios_cleared_by(const std::string& name) const;

    // Text fields and buttons, in design order.
    const std::vector<std::string>& tab_order() const { return tab_order_; }
    // The next stop after `from` (before it, `backwards`) that `usable`
    // accepts, round the end; empty when `from` is not a stop or no other
    // stop is usable.
    std::string next_tab_stop(const std::string& from, bool backwards,
                              const std::function<bool(const std::string&)>& usable) const;

    // Design geometry: what a setter gave is kept, so a change of DPI lays
    // the control out afresh from it.
    void remember(const std::string& name, GeometryField field, int value);
    int dpi() const { return dpi_; }
    // A bordered window's new DPI; a borderless one keeps 1:1.
    void set_dpi(int dpi);
    int to_device(int design) const;
    int from_device(int device) const;
    // The control's rectangle in device pixels, relative to its holder.
    ScreenRect device_rect(const std::string& name) const;

private:
    ControlDesign* find(const std::string& name);

    WindowDesign design_;
    int dpi_;
    std::map<std::string, ControlDesign> controls_;
    std::map<std::string, std::string> holders_;
    std::vector<std::string> creation_order_;
    std::vector<std::string> tab_order_;
};

// Which windows are open modally and which windows each one disabled.
// A modal window counts as open from before its created event until its
// will-be-destroyed event has run; the backend then enables again the
// windows it disabled (before the modal window goes, so the owner takes
// the activation back).
class ModalWindows {
public:
    // `modal` opens; `enabled_others` are the program's other windows that
    // are enabled now. Returns the windows to disable: all of them.
    std::vector<WindowId> open(WindowId modal, std::vector<WindowId> enabled_others);
    // `window`'s will-be-destroyed event has run. Returns the windows to
    // enable again (empty for a window that was not modal).
    std::vector<WindowId> close(WindowId window);
    bool any_open() const { return !disabled_.empty(); }
    bool is_open(WindowId window) const { return disabled_.count(window) != 0; }

private:
    std::map<WindowId, std::vector<WindowId>> disabled_;
};

}  // namespace vorbel
