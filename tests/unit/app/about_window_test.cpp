#include "app/about_window.h"

#include <gtest/gtest.h>

#include "ui/fake/fake_toolkit.h"

namespace vorbel {
namespace {

const char* const feedback_link = "\xB3\xAC\xBC\xB6\xC1\xB4\xBD\xD3\xBF\xF2" "1";  // 超级链接框1

TEST(AboutWindow, OpensModallyWithTheFeedbackAddress) {
    FakeToolkit toolkit;
    show_about_window(toolkit, "http://example.test/feedback");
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
    const WindowDesign design = about_window_design("http://example.test/feedback");
    const ControlDesign* caption = nullptr;
    const ControlDesign* link = nullptr;
    for (const ControlDesign& c : design.controls) {
        if (c.name == "\xB1\xEA\xC7\xA9" "2") caption = &c;  // 标签2
        if (c.name == feedback_link) link = &c;
    }
    ASSERT_TRUE(caption && link);
    EXPECT_EQ(caption->text, "\xB7\xB4\xC0\xA1\xC1\xF4\xD1\xD4\xA3\xBA");  // 反馈留言：
    EXPECT_GE(caption->width, 5 * 12 + 4) << "five characters and a little room";
    EXPECT_LE(caption->left + caption->width, link->left);
    EXPECT_LE(link->left + link->width, design.width - 8) << "the link still ends inside the window";
}

TEST(AboutWindow, TextIsOneParagraphIndentedByFourSpaces) {
    const Text text = about_text();
    ASSERT_GT(text.size(), 4u);
    EXPECT_EQ(text.substr(0, 4), "    ");
    EXPECT_NE(text[4], ' ');
    EXPECT_EQ(text.find_first_of("\r\n"), Text::npos);
}

}  // namespace
}  // namespace vorbel
