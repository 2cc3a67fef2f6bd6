/*
 * Tests the about window through FakeToolkit and about_window_design. They check that it opens
 * modally with the feedback address in a hyperlink, that the notices button calls its callback on
 * every press, that the text is a single versioned paragraph, and that the controls fit the window
 * without overlapping. Controls are found by name, and the names are byte strings in the program's
 * text encoding.
 */
#include "app/about_window.h"

#include <gtest/gtest.h>

#include "text/program_version.h"
#include "ui/fake/fake_toolkit.h"

namespace vorbel {
namespace {

// Used to find the same hyperlink both in the shown window and in the design.
const char* const feedback_link = "\xB3\xAC\xBC\xB6\xC1\xB4\xBD\xD3\xBF\xF2" "1";  // 超级链接框1

TEST(AboutWindow, OpensModallyWithTheFeedbackAddress) {
    FakeToolkit toolkit;
    // The last argument is what the notices button calls; here it does nothing.
    show_about_window(toolkit, "http://example.test/feedback", [] {});
    const WindowId id = toolkit.find_window("about_window");
    ASSERT_NE(id, no_window);
    EXPECT_TRUE(toolkit.window(id).modal);
    EXPECT_EQ(toolkit.text(id, ""), about_window_title);
    EXPECT_EQ(toolkit.control(id, feedback_link).text, "http://example.test/feedback");
    EXPECT_EQ(toolkit.control(id, feedback_link).design.kind, ControlKind::hyperlink);
}

// "反馈留言：" is five full-width characters, each as wide as the default
// font's character height (12 design pixels), and the link starts after it.
TEST(AboutWindow, FeedbackCaptionHasRoomForItsTextBeforeTheLink) {
    // The design needs no toolkit, so the geometry is checked directly on the numbers.
    const WindowDesign design = about_window_design("http://example.test/feedback");
    const ControlDesign* caption = nullptr;
    const ControlDesign* link = nullptr;
    for (const ControlDesign& c : design.controls) {
        if (c.name == "\xB1\xEA\xC7\xA9" "2") caption = &c;  // 标签2
        if (c.name == feedback_link) link = &c;
    }
    // Both controls must be found before they are dereferenced below; ASSERT ends the test
    // otherwise.
    ASSERT_TRUE(caption && link);
    EXPECT_EQ(caption->text, "\xB7\xB4\xC0\xA1\xC1\xF4\xD1\xD4\xA3\xBA");  // 反馈留言：
    // The minimum width is 5 x 12 + 4 = 64 design pixels.
    EXPECT_GE(caption->width, 5 * 12 + 4) << "five characters and a little room";
    EXPECT_LE(caption->left + caption->width, link->left);
    EXPECT_LE(link->left + link->width, design.width - 8) << "the link still ends inside the window";
}

TEST(AboutWindow, TextIsOneParagraphIndentedByFourSpaces) {
    const Text text = about_text();
    // More than four characters guarantees that text[4] exists.
    ASSERT_GT(text.size(), 4u);
    EXPECT_EQ(text.substr(0, 4), "    ");
    EXPECT_NE(text[4], ' ');
    // With no carriage return or line feed, the text stays one paragraph.
    EXPECT_EQ(text.find_first_of("\r\n"), Text::npos);
}

TEST(AboutWindow, TextNamesTheProgramsVersion) {
    const Text text = about_text();
    const Text version_said = Text("\xB5\xB1\xC7\xB0\xCE\xAA") + program_version + "\xB0\xE6";  // 当前为…版
    EXPECT_NE(text.find(version_said), Text::npos) << text;
    // The first and last positions are equal only when the phrase occurs exactly once, given the
    // check above that it was found.
    EXPECT_EQ(text.find(version_said), text.rfind(version_said)) << "said once";
}

TEST(AboutWindow, NoticesButtonOpensTheNoticesEachTimeItIsPressed) {
    FakeToolkit toolkit;
    int opened = 0;
    show_about_window(toolkit, "http://example.test/feedback", [&opened] { ++opened; });
    const WindowId id = toolkit.find_window("about_window");
    ASSERT_NE(id, no_window);
    const char* const button = "\xB0\xB4\xC5\xA5" "1";  // 按钮1
    EXPECT_EQ(toolkit.control(id, button).text, "\xD0\xED\xBF\xC9\xD0\xC5\xCF\xA2");  // 许可信息
    EXPECT_EQ(toolkit.control(id, button).design.kind, ControlKind::button);
    // The callback is counted, not just flagged, so two presses must give 2. This shows every
    // press opens the notices, not only the first.
    EXPECT_EQ(opened, 0) << "nothing opens before the press";
    toolkit.click(id, button);
    toolkit.click(id, button);
    EXPECT_EQ(opened, 2);
    // Other controls open nothing.
    toolkit.click(id, feedback_link);
    EXPECT_EQ(opened, 2);
}

// Each control lies inside the window's client area (the outer size less a
// caption of 23 and edges of 4), and the button overlaps no other control.
TEST(AboutWindow, ControlsFitTheWindowWithoutOverlapping) {
    const WindowDesign design = about_window_design("http://example.test/feedback");
    // For example, a 400 x 300 window leaves a client area of 392 x 273.
    const int client_width = design.width - 8, client_height = design.height - 27;
    for (const ControlDesign& c : design.controls) {
        EXPECT_GE(c.left, 0) << c.name;
        EXPECT_GE(c.top, 0) << c.name;
        EXPECT_LE(c.left + c.width, client_width) << c.name;
        EXPECT_LE(c.top + c.height, client_height) << c.name;
    }
    // Each pair is checked once because j starts after i. Two rectangles are apart when one lies
    // wholly to the left of, to the right of, above or below the other. Shared edges count as
    // apart because the comparisons use <=.
    for (std::size_t i = 0; i < design.controls.size(); ++i) {
        for (std::size_t j = i + 1; j < design.controls.size(); ++j) {
            const ControlDesign& a = design.controls[i];
            const ControlDesign& b = design.controls[j];
            const bool apart = a.left + a.width <= b.left || b.left + b.width <= a.left ||
                               a.top + a.height <= b.top || b.top + b.height <= a.top;
            EXPECT_TRUE(apart) << a.name << " overlaps " << b.name;
        }
    }
}

}  // namespace
}  // namespace vorbel
