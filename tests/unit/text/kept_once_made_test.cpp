/*
 * Checks KeptOnceMade<int>::get. A maker that gives nullopt leaves nothing kept, so the next get
 * calls it again. The first value it does give is kept and handed out without calling the maker
 * again. When several threads call get at once, the maker runs once and every thread gets its
 * value.
 */
#include "text/kept_once_made.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>
#include <vector>

namespace vorbel {
namespace {

struct MakingCase {
    const char* name;
    std::vector<std::optional<int>> makings;  // what each call of the maker gives
    std::vector<std::optional<int>> want;     // what each use gets
    int want_calls;
};

TEST(KeptOnceMade, FailuresAreTriedAgainAndASuccessIsKept) {
    const std::vector<MakingCase> cases = {
        {"first making succeeds", {7}, {7, 7, 7}, 1},
        {"first making fails", {std::nullopt, 7}, {std::nullopt, 7, 7}, 2},
        {"several fail",
         {std::nullopt, std::nullopt, std::nullopt, 9},
         {std::nullopt, std::nullopt, std::nullopt, 9, 9},
         4},
        {"never made", {std::nullopt, std::nullopt, std::nullopt}, {std::nullopt, std::nullopt, std::nullopt}, 3},
    };
    for (const MakingCase& c : cases) {
        KeptOnceMade<int> kept;
        int calls = 0;
        const auto make = [&]() -> std::optional<int> {
            const std::size_t index = static_cast<std::size_t>(calls++);
            // Calls past the listed makings give -1, so an extra call shows up both as a wrong
            // value and as a wrong count.
            return index < c.makings.size() ? c.makings[index] : std::optional<int>(-1);
        };
        for (std::size_t use = 0; use < c.want.size(); ++use) {
            EXPECT_EQ(kept.get(make), c.want[use]) << c.name << ", use " << use;
        }
        EXPECT_EQ(calls, c.want_calls) << c.name;
    }
}

TEST(KeptOnceMade, ThreadsShareOneMaking) {
    KeptOnceMade<int> kept;
    std::atomic<int> calls{0};
    std::vector<std::thread> threads;
    std::vector<std::optional<int>> got(8);
    for (std::size_t i = 0; i < got.size(); ++i) {
        // The maker returns the new call count, so every thread getting 1 proves they all received
        // the first and only making.
        threads.emplace_back([&, i] { got[i] = kept.get([&] { return std::optional<int>(++calls); }); });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(calls.load(), 1);
    for (const auto& value : got) EXPECT_EQ(value, 1);
}

}  // namespace
}  // namespace vorbel
