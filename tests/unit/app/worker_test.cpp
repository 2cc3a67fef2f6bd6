#include "app/worker.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>

namespace vorbel {
namespace {

// Runs the routine at once on the calling thread, as if it were a new one:
// an exception escaping the guard would reach the test.
bool run_here(std::function<void()> routine) {
    routine();
    return true;
}

TEST(StartWorker, FailureEndsOnlyTheWorker) {
    struct Case {
        std::string name;
        std::function<void()> routine;
    };
    int ran = 0;
    const Case cases[] = {
        {"allocation refused", [&] { ++ran; throw std::bad_alloc(); }},
        {"library error", [&] { ++ran; throw std::runtime_error("x"); }},
        {"anything thrown", [&] { ++ran; throw 42; }},
        {"no failure", [&] { ++ran; }},
    };
    for (const Case& c : cases) {
        EXPECT_NO_THROW(EXPECT_TRUE(start_worker(run_here, c.routine))) << c.name;
    }
    EXPECT_EQ(ran, 4);
}

TEST(StartWorker, NoThreadMeansTheRoutineNeverRuns) {
    bool ran = false;
    EXPECT_FALSE(start_worker([](std::function<void()>) { return false; }, [&] { ran = true; }));
    EXPECT_FALSE(start_worker(ThreadStarter(), [&] { ran = true; }));
    EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace vorbel
