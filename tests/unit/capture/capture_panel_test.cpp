/*
 * Tests how a recognition job's result panel hands its calls to the user-interface thread. show,
 * append and read_text post work that takes effect only when the fixture's toolkit runs the posted
 * tasks, and those tasks run in the order they were posted. A panel goes stale once the user
 * presses again, cancels or closes the window. From then on its posted writes change nothing, even
 * writes queued before that moment, and read_text returns nullopt. The tests drive this from
 * worker threads against a loop on the test thread, and they check where the panel lands on the
 * monitor under the selection's release corner.
 */
#include "capture/capture_panel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/unit/capture/capture_fixture.h"

namespace vorbel {
namespace {

using namespace capture_names;
using test::CaptureFixture;

// A capture window with one recognized selection whose job holds the panel.
std::shared_ptr<ResultPanel> recognized_panel(CaptureFixture& f) {
    f.drag(10, 10, 50, 50);
    f.click(recognize_button);
    // An empty job list means the recognize click started no recognition, so callers assert the
    // result before using it. Each call drags anew, and that press makes the panel from any
    // earlier call stale.
    if (f.recorded.jobs.empty()) return nullptr;
    return f.recorded.jobs.back().panel;
}

TEST(CapturePanel, CallsTakeEffectOnTheUserInterfaceThreadInOrder) {
    CaptureFixture f;
    f.open();
    auto panel = recognized_panel(f);
    ASSERT_TRUE(panel);
    panel->show();
    panel->append("Hello");
    panel->append("big");
    // show and append only post tasks, so until run_posted the panel stays hidden and the edit box
    // stays empty.
    EXPECT_FALSE(f.visible(result_panel)) << "nothing happens before the posted calls run";
    f.toolkit.run_posted();
    EXPECT_TRUE(f.visible(result_panel));
    // 320 x 240 is smaller than the panel: it keeps to the top-left corner.
    EXPECT_EQ(f.toolkit.control(f.window, result_panel).left, 0);
    // 104 is the window height 240 less the panel's design height 136, and the left is 0 because
    // the 576-wide panel cannot fit in 320.
    EXPECT_EQ(f.toolkit.control(f.window, result_panel).top, 104);
    // The two appends arrive in posting order and are joined with no separator.
    EXPECT_EQ(f.toolkit.text(f.window, result_text), "Hellobig");
}

// The panel goes to the monitor of the selection's release corner, placed
// from the monitors as they are when it shows, in window coordinates (the
// window's corner is the virtual screen's).
TEST(CapturePanel, ShowsOnTheMonitorOfTheSelectionAsTheMonitorsAreThen) {
    const Monitor primary{{0, 0, 1920, 1080}, 96, true};
    struct Case {
        const char* name;
        std::vector<Monitor> at_opening;
        std::vector<Monitor> at_showing;
        int x1, y1, x2, y2;  // window coordinates
        int want_left, want_top;
    };
    // The expected lefts follow from the monitor's centre less 285, scaled by DPI/96 and rounded
    // down. On the primary that is 960 - 285 = 675. On the 1280-wide monitor at x 1920 and 144 DPI
    // it is 2560 - 427.5 = 2132.5, which becomes 1920 + 212. Tops sit the scaled panel height
    // above the monitor's bottom, as in 1080 - 136 = 944. For a monitor at x -1280 the window
    // starts there, so the centre -640 less 285 is -925 on the screen and 355 in the window.
    const Case cases[] = {
        {"primary alone: kept wholly on the screen (950 + 136 > 1080)", {primary}, {primary},
         100, 100, 300, 250, 675, 944},
        // At 144 DPI the panel is 864 x 204 and 427.5 left of the centre.
        {"second monitor on the right, at 144 DPI", {primary, {{1920, 0, 1280, 1024}, 144, false}}, {},
         2000, 100, 2100, 200, 1920 + 212, 1024 - 204},
        {"monitor left of the primary: negative screen x", {primary, {{-1280, 0, 1280, 1024}, 96, false}}, {},
         100, 100, 200, 200, 355, 1024 - 136},
        {"on the primary right of a left monitor", {primary, {{-1280, 0, 1280, 1024}, 96, false}}, {},
         1400, 100, 1500, 200, 1280 + 675, 944},
        // At 120 DPI the panel is 720 x 170 and 356.25 left of the centre.
        {"monitor above the primary, at 120 DPI", {primary, {{0, -900, 1600, 900}, 120, false}}, {},
         50, 10, 150, 90, 443, 900 - 170},
        {"spanning two: the release corner's monitor", {primary, {{1920, 0, 1280, 1024}, 96, false}}, {},
         1800, 100, 2000, 200, 1920 + 355, 1024 - 136},
        {"resolution changed since the opening", {primary}, {{{0, 0, 1280, 720}, 96, true}},
         100, 100, 300, 250, 355, 720 - 136},
        {"the monitor went away: the nearest one", {primary, {{1920, 0, 1280, 1024}, 96, false}}, {primary},
         2000, 100, 2100, 200, 675, 944},
    };
    for (const Case& c : cases) {
        CaptureFixture f;
        f.toolkit.layout.monitors = c.at_opening;
        // The screenshot is built to the virtual screen's size, so the crop at these window
        // coordinates lies inside it and a job is recorded.
        const ScreenRect area = virtual_screen(f.toolkit.layout);
        f.toolkit.next_screenshot = test::build_bmp(area.width, area.height, 24);
        f.open();
        f.drag(c.x1, c.y1, c.x2, c.y2);
        f.click(recognize_button);
        ASSERT_FALSE(f.recorded.jobs.empty()) << c.name;
        // Changing the layout after the job has started checks that the panel is placed from the
        // monitors as they are at show time.
        if (!c.at_showing.empty()) f.toolkit.layout.monitors = c.at_showing;
        f.recorded.jobs.back().panel->show();
        f.toolkit.run_posted();
        const auto& panel = f.toolkit.control(f.window, result_panel);
        EXPECT_TRUE(panel.visible) << c.name;
        EXPECT_EQ(panel.left, c.want_left) << c.name;
        EXPECT_EQ(panel.top, c.want_top) << c.name;
    }
}

TEST(CapturePanel, StalePanelsWriteNothing) {
    struct Case {
        const char* name;
        // make_stale runs between the two groups of panel calls, so both calls posted before it
        // and calls posted after it are checked.
        std::function<void(CaptureFixture&)> make_stale;
    };
    const Case cases[] = {
        {"new press", [](CaptureFixture& f) { f.press(5, 5); }},
        {"cancel", [](CaptureFixture& f) { f.click(cancel_button); }},
        {"window closed", [](CaptureFixture& f) { f.click(close_button); }},
        {"window closed and opened again", [](CaptureFixture& f) { f.click(close_button), f.open(); }},
    };
    for (const Case& c : cases) {
        CaptureFixture f;
        f.open();
        auto panel = recognized_panel(f);
        ASSERT_TRUE(panel) << c.name;
        panel->append("early ");  // posted before, but runs after the change: dropped too
        c.make_stale(f);
        panel->show();
        panel->append("late");
        f.toolkit.run_posted();
        // A close without reopening destroys the window, leaving nothing to check. After
        // reopening, the new window must show nothing from the old panel.
        if (f.toolkit.window_exists(f.window)) {
            EXPECT_FALSE(f.visible(result_panel)) << c.name;
            EXPECT_EQ(f.toolkit.text(f.window, result_text), "") << c.name;
        }
    }
}

TEST(CapturePanel, ReadTextWaitsForEarlierCallsAndIsEmptyWhenGone) {
    CaptureFixture f;
    f.open();
    auto panel = recognized_panel(f);
    ASSERT_TRUE(panel);
    std::optional<Text> read;
    std::atomic<bool> done{false};
    // read_text blocks this worker until the test thread runs the posted read. The read runs after
    // the two appends posted before it, so it sees both.
    std::thread worker([&] {
        panel->append("one ");
        panel->append("two");
        read = panel->read_text();
        done = true;
    });
    while (!done) f.toolkit.run_posted();
    worker.join();
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, "one two");

    // The press makes the panel stale. The worker's read is still posted, so the test waits until
    // it is queued and then runs it, and read_text returns nullopt.
    f.press(1, 1);
    // This starts as a non-empty value, so the check below proves that read_text really produced
    // nullopt.
    std::optional<Text> stale_read{"not read"};
    std::thread stale([&] { stale_read = panel->read_text(); });
    while (f.toolkit.posted_count() == 0) std::this_thread::yield();
    f.toolkit.run_posted();
    stale.join();
    EXPECT_EQ(stale_read, std::nullopt);
}

TEST(CapturePanel, ReadTextOnTheUserInterfaceThreadDoesNotWait) {
    CaptureFixture f;
    f.open();
    auto panel = recognized_panel(f);
    ASSERT_TRUE(panel);
    // On the thread that runs the posted tasks, a posted read could not run while read_text waited
    // for it. So read_text returns nullopt at once.
    EXPECT_EQ(panel->read_text(), std::nullopt);
    EXPECT_EQ(f.toolkit.posted_count(), 0u) << "nothing was posted that nobody waits for";
}

TEST(CapturePanel, ReadTextReturnsWhenThePostedReadIsDiscarded) {
    std::optional<Text> read{"not read"};
    std::thread worker;
    {
        CaptureFixture f;
        f.open();
        auto panel = recognized_panel(f);
        ASSERT_TRUE(panel);
        // The lambda captures its own copy of the shared pointer, so the panel outlives the
        // fixture that the end of this block destroys.
        worker = std::thread([&read, panel] { read = panel->read_text(); });
        while (f.toolkit.posted_count() == 0) std::this_thread::yield();
        // The fixture goes away with the read still queued: its loop has ended.
    }
    // The join returns because read_text came back once its queued read was discarded along with
    // the fixture.
    worker.join();
    EXPECT_EQ(read, std::nullopt);
}

// Workers write through their panels while the user-interface thread runs
// posted tasks, starts new selections and closes the window.
TEST(CapturePanel, WorkersWritingWhileTheUserSelectsAgain) {
    constexpr int writes = 200;
    CaptureFixture f;
    f.open();
    auto stale = recognized_panel(f);
    auto current = recognized_panel(f);  // its press made `stale` stale
    ASSERT_TRUE(stale && current);

    std::string want;
    // want is "b0;b1;...b199;", the only text that may ever appear in the edit box.
    for (int i = 0; i < writes; ++i) want += "b" + std::to_string(i) + ";";

    // This counts the workers still writing; the loop below keeps running posted tasks until both
    // have finished.
    std::atomic<int> running{2};
    std::optional<Text> current_read;
    std::thread stale_worker([&] {
        // All of the stale worker's calls, its show and its "a" writes, must be dropped, while the
        // current worker's calls go through.
        stale->show();
        for (int i = 0; i < writes; ++i) stale->append("a" + std::to_string(i) + ";");
        --running;
    });
    std::thread current_worker([&] {
        current->show();
        for (int i = 0; i < writes; ++i) current->append("b" + std::to_string(i) + ";");
        current_read = current->read_text();
        --running;
    });
    while (running > 0) {
        f.toolkit.run_posted();
        // Whatever has arrived so far is a prefix of the current worker's writes.
        const Text shown = f.toolkit.text(f.window, result_text);
        // Only a prefix can be required, since at any moment only some of the current worker's
        // appends have run. Any "a" text would fail the comparison.
        ASSERT_EQ(want.compare(0, shown.size(), shown), 0) << shown;
        std::this_thread::yield();
    }
    stale_worker.join();
    current_worker.join();
    // This runs whatever the workers posted after the loop's last pass.
    f.toolkit.run_posted();
    ASSERT_TRUE(current_read);
    // The read was posted after the last append, so it saw all 200 writes.
    EXPECT_EQ(*current_read, want);
    EXPECT_EQ(f.toolkit.text(f.window, result_text), want);
    EXPECT_TRUE(f.visible(result_panel));

    // A press in the middle of a worker's writes: from then on it writes nothing.
    auto interrupted = recognized_panel(f);
    ASSERT_TRUE(interrupted);
    std::atomic<bool> done{false};
    // The loop below waits until some "c" text has arrived and then presses. The press empties the
    // edit box, and every later append is dropped, so the box stays empty.
    std::thread writer([&] {
        for (int i = 0; i < writes * 10; ++i) interrupted->append("c");
        done = true;
    });
    while (f.toolkit.text(f.window, result_text).empty()) f.toolkit.run_posted();
    f.press(7, 7);
    while (!done) f.toolkit.run_posted();
    writer.join();
    f.toolkit.run_posted();
    EXPECT_EQ(f.toolkit.text(f.window, result_text), "");

    // The window closes while a worker still writes; its read comes after.
    auto orphan = recognized_panel(f);
    ASSERT_TRUE(orphan);
    std::optional<Text> orphan_read{"not read"};
    // The worker posts its "d" writes before the close and its "e" writes and its read only after
    // the close.
    std::atomic<bool> closed{false};
    done = false;
    std::thread late([&] {
        for (int i = 0; i < writes; ++i) orphan->append("d");
        while (!closed) std::this_thread::yield();
        for (int i = 0; i < writes; ++i) orphan->append("e");
        orphan_read = orphan->read_text();
        done = true;
    });
    f.toolkit.run_posted();
    f.click(close_button);
    closed = true;
    while (!done) f.toolkit.run_posted();
    late.join();
    // The read posted after the window closed returns nullopt, as the read from a stale panel
    // does.
    EXPECT_EQ(orphan_read, std::nullopt);
    // The single close brings the main window back once; the orphaned worker's writes do not show
    // it again.
    EXPECT_EQ(f.recorded.main_window_shown, 1);
}

}  // namespace
}  // namespace vorbel
