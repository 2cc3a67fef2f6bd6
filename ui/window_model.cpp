/*
 * Turns a window design into the rules every backend shares. The constructor fixes once which
 * controls exist, their holders, creation order and tab order; later calls read those, drop
 * controls a backend failed to make, keep design geometry updated through remember, and convert it
 * to device pixels at the current DPI. ModalWindows separately maps each open modal window to the
 * windows it disabled, so close can hand them back.
 */
#include "ui/window_model.h"

#include <algorithm>
#include <set>
#include <utility>

#include "ui/design_scale.h"

namespace vorbel {

WindowModel::WindowModel(const WindowDesign& design, int dpi)
    : design_(design), dpi_(design.bordered ? dpi : design_dpi) {
    std::set<std::string> group_names;
    for (const ControlDesign& c : design_.controls) {
        if (c.kind == ControlKind::group_box) group_names.insert(c.name);
    }
    // A control waits for its group box to be placed; rounds go on while
    // one places something, so a chain of containers in any order resolves.
    std::vector<const ControlDesign*> pending;
    for (const ControlDesign& c : design_.controls) pending.push_back(&c);
    bool progress = true;
    // Example: label L in box B, listed before B; round one defers L and places B, round two
    // places L, giving order B, L. A round that places nothing ends the loop, leaving controls of
    // missing or cyclic boxes out.
    while (!pending.empty() && progress) {
        progress = false;
        std::vector<const ControlDesign*> later;
        for (const ControlDesign* c : pending) {
            const bool in_group = !c->container.empty() && group_names.count(c->container) != 0;
            if (in_group && controls_.count(c->container) == 0) {
                later.push_back(c);
                continue;
            }
            // Unnamed controls and later duplicates are skipped without setting progress, so they
            // cannot keep the loop alive.
            if (c->name.empty() || controls_.count(c->name) != 0) continue;
            controls_.emplace(c->name, *c);
            holders_.emplace(c->name, in_group ? c->container : std::string());
            creation_order_.push_back(c->name);
            progress = true;
        }
        pending = std::move(later);
    }
    for (const ControlDesign& c : design_.controls) {
        const bool takes_tab = c.kind == ControlKind::text_field || c.kind == ControlKind::button;
        // Checks for a name already in the list, so a repeated design name gives one tab stop.
        const bool counted = std::find(tab_order_.begin(), tab_order_.end(), c.name) != tab_order_.end();
        if (takes_tab && !counted && controls_.count(c.name) != 0) tab_order_.push_back(c.name);
    }
}

const ControlDesign* WindowModel::control(const std::string& name) const {
    auto found = controls_.find(name);
    // std::map nodes do not move, so the pointer stays valid until drop erases that name.
    return found == controls_.end() ? nullptr : &found->second;
}

ControlDesign* WindowModel::find(const std::string& name) {
    auto found = controls_.find(name);
    return found == controls_.end() ? nullptr : &found->second;
}

std::string WindowModel::holder(const std::string& name) const {
    auto found = holders_.find(name);
    return found == holders_.end() ? std::string() : found->second;
}

void WindowModel::drop(const std::string& name) {
    controls_.erase(name);
    holders_.erase(name);
    std::erase(creation_order_, name);
    std::erase(tab_order_, name);
}

std::vector<std::string> WindowModel::radios_cleared_by(const std::string& name) const {
    std::vector<std::string> cleared;
    const ControlDesign* checked = control(name);
    if (!checked || checked->kind != ControlKind::radio_button) return cleared;
    const std::string own_holder = holder(name);
    for (const std::string& other : creation_order_) {
        const ControlDesign* c = control(other);
        // Radios on the window share the empty holder, so they clear each other as one group.
        if (other != name && c->kind == ControlKind::radio_button && holder(other) == own_holder) {
            cleared.push_back(other);
        }
    }
    return cleared;
}

std::string WindowModel::next_tab_stop(const std::string& from, bool backwards,
                                       const std::function<bool(const std::string&)>& usable) const {
    const auto at = std::find(tab_order_.begin(), tab_order_.end(), from);
    if (at == tab_order_.end()) return {};
    const std::size_t count = tab_order_.size();
    std::size_t index = static_cast<std::size_t>(at - tab_order_.begin());
    // At most count - 1 steps, so from itself is never returned; e.g. count 4, index 0 backwards
    // tries 3, 2, 1.
    for (std::size_t step = 1; step < count; ++step) {
        index = backwards ? (index + count - 1) % count : (index + 1) % count;
        if (usable(tab_order_[index])) return tab_order_[index];
    }
    return {};
}

void WindowModel::remember(const std::string& name, GeometryField field, int value) {
    ControlDesign* c = find(name);
    // A name not held, never made or already dropped, is ignored.
    if (!c) return;
    switch (field) {
    case GeometryField::left: c->left = value; break;
    case GeometryField::top: c->top = value; break;
    case GeometryField::width: c->width = value; break;
    case GeometryField::height: c->height = value; break;
    }
}

void WindowModel::set_dpi(int dpi) {
    // A non-positive DPI is ignored, keeping the last one set.
    if (!physical() && dpi > 0) dpi_ = dpi;
}

int WindowModel::to_device(int design) const { return physical() ? design : design_to_physical(design, dpi_); }

int WindowModel::from_device(int device) const { return physical() ? device : physical_to_design(device, dpi_); }

ScreenRect WindowModel::device_rect(const std::string& name) const {
    const ControlDesign* c = control(name);
    if (!c) return {};
    return ScreenRect{to_device(c->left), to_device(c->top), to_device(c->width), to_device(c->height)};
}

std::vector<WindowId> ModalWindows::open(WindowId modal, std::vector<WindowId> enabled_others) {
    // The modal window is taken out so it never disables itself; opening the same window again
    // replaces its earlier list.
    std::erase(enabled_others, modal);
    disabled_[modal] = enabled_others;
    return enabled_others;
}

std::vector<WindowId> ModalWindows::close(WindowId window) {
    auto found = disabled_.find(window);
    if (found == disabled_.end()) return {};
    // Moved out and erased, so a second close of the same window returns nothing.
    std::vector<WindowId> enable = std::move(found->second);
    disabled_.erase(found);
    return enable;
}

}  // namespace vorbel
