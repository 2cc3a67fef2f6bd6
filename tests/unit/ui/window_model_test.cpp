/*
 * Checks WindowModel and ModalWindows against small window designs assembled from control lists.
 * Each WindowModel test builds a model from a design and a DPI, then reads back the creation
 * order, tab order, radio exclusion, holders or device rectangles, sometimes after calling
 * remember, set_dpi or drop. The ModalWindows test opens and closes windows in nested order and
 * checks which window ids each call disables and later gives back.
 */
#include "ui/window_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vorbel {
namespace {

using Names = std::vector<std::string>;

// Each control defaults to a 10 by 10 box at the origin, so only tests that care about geometry
// pass coordinates.
ControlDesign make(const char* name, ControlKind kind, const char* container, int left = 0, int top = 0,
                   int width = 10, int height = 10) {
    return control_design(name, kind, container, left, top, width, height);
}

// Every test window is a 300 by 200 design named "w". The bordered flag matters only to the
// geometry test, where a borderless window keeps design pixels at any DPI.
WindowDesign design_of(std::vector<ControlDesign> controls, bool bordered = true) {
    WindowDesign design = window_design("w", "title", 0, 0, 300, 200);
    design.bordered = bordered;
    design.controls = std::move(controls);
    return design;
}

TEST(WindowModel, MakesGroupBoxesBeforeWhatTheyHoldAndLeavesOutWhatCannotBeMade) {
    using K = ControlKind;
    struct Case {
        const char* name;
        std::vector<ControlDesign> controls;
        Names want_order;
    };
    // In "group box named later", r waits for g, so b comes first. When group boxes hold each
    // other, neither can be made, so x inside g1 is left out and only b remains.
    const Case cases[] = {
        {"design order", {make("g", K::group_box, ""), make("r", K::radio_button, "g"), make("b", K::button, "")},
         {"g", "r", "b"}},
        {"group box named later", {make("r", K::radio_button, "g"), make("b", K::button, ""), make("g", K::group_box, "")},
         {"b", "g", "r"}},
        {"chain of group boxes in reverse", {make("x", K::label, "g2"), make("g2", K::group_box, "g1"),
                                             make("g1", K::group_box, "")},
         {"g1", "g2", "x"}},
        {"group boxes holding each other", {make("g1", K::group_box, "g2"), make("g2", K::group_box, "g1"),
                                            make("x", K::label, "g1"), make("b", K::button, "")},
         {"b"}},
        {"first of a name wins", {make("a", K::label, ""), make("a", K::button, "")}, {"a"}},
        {"no name", {make("", K::label, ""), make("a", K::label, "")}, {"a"}},
        {"a container that is no group box is the window", {make("l", K::label, ""), make("x", K::label, "l")},
         {"l", "x"}},
    };
    for (const Case& c : cases) {
        const WindowModel model(design_of(c.controls), 96);
        EXPECT_EQ(model.creation_order(), c.want_order) << c.name;
    }
    // When two controls share a name, only the first design is kept; control() on an unknown name
    // gives nullptr.
    const WindowModel first_wins(design_of({make("a", K::label, ""), make("a", K::button, "")}), 96);
    EXPECT_EQ(first_wins.control("a")->kind, K::label);
    EXPECT_EQ(first_wins.control("missing"), nullptr);
}

TEST(WindowModel, RadioButtonsExcludeOnlyThoseOfTheirOwnHolder) {
    using K = ControlKind;
    // w1 and w2 share the window as holder, because a container that is no group box counts as the
    // window. h1 is alone in h.
    const WindowModel model(design_of({make("g", K::group_box, ""), make("g1", K::radio_button, "g"),
                                       make("g2", K::radio_button, "g"), make("label", K::label, "g"),
                                       make("w1", K::radio_button, ""), make("w2", K::radio_button, "not a group"),
                                       make("h", K::group_box, ""), make("h1", K::radio_button, "h")}),
                            96);
    struct Case {
        const char* checked;
        Names want_cleared;
    };
    // A radio clears only the other radios with the same holder. A label, a lone radio or an
    // unknown name clears nothing.
    const Case cases[] = {
        {"g1", {"g2"}}, {"g2", {"g1"}}, {"w1", {"w2"}}, {"w2", {"w1"}}, {"h1", {}}, {"label", {}}, {"missing", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(model.radios_cleared_by(c.checked), c.want_cleared) << c.checked;
    EXPECT_EQ(model.holder("g1"), "g");
    EXPECT_EQ(model.holder("w2"), "");
}

TEST(WindowModel, TabGoesToTheNextUsableFieldOrButtonRoundTheEnd) {
    using K = ControlKind;
    const WindowModel model(design_of({make("f1", K::text_field, "g"), make("g", K::group_box, ""),
                                       make("label", K::label, ""), make("f2", K::text_field, ""),
                                       make("ok", K::button, ""), make("cancel", K::button, "")}),
                            96);
    // Labels and group boxes are no tab stops. f1 stays first although its group box is named
    // after it.
    EXPECT_EQ(model.tab_order(), (Names{"f1", "f2", "ok", "cancel"}));
    struct Case {
        const char* from;
        bool backwards;
        Names unusable;
        std::string want;
    };
    // Stepping wraps round in either direction and skips unusable controls. When no other stop is
    // usable, or the start is no stop, the result is empty.
    const Case cases[] = {
        {"f1", false, {}, "f2"},
        {"cancel", false, {}, "f1"},
        {"f1", true, {}, "cancel"},
        {"f1", false, {"f2", "ok"}, "cancel"},
        {"ok", true, {"f2", "f1"}, "cancel"},
        {"f1", false, {"f2", "ok", "cancel"}, ""},
        {"label", false, {}, ""},
        {"missing", false, {}, ""},
    };
    for (const Case& c : cases) {
        // A name counts as usable unless the case lists it.
        const auto usable = [&](const std::string& name) {
            return std::find(c.unusable.begin(), c.unusable.end(), name) == c.unusable.end();
        };
        EXPECT_EQ(model.next_tab_stop(c.from, c.backwards, usable), c.want)
            << c.from << (c.backwards ? " backwards" : "");
    }
}

TEST(WindowModel, GeometryIsKeptInDesignPixelsAndScaledToTheDevice) {
    using K = ControlKind;
    // At 144 DPI the scale is 1.5, so 10, 20, 100, 30 becomes 15, 30, 150, 45.
    WindowModel bordered(design_of({make("b", K::button, "", 10, 20, 100, 30)}), 144);
    EXPECT_EQ(bordered.device_rect("b"), (ScreenRect{15, 30, 150, 45}));
    bordered.remember("b", GeometryField::left, 40);
    bordered.remember("b", GeometryField::width, 61);
    // remember ignores a name that has no control.
    bordered.remember("missing", GeometryField::width, 5);
    EXPECT_EQ(bordered.control("b")->left, 40);
    EXPECT_EQ(bordered.device_rect("b"), (ScreenRect{60, 30, 92, 45}));  // 91.5 rounds up
    // A change of DPI lays out from the design again, never from the last
    // device size, so moving back and forth loses nothing.
    bordered.set_dpi(120);
    bordered.set_dpi(96);
    EXPECT_EQ(bordered.device_rect("b"), (ScreenRect{40, 20, 61, 30}));
    // At 96 DPI, converting to device pixels and back returns the same value.
    EXPECT_EQ(bordered.from_device(bordered.to_device(61)), 61);
    // A DPI of zero falls back to 96.
    bordered.set_dpi(0);
    EXPECT_EQ(bordered.dpi(), 96);

    // A borderless window reports itself as physical and keeps design_dpi whatever DPI it is
    // given. Its canvas therefore stays 1920 by 1080 at 192 DPI.
    WindowModel borderless(design_of({make("c", K::canvas, "", 0, 0, 1920, 1080)}, false), 192);
    EXPECT_TRUE(borderless.physical());
    EXPECT_EQ(borderless.dpi(), design_dpi);
    borderless.set_dpi(192);
    EXPECT_EQ(borderless.device_rect("c"), (ScreenRect{0, 0, 1920, 1080}));
    EXPECT_EQ(borderless.from_device(1080), 1080);
}

TEST(WindowModel, ADroppedControlLeavesEveryList) {
    using K = ControlKind;
    // Dropping f empties the tab order. Dropping r2 leaves r1 with no radio to clear.
    WindowModel model(design_of({make("f", K::text_field, ""), make("r1", K::radio_button, ""),
                                 make("r2", K::radio_button, "")}),
                      96);
    model.drop("f");
    model.drop("r2");
    EXPECT_EQ(model.creation_order(), Names{"r1"});
    EXPECT_TRUE(model.tab_order().empty());
    EXPECT_TRUE(model.radios_cleared_by("r1").empty());
    EXPECT_EQ(model.control("f"), nullptr);
}

TEST(ModalWindows, EachModalWindowGivesBackWhatItDisabled) {
    ModalWindows modals;
    EXPECT_FALSE(modals.any_open());
    // main (1) and a capture window (2) enabled; about (3) opens modally.
    EXPECT_EQ(modals.open(3, {1, 2, 3}), (std::vector<WindowId>{1, 2}));
    EXPECT_TRUE(modals.any_open());
    // A modal window opened from it disables it as well.
    EXPECT_EQ(modals.open(4, {3}), std::vector<WindowId>{3});
    // Closing a nested modal window enables only what it disabled, so window 3 stays open and
    // modal.
    EXPECT_EQ(modals.close(4), std::vector<WindowId>{3});
    EXPECT_TRUE(modals.any_open());
    EXPECT_TRUE(modals.is_open(3));
    EXPECT_TRUE(modals.close(1).empty());  // not modal
    EXPECT_EQ(modals.close(3), (std::vector<WindowId>{1, 2}));
    EXPECT_FALSE(modals.any_open());
    EXPECT_TRUE(modals.close(3).empty());  // closed once only
}

}  // namespace
}  // namespace vorbel
