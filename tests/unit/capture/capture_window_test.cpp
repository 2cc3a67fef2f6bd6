/*
 * Tests the capture window: opening it over every monitor with a screenshot, drawing the selection
 * band during a drag, placing the toolbar and the result panel on the release corner's monitor at
 * that monitor's scale, and starting recognitions. The fixture drives the handler with presses,
 * moves, releases, clicks and keys. It records canvas drawing, token requests, jobs, charges and
 * message boxes. A recognition starts only with a mode chosen, a non-empty crop, a count left
 * (offline mode and an unlimited account skip the count) and a worker thread that can start.
 * Selection values, the last crop and the drag flag live in the fixture's state and carry over
 * from one opening to the next.
 */
#include "capture/capture_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "capture/crop_bitmap.h"
#include "capture/capture_geometry.h"
#include "tests/support/mode_names.h"
#include "tests/unit/capture/capture_fixture.h"

namespace vorbel {
namespace {

using namespace capture_names;
using test::CaptureFixture;
using test::pixel_at;
using test::pixel_code;

using Log = std::vector<std::string>;

// Returns four canvas line commands, one per side of the rectangle between the two corners: both
// verticals first, then both horizontals.
Log band(int x1, int y1, int x2, int y2) {
    const auto line = [](int a, int b, int c, int d) {
        return "line " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c) + " " +
               std::to_string(d);
    };
    return {line(x1, y1, x1, y2), line(x2, y1, x2, y2), line(x1, y1, x2, y1), line(x1, y2, x2, y2)};
}

// Lets expected logs be written as sums such as pen_and_clear + band(...).
Log operator+(Log a, const Log& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The pen setting and the canvas clear that come before each band redrawn by a move during a drag.
const Log pen_and_clear{"pen 2 0000ffff", "clear"};

TEST(CaptureWindow, OpeningCoversTheScreenWithTheScreenshot) {
    CaptureFixture f(320, 240);
    bool visible_during_token_request = true;
    // Runs during the token request and records whether the capture window is already visible at
    // that moment.
    f.recorded.on_token_request = [&] {
        const WindowId w = f.toolkit.find_window(window);
        visible_during_token_request = f.toolkit.visible(w, "");
    };
    const WindowId id = f.open();
    ASSERT_NE(id, no_window);
    EXPECT_FALSE(visible_during_token_request) << "the token is asked for while the window is created";
    EXPECT_TRUE(f.toolkit.visible(id, ""));
    EXPECT_FALSE(f.toolkit.window(id).design.bordered);
    // The canvas must hold exactly the screenshot the toolkit handed out.
    EXPECT_EQ(f.toolkit.canvas_picture(id, canvas), f.toolkit.next_screenshot);

    const auto& self = f.toolkit.window(id).self;
    EXPECT_EQ((std::vector<int>{self.left, self.top, self.width, self.height}), (std::vector<int>{0, 0, 320, 240}));
    const auto& c = f.toolkit.control(id, canvas);
    EXPECT_EQ((std::vector<int>{c.left, c.top, c.width, c.height}), (std::vector<int>{0, 0, 320, 240}));
    // The toolbar and the panel start hidden, as in the design, and recognize starts enabled.
    EXPECT_FALSE(f.visible(toolbar));
    EXPECT_FALSE(f.visible(result_panel));
    EXPECT_TRUE(f.toolkit.enabled(id, recognize_button));
    EXPECT_EQ(f.recorded.token_requests, 1);
}

// The window covers every monitor, from the virtual screen's corner, which
// lies left of or above the primary monitor's when a monitor lies there; the
// picture is of exactly that area, and the monitors are read afresh at each
// opening.
TEST(CaptureWindow, OpeningCoversEveryMonitor) {
    const Monitor primary{{0, 0, 1920, 1080}, 96, true};
    struct Case {
        const char* name;
        std::vector<Monitor> monitors;
        ScreenRect want;
    };
    // want is the bounding box of all monitors. A monitor at -1280 that spans y 56 to 1080 beside
    // the primary gives x from -1280 to 1920, which is 3200 wide, and y from 0 to 1080. A monitor
    // at y -900 above the primary makes the height 900 + 1080 = 1980.
    const Case cases[] = {
        {"primary alone", {primary}, {0, 0, 1920, 1080}},
        {"side by side, different DPI", {primary, {{1920, 0, 1280, 1024}, 144, false}}, {0, 0, 3200, 1080}},
        {"one left of the primary", {primary, {{-1280, 56, 1280, 1024}, 96, false}}, {-1280, 0, 3200, 1080}},
        {"one above the primary", {primary, {{320, -900, 1600, 900}, 120, false}}, {0, -900, 1920, 1980}},
    };
    for (const Case& c : cases) {
        CaptureFixture f;
        f.toolkit.layout.monitors = c.monitors;
        const WindowId id = f.open();
        // Each opening takes exactly one screenshot, of that bounding box.
        ASSERT_EQ(f.toolkit.screenshot_areas.size(), 1u) << c.name;
        EXPECT_EQ(f.toolkit.screenshot_areas[0], c.want) << c.name;
        const auto& self = f.toolkit.window(id).self;
        EXPECT_EQ((ScreenRect{self.left, self.top, self.width, self.height}), c.want) << c.name;
        const auto& canvas_control = f.toolkit.control(id, canvas);
        // The canvas fills the window from its own corner, so window coordinates start at the
        // virtual screen's corner.
        EXPECT_EQ((ScreenRect{canvas_control.left, canvas_control.top, canvas_control.width, canvas_control.height}),
                  (ScreenRect{0, 0, c.want.width, c.want.height}))
            << c.name;
        // Made there already, canvas and all: showing it stretches nothing.
        const WindowDesign& made = f.toolkit.window(id).design;
        // The design the window was created from already carries the final rectangle, both the
        // window's and the canvas's.
        EXPECT_EQ((ScreenRect{made.left, made.top, made.width, made.height}), c.want) << c.name;
        const auto made_canvas = std::find_if(made.controls.begin(), made.controls.end(),
                                              [](const ControlDesign& d) { return d.name == canvas; });
        ASSERT_NE(made_canvas, made.controls.end()) << c.name;
        EXPECT_EQ((ScreenRect{made_canvas->left, made_canvas->top, made_canvas->width, made_canvas->height}),
                  (ScreenRect{0, 0, c.want.width, c.want.height}))
            << c.name;
    }
}

// The toolbar stays on the monitor of the release corner; window
// coordinates start at the virtual screen's corner.
TEST(CaptureWindow, ToolbarStaysOnTheMonitorOfTheReleaseCorner) {
    const Monitor primary{{0, 0, 1920, 1080}, 96, true};
    struct Case {
        const char* name;
        std::vector<Monitor> monitors;
        int x1, y1, x2, y2;  // window coordinates
        int want_left, want_top;
    };
    // The expected places follow one rule. The left is the release x less 95 and the top is the
    // release y plus 13, both scaled by the release monitor's DPI/96. The toolbar is then kept on
    // that monitor, and it goes above the selection's top when there is no room below. So 1919 -
    // 95 = 1824 would overrun the primary's right edge and becomes 1920 - 100 = 1820. A release at
    // y 1010 on the 1024-high monitor gives 1023 + 40 > 1024, so the toolbar goes to 900 - 13 - 40
    // = 847.
    const Case cases[] = {
        {"right edge of the primary, monitor beyond it", {primary, {{1920, 0, 1280, 1024}, 144, false}},
         1800, 10, 1919, 50, 1820, 63},
        // The toolbar takes the release monitor's scale: at 144 DPI it is
        // 20 below the release point.
        {"selection spanning into the right monitor, at 144 DPI", {primary, {{1920, 0, 1280, 1024}, 144, false}},
         1800, 10, 1950, 50, 1920, 70},
        {"bottom of a shorter right monitor", {primary, {{1920, 0, 1280, 1024}, 96, false}},
         2000, 900, 2100, 1010, 2005, 847},
        {"left monitor, negative screen x", {primary, {{-1280, 0, 1280, 1024}, 96, false}},
         1200, 10, 1279, 50, 1180, 63},
        {"primary right of a left monitor: kept off the left monitor", {primary, {{-1280, 0, 1280, 1024}, 96, false}},
         1250, 10, 1300, 50, 1280, 63},
        // At 120 DPI: 125 x 50, 119 left of the release point, 16 from the selection.
        {"monitor above at 120 DPI: bottom of the upper monitor", {primary, {{0, -900, 1600, 900}, 120, false}},
         100, 800, 200, 890, 81, 734},
        {"primary below an upper monitor: toolbar under the release", {primary, {{0, -900, 1600, 900}, 120, false}},
         100, 800, 200, 950, 105, 963},
    };
    for (const Case& c : cases) {
        CaptureFixture f;
        f.toolkit.layout.monitors = c.monitors;
        f.open();
        f.drag(c.x1, c.y1, c.x2, c.y2);
        EXPECT_TRUE(f.visible(toolbar)) << c.name;
        EXPECT_EQ(f.toolkit.control(f.window, toolbar).left, c.want_left) << c.name;
        EXPECT_EQ(f.toolkit.control(f.window, toolbar).top, c.want_top) << c.name;
    }
}

TEST(CaptureWindow, DesignPlacesTheToolbarButtonsAndPanel) {
    const WindowDesign design = capture_window_design();
    struct Want {
        const char* name;
        ControlKind kind;
        const char* container;
        int left, top, width, height;
        bool visible;
    };
    // These are design units at 96 DPI. The three 28-square buttons step 31 across the 100-wide
    // toolbar, and the copy button sits on the panel's top edge.
    const Want wants[] = {
        {canvas, ControlKind::canvas, "", 88, 40, 168, 144, true},
        {toolbar, ControlKind::group_box, "", 80, 192, 100, 40, false},
        {cancel_button, ControlKind::picture_button, toolbar, 5, 9, 28, 28, true},
        {recognize_button, ControlKind::picture_button, toolbar, 36, 9, 28, 28, true},
        {close_button, ControlKind::picture_button, toolbar, 67, 9, 28, 28, true},
        {result_panel, ControlKind::group_box, "", 144, 208, 576, 136, false},
        {result_text, ControlKind::edit_box, result_panel, 2, 23, 569, 109, true},
        {copy_button, ControlKind::button, result_panel, 526, 0, 44, 22, true},
    };
    // The check below compares control i with want i, so the design's control order matters too.
    ASSERT_EQ(design.controls.size(), std::size(wants));
    for (std::size_t i = 0; i < std::size(wants); ++i) {
        const ControlDesign& got = design.controls[i];
        const Want& want = wants[i];
        EXPECT_EQ(got.name, want.name) << "control " << i;
        EXPECT_EQ(got.kind, want.kind) << want.name;
        EXPECT_EQ(got.container, want.container) << want.name;
        EXPECT_EQ((std::vector<int>{got.left, got.top, got.width, got.height}),
                  (std::vector<int>{want.left, want.top, want.width, want.height}))
            << want.name;
        EXPECT_EQ(got.visible, want.visible) << want.name;
        // Only picture buttons carry a picture; every other control kind has none.
        EXPECT_EQ(got.picture.empty(), got.kind != ControlKind::picture_button) << want.name;
    }
    EXPECT_EQ(design.name, "capture_window");
    EXPECT_EQ((std::vector<int>{design.left, design.top, design.width, design.height}),
              (std::vector<int>{50, 50, 821, 392}));
}

// The copy button sits on the panel's frame above the edit box, which it
// must not cover (its scroll bar runs down the box's right edge).
TEST(CaptureWindow, CopyButtonCoversNeitherTheEditBoxNorItsScrollBar) {
    const WindowDesign design = capture_window_design();
    const ControlDesign* box = nullptr;
    const ControlDesign* copy = nullptr;
    for (const ControlDesign& c : design.controls) {
        if (c.name == result_text) box = &c;
        if (c.name == copy_button) copy = &c;
    }
    ASSERT_TRUE(box && copy);
    // The copy button ends at 0 + 22 = 22, above the box's top at 23. It also ends at 526 + 44 =
    // 570, within the box's right edge at 2 + 569 = 571.
    EXPECT_LE(copy->top + copy->height, box->top) << "the button ends above the box";
    EXPECT_LE(copy->left + copy->width, box->left + box->width) << "and within its width";
}

struct ScaledControl {
    const char* name;
    // A left of -1 in the tables below means the place depends on the selection, so the check
    // compares only the size.
    int left, top, width, height;  // at the monitor's DPI
};

// The toolbar and the panel, with what they hold, take the scale of the
// monitor they show on, each time anew: after a 192-DPI monitor a selection
// on a 96-DPI one has them at their design sizes again.
TEST(CaptureWindow, ToolbarAndPanelTakeTheScaleOfTheirMonitor) {
    const Monitor primary{{0, 0, 1920, 1080}, 96, true};
    const Monitor sharp{{1920, 0, 1920, 1080}, 192, false};
    // At 192 DPI every design value doubles: the toolbar is 200 x 80, the buttons are 56 wide at
    // 10, 72 and 134, and the panel is 1152 x 272.
    const std::vector<ScaledControl> at_192 = {
        {toolbar, -1, -1, 200, 80},          {cancel_button, 10, 18, 56, 56},
        {recognize_button, 72, 18, 56, 56},  {close_button, 134, 18, 56, 56},
        {result_panel, -1, -1, 1152, 272},   {result_text, 4, 46, 1138, 218},
        {copy_button, 1052, 0, 88, 44},
    };
    const std::vector<ScaledControl> at_96 = {
        {toolbar, -1, -1, 100, 40},         {cancel_button, 5, 9, 28, 28},
        {recognize_button, 36, 9, 28, 28},  {close_button, 67, 9, 28, 28},
        {result_panel, -1, -1, 576, 136},   {result_text, 2, 23, 569, 109},
        {copy_button, 526, 0, 44, 22},
    };
    CaptureFixture f(3840, 1080);
    f.toolkit.layout.monitors = {primary, sharp};
    f.open();
    const auto check = [&f](const std::vector<ScaledControl>& wants, const char* where) {
        for (const ScaledControl& want : wants) {
            const auto& got = f.toolkit.control(f.window, want.name);
            if (want.left >= 0) {
                EXPECT_EQ(got.left, want.left) << where << ": " << want.name;
                EXPECT_EQ(got.top, want.top) << where << ": " << want.name;
            }
            EXPECT_EQ(got.width, want.width) << where << ": " << want.name;
            EXPECT_EQ(got.height, want.height) << where << ": " << want.name;
        }
    };
    // Going back and forth between monitors shows that the scale is worked out again at each show
    // and not kept from the previous one.
    const struct {
        const char* where;
        int x1, y1, x2, y2;
        const std::vector<ScaledControl>& want;
    } selections[] = {
        {"on the 192-DPI monitor", 2000, 100, 2300, 300, at_192},
        {"back on the 96-DPI monitor", 100, 100, 300, 300, at_96},
        {"on the 192-DPI monitor again", 2000, 100, 2300, 300, at_192},
    };
    for (const auto& s : selections) {
        f.drag(s.x1, s.y1, s.x2, s.y2);
        f.click(recognize_button);
        ASSERT_FALSE(f.recorded.jobs.empty()) << s.where;
        f.recorded.jobs.back().panel->show();
        f.toolkit.run_posted();
        EXPECT_TRUE(f.visible(toolbar)) << s.where;
        EXPECT_TRUE(f.visible(result_panel)) << s.where;
        check(s.want, s.where);
    }
}

TEST(CaptureWindow, CopyButtonPutsTheWholeResultOnTheClipboard) {
    CaptureFixture f;
    f.open();
    EXPECT_EQ(f.toolkit.control(f.window, copy_button).design.text, "\xB8\xB4\xD6\xC6");  // 复制
    // The text holds a CR LF pair and bytes above 0x7F. The clipboard must receive it unchanged,
    // as one string.
    f.toolkit.set_text(f.window, result_text, "Hello big world\r\n\xC4\xE3\xBA\xC3");
    f.click(copy_button);
    EXPECT_EQ(f.toolkit.copied, std::vector<std::string>{"Hello big world\r\n\xC4\xE3\xBA\xC3"});
}

TEST(CaptureWindow, DragRedrawsTheBandAndReleaseDrawsToTheLastMove) {
    CaptureFixture f;
    f.open();
    f.move(5, 5);  // not dragging: nothing drawn
    f.press(10, 20);
    f.move(30, 40);
    f.move(50, 60);
    f.release(55, 65);
    // Each of the two moves logs a pen, a clear and a band to the moved point. The release adds
    // only one more band, to the last move's point (50, 60) rather than the release point, and no
    // pen or clear.
    const Log want = pen_and_clear + band(10, 20, 30, 40) + pen_and_clear + band(10, 20, 50, 60) + band(10, 20, 50, 60);
    EXPECT_EQ(f.canvas_log(), want);
    EXPECT_EQ(f.state.drag_active, 0);
    // The stored selection still ends at the release point (55, 65), and the crop is taken from
    // these coordinates.
    EXPECT_EQ((std::vector<int>{f.state.select_x1, f.state.select_y1, f.state.select_x2, f.state.select_y2}),
              (std::vector<int>{10, 20, 55, 65}));

    f.canvas_log().clear();
    // drag_active is 0 after the release, so a move only updates the cursor.
    f.move(70, 80);  // after the release: the cursor follows, nothing is drawn
    EXPECT_TRUE(f.canvas_log().empty());
    EXPECT_EQ(f.state.cursor_x, 70);
    EXPECT_EQ(f.state.cursor_y, 80);
}

TEST(CaptureWindow, ReleaseWithoutMoveDrawsToTheEarlierCursorWithThePenAsItIs) {
    CaptureFixture f;
    f.open();
    f.move(3, 4);
    f.press(100, 90);
    f.release(100, 90);
    // With no move during the drag, the band ends at the cursor left by the earlier move (3, 4).
    EXPECT_EQ(f.canvas_log(), band(100, 90, 3, 4)) << "no pen set and no clear before the band";
}

TEST(CaptureWindow, ToolbarSitsBelowTheReleasePoint) {
    CaptureFixture f(1920, 1080);
    f.open();
    f.drag(100, 100, 300, 250);
    EXPECT_TRUE(f.visible(toolbar));
    // The left is 300 - 95 = 205 and the top is 250 + 13 = 263 at 96 DPI.
    EXPECT_EQ(f.toolkit.control(f.window, toolbar).left, 205);
    EXPECT_EQ(f.toolkit.control(f.window, toolbar).top, 263);
}

TEST(CaptureWindow, ToolbarStaysOnTheScreen) {
    struct Case {
        const char* name;
        int x1, y1, x2, y2;
        int want_left, want_top;
    };
    // In "bottom edge: above the selection", 1075 + 13 + 40 > 1080, so the top is 1000 - 13 - 40 =
    // 947, and the left 40 - 95 is below 0, so it becomes 0. In "dragged upward", the selection's
    // top is the release y 1040, so the top is 1040 - 53 = 987 and the left is 200 - 95 = 105. In
    // "whole height", neither below nor above fits, so the top is 0.
    const Case cases[] = {
        {"room below", 100, 100, 300, 250, 205, 263},
        {"just fits at the bottom", 100, 100, 300, 1027, 205, 1040},
        {"bottom edge: above the selection", 10, 1000, 40, 1075, 0, 947},
        {"bottom edge, dragged upward: above the release", 500, 1075, 200, 1040, 105, 987},
        {"left edge", 0, 10, 40, 50, 0, 63},
        {"right edge", 1800, 10, 1919, 50, 1820, 63},
        {"whole height selected: at the top edge", 300, 0, 400, 1079, 305, 0},
        {"negative release point", -50, -50, -10, -20, 0, 0},
    };
    for (const Case& c : cases) {
        // toolbar_place takes the release point, the selection's top (the smaller y) and the
        // screen rectangle.
        const WindowPlace got = toolbar_place(c.x2, c.y2, std::min(c.y1, c.y2), ScreenRect{0, 0, 1920, 1080});
        EXPECT_EQ(got.left, c.want_left) << c.name;
        EXPECT_EQ(got.top, c.want_top) << c.name;
    }

    // Running the same bottom-edge case through the window shows that the handler places the
    // toolbar where toolbar_place does.
    CaptureFixture f(1920, 1080);
    f.open();
    f.drag(10, 1000, 40, 1075);
    EXPECT_EQ(f.toolkit.control(f.window, toolbar).left, 0);
    EXPECT_EQ(f.toolkit.control(f.window, toolbar).top, 947);
}

TEST(CaptureWindow, RecognizeSendsTheSelectedRectangle) {
    CaptureFixture f(1920, 1080);
    f.recorded.mode = RecognitionMode::accurate;
    f.open();
    f.drag(100, 100, 300, 250);
    f.click(recognize_button);
    ASSERT_EQ(f.recorded.jobs.size(), 1u);
    const RecognitionJob& job = f.recorded.jobs[0];
    EXPECT_EQ(job.mode, RecognitionMode::accurate);
    ASSERT_TRUE(job.image);
    // A 24-bit 200 x 150 crop takes a 54-byte header plus 200 * 3 * 150 = 90000 pixel bytes. There
    // is no row padding because 600 is a multiple of 4.
    EXPECT_EQ(job.image->size(), 90054u);
    // Crop pixel (0, 0) is screenshot pixel (100, 100), and (199, 149) is (299, 249), the last
    // pixel inside the exclusive right and bottom edges.
    EXPECT_EQ(pixel_at(*job.image, 0, 0), pixel_code(100, 100, 24));
    EXPECT_EQ(pixel_at(*job.image, 199, 149), pixel_code(299, 249, 24));
    // The job's image and the state's crop are the same object.
    EXPECT_EQ(job.image, f.state.cropped_image);
    EXPECT_TRUE(job.panel);
    EXPECT_EQ(f.recorded.charges, std::vector<RecognitionMode>{RecognitionMode::accurate});
    // After a recognition starts, the recognize button is disabled.
    EXPECT_FALSE(f.toolkit.enabled(f.window, recognize_button));
}

// Each crop is made in the memory of the one before when no recognition
// holds that any more, and never in memory a recognition still reads.
TEST(CaptureWindow, CropsReuseTheMemoryOfCropsNoLongerHeld) {
    CaptureFixture f(1920, 1080);
    f.open();
    f.drag(100, 100, 1900, 1000);
    f.click(recognize_button);
    ASSERT_EQ(f.recorded.jobs.size(), 1u);
    const char* first_memory = f.recorded.jobs[0].image->data();
    // The first crop's bytes are copied to show that the second crop leaves them untouched while
    // job 0 still holds them.
    const Bytes first_image = *f.recorded.jobs[0].image;

    // The first recognition still runs: the second crop goes elsewhere.
    f.drag(10, 10, 1000, 900);
    f.click(recognize_button);
    ASSERT_EQ(f.recorded.jobs.size(), 2u);
    // Job 0 still holds the first crop, so the second crop must be made in other memory.
    EXPECT_NE(f.recorded.jobs[1].image->data(), first_memory);
    EXPECT_EQ(*f.recorded.jobs[0].image, first_image);

    // Both recognitions have ended: the third is made in kept memory.
    const char* second_memory = f.recorded.jobs[1].image->data();
    // Clearing the jobs drops their hold on both crops, so either buffer may be reused for the
    // next one.
    f.recorded.jobs.clear();
    f.drag(50, 60, 1500, 1060);
    f.click(recognize_button);
    ASSERT_EQ(f.recorded.jobs.size(), 1u);
    const char* third_memory = f.recorded.jobs[0].image->data();
    EXPECT_TRUE(third_memory == first_memory || third_memory == second_memory);
    // crop_bitmap takes x, y, width and height, so the third crop is 1500 - 50 wide and 1060 - 60
    // high.
    EXPECT_EQ(*f.recorded.jobs[0].image, crop_bitmap(f.toolkit.next_screenshot, 50, 60, 1450, 1000));
}

TEST(CaptureWindow, DragInAnyDirectionSelectsTheSameRectangle) {
    struct Case {
        const char* name;
        int x1, y1, x2, y2;
    };
    const Case cases[] = {
        {"down right", 20, 30, 60, 50},
        {"up left", 60, 50, 20, 30},
        {"down left", 60, 30, 20, 50},
        {"up right", 20, 50, 60, 30},
    };
    // Every direction normalizes to the corner (20, 30) with width 40 and height 20.
    const Bytes want = crop_bitmap(test::build_bmp(320, 240, 24), 20, 30, 40, 20);
    ASSERT_FALSE(want.empty());
    for (const Case& c : cases) {
        CaptureFixture f;
        f.open();
        f.drag(c.x1, c.y1, c.x2, c.y2);
        f.click(recognize_button);
        ASSERT_EQ(f.recorded.jobs.size(), 1u) << c.name;
        EXPECT_EQ(*f.recorded.jobs[0].image, want) << c.name;
    }
}

TEST(CaptureWindow, SelectionWithoutImageChargesNothing) {
    struct Case {
        const char* name;
        int x1, y1, x2, y2;
    };
    // The last case ends at (400, 260), beyond the fixture's 320 x 240 screenshot.
    const Case cases[] = {
        {"click without movement", 40, 40, 40, 40},
        {"no height", 10, 40, 90, 40},
        {"no width", 40, 10, 40, 90},
        {"released outside the picture", 300, 200, 400, 260},
    };
    for (const Case& c : cases) {
        CaptureFixture f;
        f.open();
        f.drag(c.x1, c.y1, c.x2, c.y2);
        f.click(recognize_button);
        EXPECT_TRUE(f.recorded.jobs.empty()) << c.name;
        EXPECT_TRUE(f.recorded.charges.empty()) << c.name;
        // The state still gets a crop, but an empty one, and no job, charge or message follows.
        EXPECT_TRUE(f.state.cropped_image && f.state.cropped_image->empty()) << c.name;
        EXPECT_TRUE(f.toolkit.message_boxes.empty()) << c.name;
    }
}

TEST(CaptureWindow, RecognizeChargesOnlyWhileTheCountLasts) {
    const Text used_up_normal =
        "\xC6\xD5\xCD\xA8\xCA\xB6\xB1\xF0\xB5\xC4\xB4\xCE\xCA\xFD\xD2\xD1\xBE\xAD\xD3\xC3\xCD\xEA\xC1\xCB\xA3\xA1";  // 普通识别的次数已经用完了！
    const Text used_up_accurate =
        "\xBE\xAB\xD7\xBC\xCA\xB6\xB1\xF0\xB5\xC4\xB4\xCE\xCA\xFD\xD2\xD1\xBE\xAD\xD3\xC3\xCD\xEA\xC1\xCB\xA3\xA1";  // 精准识别的次数已经用完了！
    struct Case {
        const char* name;
        RecognitionMode mode;
        int left;
        bool want_job;
        std::vector<std::string> want_messages;
    };
    // A count of 0 or below blocks the job and shows the mode's own message. With no mode chosen
    // nothing starts and nothing is shown, even with 5 left.
    const Case cases[] = {
        {"normal, one left", RecognitionMode::normal, 1, true, {}},
        {"accurate, one left", RecognitionMode::accurate, 1, true, {}},
        {"normal used up", RecognitionMode::normal, 0, false, {used_up_normal}},
        {"accurate used up", RecognitionMode::accurate, 0, false, {used_up_accurate}},
        {"normal below zero", RecognitionMode::normal, -1, false, {used_up_normal}},
        {"no mode chosen", RecognitionMode::none, 5, false, {}},
    };
    for (const Case& c : cases) {
        CaptureFixture f;
        f.recorded.mode = c.mode;
        f.recorded.quota = {{c.mode, c.left}};
        f.open();
        f.drag(10, 10, 50, 50);
        f.click(recognize_button);
        EXPECT_EQ(f.recorded.jobs.size(), c.want_job ? 1u : 0u) << c.name;
        EXPECT_EQ(f.recorded.charges, c.want_job ? std::vector<RecognitionMode>{c.mode} : std::vector<RecognitionMode>{}) << c.name;
        EXPECT_EQ(f.toolkit.message_boxes, c.want_messages) << c.name;
    }
}

TEST(CaptureWindow, TheOfflineModeNeitherFetchesATokenNorReadsOrChargesACount) {
    CaptureFixture f;
    f.recorded.mode = RecognitionMode::offline;
    // These counts would block a cloud mode; offline mode must ignore them and leave them
    // unchanged.
    f.recorded.quota = {{RecognitionMode::normal, 0}, {RecognitionMode::accurate, -4}};
    f.open();
    EXPECT_EQ(f.recorded.token_requests, 0);
    for (int i = 0; i < 2; ++i) {
        f.drag(10, 10, 50 + i, 50);
        f.click(recognize_button);
    }
    ASSERT_EQ(f.recorded.jobs.size(), 2u);
    EXPECT_EQ(f.recorded.jobs[0].mode, RecognitionMode::offline);
    // The second job carries the latest crop held in state.
    EXPECT_EQ(f.recorded.jobs[1].image, f.state.cropped_image);
    EXPECT_TRUE(f.recorded.charges.empty());
    EXPECT_EQ(f.recorded.quota, (std::map<RecognitionMode, int>{{RecognitionMode::normal, 0}, {RecognitionMode::accurate, -4}}));
    EXPECT_TRUE(f.toolkit.message_boxes.empty());
}

// With the user's own recognition account the cloud modes are not limited:
// a used-up count neither stops a recognition nor is charged.
TEST(CaptureWindow, WithTheUsersOwnAccountNothingIsCheckedOrCharged) {
    for (const RecognitionMode mode : {RecognitionMode::normal, RecognitionMode::accurate}) {
        CaptureFixture f;
        f.recorded.mode = mode;
        f.recorded.unlimited = true;
        // These counts are used up, yet the unlimited flag lets both recognitions start and leaves
        // the counts as they were.
        f.recorded.quota = {{RecognitionMode::normal, 0}, {RecognitionMode::accurate, -2}};
        f.open();
        for (int i = 0; i < 2; ++i) {
            f.drag(10, 10, 50 + i, 50);
            f.click(recognize_button);
        }
        EXPECT_EQ(f.recorded.jobs.size(), 2u) << mode;
        EXPECT_TRUE(f.recorded.charges.empty()) << mode;
        EXPECT_EQ(f.recorded.quota, (std::map<RecognitionMode, int>{{RecognitionMode::normal, 0}, {RecognitionMode::accurate, -2}})) << mode;
        EXPECT_TRUE(f.toolkit.message_boxes.empty()) << mode;
    }
}

// A recognition whose worker thread cannot be started never runs, so the
// user is not charged for it.
TEST(CaptureWindow, WorkerThatCannotStartChargesNothing) {
    for (const RecognitionMode mode : {RecognitionMode::normal, RecognitionMode::accurate}) {
        CaptureFixture f;
        f.recorded.mode = mode;
        // With no thread available, the job is never recorded, and the count is not charged
        // either.
        f.recorded.thread_available = false;
        f.open();
        f.drag(10, 10, 50, 50);
        f.click(recognize_button);
        EXPECT_TRUE(f.recorded.jobs.empty()) << mode;
        EXPECT_TRUE(f.recorded.charges.empty()) << mode;
    }
}

TEST(CaptureWindow, LastRecognitionOfTheDayUsesTheCountUp) {
    CaptureFixture f;
    f.recorded.quota[RecognitionMode::normal] = 1;
    f.open();
    // The first recognition uses the count of 1 and brings it to 0; the second is refused with a
    // single message.
    for (int i = 0; i < 2; ++i) {
        f.drag(10, 10, 50 + i, 50);
        f.click(recognize_button);
    }
    EXPECT_EQ(f.recorded.jobs.size(), 1u);
    EXPECT_EQ(f.recorded.quota[RecognitionMode::normal], 0);
    EXPECT_EQ(f.toolkit.message_boxes.size(), 1u);
}

TEST(CaptureWindow, RecognizeStaysDisabledUntilTheNextPress) {
    CaptureFixture f;
    f.open();
    f.drag(10, 10, 50, 50);
    f.click(recognize_button);
    EXPECT_FALSE(f.toolkit.enabled(f.window, recognize_button));
    // Neither a move nor cancel re-enables recognize; only a new press does.
    f.move(60, 60);
    f.click(cancel_button);
    EXPECT_FALSE(f.toolkit.enabled(f.window, recognize_button)) << "moves and cancel leave it disabled";
    f.press(20, 20);
    EXPECT_TRUE(f.toolkit.enabled(f.window, recognize_button));
}

TEST(CaptureWindow, PressHidesToolbarAndEmptiesThePanel) {
    CaptureFixture f;
    f.open();
    f.drag(10, 10, 50, 50);
    f.toolkit.set_visible(f.window, result_panel, true);
    f.toolkit.set_text(f.window, result_text, "old lines");
    f.canvas_log().clear();
    // The press hides the toolbar, hides and empties the panel and starts a drag. It draws
    // nothing, so the old band stays until the first move clears it.
    f.press(70, 80);
    EXPECT_FALSE(f.visible(toolbar));
    EXPECT_FALSE(f.visible(result_panel));
    EXPECT_EQ(f.toolkit.text(f.window, result_text), "");
    EXPECT_EQ(f.state.drag_active, 1);
    EXPECT_TRUE(f.canvas_log().empty()) << "the press leaves the old band";
}

TEST(CaptureWindow, CancelErasesTheBandButKeepsTheSelection) {
    CaptureFixture f;
    f.open();
    f.drag(10, 20, 50, 60);
    f.toolkit.set_visible(f.window, result_panel, true);
    f.toolkit.set_text(f.window, result_text, "lines");
    f.canvas_log().clear();
    // Cancel logs only a clear and hides and empties everything, but the selection coordinates
    // stay as they were.
    f.click(cancel_button);
    EXPECT_EQ(f.canvas_log(), Log{"clear"});
    EXPECT_FALSE(f.visible(toolbar));
    EXPECT_FALSE(f.visible(result_panel));
    EXPECT_EQ(f.toolkit.text(f.window, result_text), "");
    EXPECT_EQ((std::vector<int>{f.state.select_x1, f.state.select_y1, f.state.select_x2, f.state.select_y2}),
              (std::vector<int>{10, 20, 50, 60}));
}

TEST(CaptureWindow, CloseButtonAndEscapeCloseAndBringMainWindowBack) {
    struct Case {
        const char* name;
        std::function<void(CaptureFixture&)> act;
        bool want_closed;
    };
    const Case cases[] = {
        {"close button", [](CaptureFixture& f) { f.click(close_button); }, true},
        {"escape", [](CaptureFixture& f) { f.handler().key_pressed(key_escape); }, true},
        {"another key", [](CaptureFixture& f) { f.handler().key_pressed(key_f); }, false},
    };
    // Escape acts like the close button; any other key, such as key_f, leaves the window open.
    for (const Case& c : cases) {
        CaptureFixture f;
        f.open();
        f.drag(10, 10, 50, 50);
        c.act(f);
        // Closing destroys the window and brings the main window back once.
        EXPECT_EQ(!f.toolkit.window_exists(f.window), c.want_closed) << c.name;
        EXPECT_EQ(f.recorded.main_window_shown, c.want_closed ? 1 : 0) << c.name;
    }
}

TEST(CaptureWindow, SelectionValuesOutliveTheWindow) {
    CaptureFixture f;
    const WindowId first = f.open();
    f.press(10, 20);
    f.move(40, 50);
    f.release(45, 55);
    f.click(recognize_button);
    ASSERT_EQ(f.recorded.jobs.size(), 1u);
    const auto first_image = f.state.cropped_image;
    f.click(close_button);

    const WindowId second = f.open();
    ASSERT_NE(second, first);
    // State survives the close: the selection from the press and the release, and the cursor from
    // the last move (40, 50).
    EXPECT_EQ((std::vector<int>{f.state.select_x1, f.state.select_y1, f.state.select_x2, f.state.select_y2,
                                f.state.cursor_x, f.state.cursor_y}),
              (std::vector<int>{10, 20, 45, 55, 40, 50}));
    EXPECT_EQ(f.state.cropped_image, first_image);
    EXPECT_EQ(f.recorded.token_requests, 2) << "each opening asks for the token";
    // Each window is created from the design, so the toolbar is hidden again after the reopening.
    EXPECT_FALSE(f.visible(toolbar)) << "each opening starts from the design";

    // The cursor of the earlier opening is where the band of a release
    // without moves ends.
    f.press(100, 100);
    f.release(100, 100);
    // The band runs from the new press to the cursor left by the first opening.
    EXPECT_EQ(f.canvas_log(), band(100, 100, 40, 50));
}

TEST(CaptureWindow, OpeningWhileOpenReturnsTheSameWindow) {
    CaptureFixture f;
    const WindowId first = f.open();
    // A second open returns the existing window and asks for no new token.
    EXPECT_EQ(f.open(), first);
    EXPECT_EQ(f.recorded.token_requests, 1);
}

TEST(CaptureWindow, DragActiveCarriesOverIntoTheNextOpening) {
    CaptureFixture f;
    f.open();
    f.press(10, 10);
    f.click(close_button);  // closed mid-drag
    f.open();
    // drag_active stays 1 after a close mid-drag, so the first move in the new window draws a band
    // from the old press point (10, 10).
    EXPECT_EQ(f.state.drag_active, 1);
    f.move(30, 30);
    EXPECT_EQ(f.canvas_log(), pen_and_clear + band(10, 10, 30, 30));
}

}  // namespace
}  // namespace vorbel
