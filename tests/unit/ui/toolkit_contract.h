// What every Toolkit promises, as one typed suite run over each
// implementation: the fake the window tests use and the platform's own.
// A backend takes part with a traits type:
//
//   struct Traits {
//       using Toolkit = ...;                              // default-constructible
//       static void run_posted(Toolkit&);                 // lets posted tasks run
//       static void press_hotkey(Toolkit&, WindowId, int id);  // the system's report of a press
//   };
//
// and INSTANTIATE_TYPED_TEST_SUITE_P(Name, ToolkitContract, Traits).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/toolkit.h"

namespace vorbel::test {

// Names of the controls in contract_design, shared so the tests can address them.
inline const std::string contract_group = "group";
inline const std::string contract_radio1 = "radio1";
inline const std::string contract_radio2 = "radio2";
inline const std::string contract_loose_radio = "loose";
inline const std::string contract_label = "label";
inline const std::string contract_edit = "edit";
inline const std::string contract_button = "button";

// A bordered window: a group box holding two radio buttons, and a radio
// button, a label, an edit box and a button on the window itself.
inline WindowDesign contract_design() {
    WindowDesign design = window_design("contract_window", "Contract", 40, 40, 320, 240);
    // The third argument names the containing control, and an empty one places the control on the
    // window itself. Only the first two radio buttons sit in contract_group.
    design.controls = {
        control_design(contract_group, ControlKind::group_box, "", 8, 8, 200, 90),
        control_design(contract_radio1, ControlKind::radio_button, contract_group, 10, 20, 90, 24),
        control_design(contract_radio2, ControlKind::radio_button, contract_group, 10, 50, 90, 24),
        control_design(contract_loose_radio, ControlKind::radio_button, "", 220, 20, 90, 24),
        control_design(contract_label, ControlKind::label, "", 8, 110, 200, 20),
        control_design(contract_edit, ControlKind::edit_box, "", 8, 140, 200, 60),
        control_design(contract_button, ControlKind::button, "", 220, 140, 80, 30),
    };
    return design;
}

// Writes down what it hears, and what the toolkit says at each event.
class ContractHandler : public WindowHandler {
public:
    explicit ContractHandler(Toolkit& toolkit) : toolkit_(toolkit) {}

    // Runs inside load_window, before it returns. It records visibility and modal state at that
    // moment, and calls on_created before logging its own event.
    void created(WindowId self) override {
        this->self = self;
        // An empty control name stands for the window itself.
        visible_when_created = toolkit_.visible(self, "");
        modal_open_when_created = toolkit_.modal_open();
        // A hook lets a test act from within the created event, as the modal test does.
        if (on_created) on_created();
        events.push_back("created");
    }
    void will_be_destroyed() override {
        // Read during the event, so the contract can require that the window still exists then.
        existed_when_destroyed = toolkit_.window_exists(self);
        modal_open_when_destroyed = toolkit_.modal_open();
        events.push_back("will be destroyed");
    }
    void hotkey_pressed(int id) override { events.push_back("hotkey " + std::to_string(id)); }

    WindowId self = no_window;
    std::function<void()> on_created;
    std::vector<std::string> events;
    // Starts true, the opposite of what the contract expects, so a backend that never calls
    // created fails.
    bool visible_when_created = true;
    bool modal_open_when_created = false;
    bool existed_when_destroyed = false;
    bool modal_open_when_destroyed = false;

private:
    // Held by reference, so the toolkit must outlive the handler; each test builds its handlers
    // from the fixture's toolkit.
    Toolkit& toolkit_;
};

template <typename Traits>
class ToolkitContract : public ::testing::Test {
protected:
    using Backend = typename Traits::Toolkit;

    // Loads the shared contract window into the fixture's toolkit, passing the modal flag through.
    WindowId load(ContractHandler& handler, bool modal = false) {
        return toolkit.load_window(contract_design(), handler, modal);
    }

    // Default-constructed anew for each test, so no windows, hotkeys or posted tasks carry over
    // between tests.
    Backend toolkit;
};

TYPED_TEST_SUITE_P(ToolkitContract);

// created runs while the window is not yet visible, yet the window is visible once load returns.
// Destroying sends exactly one will-be-destroyed event, a second destroy of the same identifier
// does nothing, and the next window gets a different identifier.
TYPED_TEST_P(ToolkitContract, CreatedRunsBeforeTheWindowShowsAndDestroyRunsItsEventFirst) {
    ContractHandler handler(this->toolkit);
    const WindowId first = this->load(handler);
    ASSERT_NE(first, no_window);
    EXPECT_EQ(handler.self, first);
    EXPECT_FALSE(handler.visible_when_created);
    EXPECT_TRUE(this->toolkit.visible(first, ""));
    EXPECT_TRUE(this->toolkit.window_exists(first));

    this->toolkit.destroy_window(first);
    EXPECT_EQ(handler.events, (std::vector<std::string>{"created", "will be destroyed"}));
    EXPECT_TRUE(handler.existed_when_destroyed);
    EXPECT_FALSE(this->toolkit.window_exists(first));
    this->toolkit.destroy_window(first);  // a stale identifier is no window
    EXPECT_EQ(handler.events.size(), 2u);

    ContractHandler again(this->toolkit);
    const WindowId second = this->load(again);
    EXPECT_NE(second, first);
    this->toolkit.destroy_window(second);
}

// A modal window counts as open from before its created event until its
// will-be-destroyed event has run, and disables the program's other windows
// until then.
TYPED_TEST_P(ToolkitContract, AModalWindowIsOpenUntilItsOwnDestroyEventHasRun) {
    ContractHandler main_handler(this->toolkit);
    const WindowId main = this->load(main_handler);
    ContractHandler modal_handler(this->toolkit);
    bool main_enabled_while_open = true;
    // The destroy is posted from inside created instead of done there, so it runs only after the
    // created event has finished.
    modal_handler.on_created = [&] {
        main_enabled_while_open = this->toolkit.enabled(main, "");
        // The posted task captures the toolkit and the local handler by reference; both outlive
        // the running of posted tasks below.
        Toolkit& toolkit = this->toolkit;
        toolkit.post([&toolkit, &modal_handler] { toolkit.destroy_window(modal_handler.self); });
    };
    const WindowId modal = this->load(modal_handler, true);
    TypeParam::run_posted(this->toolkit);

    EXPECT_TRUE(modal_handler.modal_open_when_created);
    EXPECT_FALSE(main_enabled_while_open);
    EXPECT_TRUE(modal_handler.modal_open_when_destroyed);
    EXPECT_FALSE(this->toolkit.window_exists(modal));
    EXPECT_FALSE(this->toolkit.modal_open());
    EXPECT_TRUE(this->toolkit.enabled(main, ""));
    this->toolkit.destroy_window(main);
}

// The marks read radio1, radio2 and the loose radio, in that order. Checking radio1 leaves the
// loose radio checked, since it belongs to the window rather than the group. Checking radio2
// clears radio1, and unchecking radio2 leaves no group member checked.
TYPED_TEST_P(ToolkitContract, RadioButtonsExcludeOnlyThoseOfTheirContainer) {
    ContractHandler handler(this->toolkit);
    const WindowId w = this->load(handler);
    auto checks = [&] {
        std::string marks;
        for (const std::string& name : {contract_radio1, contract_radio2, contract_loose_radio}) {
            marks += this->toolkit.checked(w, name) ? '1' : '0';
        }
        return marks;
    };
    EXPECT_EQ(checks(), "000");
    this->toolkit.set_checked(w, contract_loose_radio, true);
    this->toolkit.set_checked(w, contract_radio1, true);
    EXPECT_EQ(checks(), "101");
    this->toolkit.set_checked(w, contract_radio2, true);
    EXPECT_EQ(checks(), "011");
    this->toolkit.set_checked(w, contract_radio2, false);
    EXPECT_EQ(checks(), "001");
    // Only radio buttons hold a check.
    this->toolkit.set_checked(w, contract_label, true);
    EXPECT_FALSE(this->toolkit.checked(w, contract_label));
    this->toolkit.destroy_window(w);
}

TYPED_TEST_P(ToolkitContract, StateAndTextsReadBackAsSet) {
    ContractHandler handler(this->toolkit);
    const WindowId w = this->load(handler);
    const std::string chinese = "\xC6\xD5\xCD\xA8\xCA\xB6\xB1\xF0";  // 普通识别
    // Multi-byte text must read back byte for byte.
    this->toolkit.set_text(w, contract_label, chinese);
    EXPECT_EQ(this->toolkit.text(w, contract_label), chinese);
    this->toolkit.set_text(w, contract_edit, "one\r\n");
    // append_text adds after the existing text, CRLF included.
    this->toolkit.append_text(w, contract_edit, chinese);
    EXPECT_EQ(this->toolkit.text(w, contract_edit), "one\r\n" + chinese);

    this->toolkit.set_enabled(w, contract_button, false);
    EXPECT_FALSE(this->toolkit.enabled(w, contract_button));
    this->toolkit.set_visible(w, contract_label, false);
    EXPECT_FALSE(this->toolkit.visible(w, contract_label));
    // Hiding one control leaves the others as they were.
    EXPECT_TRUE(this->toolkit.visible(w, contract_button));

    this->toolkit.set_width(w, contract_button, 90);
    this->toolkit.set_height(w, contract_button, 33);
    EXPECT_EQ(this->toolkit.width(w, contract_button), 90);
    EXPECT_EQ(this->toolkit.height(w, contract_button), 33);
    this->toolkit.destroy_window(w);
}

TYPED_TEST_P(ToolkitContract, MissingWindowsAndControlsReadAsEmpty) {
    ContractHandler handler(this->toolkit);
    const WindowId w = this->load(handler);
    // The first pass asks for a missing control on a live window, the second for a real control
    // name on an identifier no window has. In both, setters are ignored and getters give empty
    // text, zero sizes and false.
    for (const WindowId window : {w, w + 1000}) {
        const std::string control = window == w ? "missing" : contract_label;
        this->toolkit.set_text(window, control, "x");
        this->toolkit.set_checked(window, control, true);
        EXPECT_EQ(this->toolkit.text(window, control), "") << control;
        EXPECT_EQ(this->toolkit.width(window, control), 0) << control;
        EXPECT_EQ(this->toolkit.height(window, control), 0) << control;
        EXPECT_FALSE(this->toolkit.visible(window, control)) << control;
        EXPECT_FALSE(this->toolkit.enabled(window, control)) << control;
        EXPECT_FALSE(this->toolkit.checked(window, control)) << control;
    }
    // Registering on a window that does not exist gives 0, the value that means no hotkey.
    EXPECT_EQ(this->toolkit.register_hotkey(w + 1000, 0x7A, 0), 0);
    this->toolkit.destroy_window(w);
}

// A hotkey's presses arrive as its window's own event with the identifier
// it was registered under; a combination is held once.
TYPED_TEST_P(ToolkitContract, HotkeysArriveAsTheirWindowsEventAndAreHeldOnce) {
    ContractHandler handler(this->toolkit);
    const WindowId w = this->load(handler);
    const int f11 = 0x7A;
    // The toolkit chooses the identifier, which must be non-zero. Registering the same key and
    // modifiers a second time gives 0.
    const int id = this->toolkit.register_hotkey(w, f11, modifier_ctrl | modifier_alt);
    ASSERT_NE(id, 0);
    EXPECT_EQ(this->toolkit.register_hotkey(w, f11, modifier_ctrl | modifier_alt), 0);

    // Clearing drops the created event, so only the press is compared.
    handler.events.clear();
    TypeParam::press_hotkey(this->toolkit, w, id);
    EXPECT_EQ(handler.events, std::vector<std::string>{"hotkey " + std::to_string(id)});

    // After unregistering, a press reaches nothing, and the same combination can be registered
    // again.
    this->toolkit.unregister_hotkey(w, id);
    handler.events.clear();
    TypeParam::press_hotkey(this->toolkit, w, id);
    EXPECT_TRUE(handler.events.empty());
    const int again = this->toolkit.register_hotkey(w, f11, modifier_ctrl | modifier_alt);
    EXPECT_NE(again, 0);
    this->toolkit.unregister_hotkey(w, again);
    this->toolkit.destroy_window(w);
}

// A task posted while another runs goes behind those already waiting, so b runs before c.
// run_posted keeps going until the tasks posted meanwhile have run too.
TYPED_TEST_P(ToolkitContract, PostedTasksRunInPostingOrder) {
    std::string order;
    this->toolkit.post([&] {
        order += "a";
        this->toolkit.post([&] { order += "c"; });
    });
    this->toolkit.post([&] { order += "b"; });
    TypeParam::run_posted(this->toolkit);
    EXPECT_EQ(order, "abc");
}

// Every TYPED_TEST_P above must be listed here, or the suite cannot be instantiated.
REGISTER_TYPED_TEST_SUITE_P(ToolkitContract, CreatedRunsBeforeTheWindowShowsAndDestroyRunsItsEventFirst,
                            AModalWindowIsOpenUntilItsOwnDestroyEventHasRun,
                            RadioButtonsExcludeOnlyThoseOfTheirContainer, StateAndTextsReadBackAsSet,
                            MissingWindowsAndControlsReadAsEmpty, HotkeysArriveAsTheirWindowsEventAndAreHeldOnce,
                            PostedTasksRunInPostingOrder);

}  // namespace vorbel::test
