/*
 * Exercises TokenSource, which hands out a cached token fetched through an injected fetch routine,
 * judges its age by an injected clock, and refreshes it on demand or through prefetch work handed
 * to an injected runner. FakeTime and ScriptedFetch stand in for the clock and the token requests,
 * so each test can move time and count requests exactly. The tests cover how long a token is kept,
 * how a refusal triggers one refetch, how each failure policy treats a failed fetch, and how
 * concurrent callers wait on a fetch already under way or are released when its thread cannot
 * start.
 */
#include "services/token_source.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace vorbel {
namespace {

using std::chrono::seconds;
using Clock = std::chrono::steady_clock;

// A clock that moves only when the test moves it.
struct FakeTime {
    // Atomic because the clock may be read from prefetch threads as well as the test thread; the
    // count is in the steady clock's own ticks, starting at its epoch.
    std::atomic<Clock::rep> ticks{0};
    TokenSource::Now now() {
        // The returned function captures this, so the FakeTime must outlive the source; each test
        // declares it before the source so it is destroyed after it.
        return [this] { return Clock::time_point(Clock::duration(ticks.load())); };
    }
    // Converts whole seconds to clock ticks, so seconds(1) moves now() by exactly one second.
    void advance(seconds by) { ticks += std::chrono::duration_cast<Clock::duration>(by).count(); }
};

// Token answers handed out in order, counting the requests.
struct ScriptedFetch {
    std::vector<TokenAnswer> answers;
    std::atomic<int> calls{0};
    TokenSource::Fetch fetch() {
        return [this] {
            // Post-increment gives each request the index of its answer and counts it in one step;
            // requests past the script get an empty TokenAnswer, which the source reports as an
            // unexpected answer.
            const int n = calls++;
            return n < static_cast<int>(answers.size()) ? answers[n] : TokenAnswer{};
        };
    }
};

// A successful answer: the token and its lifetime in seconds, with no failure.
TokenAnswer token(const char* value, long long expires_in) { return TokenAnswer{value, expires_in, {}}; }
// A failed answer: empty token, zero lifetime and a failure of the given kind.
TokenAnswer failed(FailureKind kind) { return TokenAnswer{{}, 0, ServiceFailure{kind, {}, {}}}; }

// Runs prefetch work on the calling thread, at once.
bool run_here(std::function<void()> work) {
    // Returning true tells the source the work was taken on; here it has already finished by then.
    work();
    return true;
}

TEST(TokenSource, KeepsTheTokenForItsLifeLessAMargin) {
    FakeTime time;
    ScriptedFetch fetch{{token("t1", 2592000), token("t2", 2592000)}};
    TokenSource source(fetch.fetch(), time.now(), run_here, TokenSource::FailurePolicy::forgotten);

    EXPECT_EQ(source.current().token, "t1");
    // The kept lifetime for 2592000 is 2591940 seconds, so after 2591939 seconds the token is
    // still one second short of it.
    time.advance(seconds(2592000 - 61));
    EXPECT_EQ(source.current().token, "t1") << "still within its life";
    EXPECT_EQ(fetch.calls, 1) << "a recognition with a kept token makes no token request";
    // One more second reaches 2591940, and the next current() requests t2.
    time.advance(seconds(1));
    EXPECT_EQ(source.current().token, "t2") << "a minute before its end it is fetched anew";
    EXPECT_EQ(fetch.calls, 2);
}

TEST(TokenSource, LifetimeTable) {
    struct Case {
        long long expires_in;
        long long kept_for;
    };
    // Each pair is the answer's expires_in and the seconds the source keeps the token: long lives
    // lose 60 seconds, 10 gives 5, 1 stays 1, and zero or negative lives keep nothing.
    const Case cases[] = {{2592000, 2591940}, {121, 61}, {120, 60}, {10, 5}, {1, 1}, {0, 0}, {-5, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(TokenSource::lifetime(c.expires_in).count(), c.kept_for) << c.expires_in;
    }
}

TEST(TokenSource, TokenWithoutLifetimeServesOnlyItsOwnRequest) {
    FakeTime time;
    // A zero lifetime keeps the token for 0 seconds, so every current() makes a fresh request
    // without the clock moving.
    ScriptedFetch fetch{{token("t1", 0), token("t2", 0)}};
    TokenSource source(fetch.fetch(), time.now(), run_here, TokenSource::FailurePolicy::forgotten);
    EXPECT_EQ(source.current().token, "t1");
    EXPECT_EQ(source.current().token, "t2");
}

TEST(TokenSource, RefusedTokenIsFetchedAgainOnce) {
    FakeTime time;
    ScriptedFetch fetch{{token("t1", 2592000), token("t2", 2592000)}};
    TokenSource source(fetch.fetch(), time.now(), run_here, TokenSource::FailurePolicy::forgotten);

    const Text first = source.current().token;
    // Refusing the token currently held makes the source fetch anew and return the new token.
    EXPECT_EQ(source.refresh(first).token, "t2");
    EXPECT_EQ(source.current().token, "t2") << "the fresh token is kept";
    EXPECT_EQ(fetch.calls, 2);
}

TEST(TokenSource, RefusalOfAnOlderTokenKeepsTheNewerOne) {
    FakeTime time;
    ScriptedFetch fetch{{token("t1", 2592000), token("t2", 2592000), token("t3", 2592000)}};
    TokenSource source(fetch.fetch(), time.now(), run_here, TokenSource::FailurePolicy::forgotten);

    EXPECT_EQ(source.refresh(source.current().token).token, "t2");
    // A second worker that was still holding t1 learns of its refusal late.
    EXPECT_EQ(source.refresh("t1").token, "t2");
    EXPECT_EQ(fetch.calls, 2);
}

TEST(TokenSource, FailurePolicies) {
    struct Case {
        const char* name;
        TokenSource::FailurePolicy policy;
        bool prefetch_between;
        Text second_token;
        int calls;
    };
    // Only kept_until_prefetch without a prefetch hands back the stored failure; a prefetch, or
    // the forgotten policy, lets the next current() request t2.
    const Case cases[] = {
        {"kept: the empty token again, no new request", TokenSource::FailurePolicy::kept_until_prefetch, false, "",
         1},
        {"kept until the next prefetch", TokenSource::FailurePolicy::kept_until_prefetch, true, "t2", 2},
        {"forgotten: fetched again", TokenSource::FailurePolicy::forgotten, false, "t2", 2},
    };
    for (const Case& c : cases) {
        FakeTime time;
        // The script fails first and succeeds second, so a second request shows up as t2 and as a
        // count of 2.
        ScriptedFetch fetch{{failed(FailureKind::no_connection), token("t2", 2592000)}};
        TokenSource source(fetch.fetch(), time.now(), run_here, c.policy);

        const TokenResult first = source.current();
        EXPECT_EQ(first.token, "") << c.name;
        EXPECT_EQ(first.failure.kind, FailureKind::no_connection) << c.name;
        // Under kept_until_prefetch this prefetch replaces the kept failure by requesting t2 at
        // once on this thread.
        if (c.prefetch_between) source.prefetch();
        const TokenResult second = source.current();
        EXPECT_EQ(second.token, c.second_token) << c.name;
        EXPECT_EQ(fetch.calls, c.calls) << c.name;
    }
}

TEST(TokenSource, KeptFailureStillAllowsTheRetryAfterARefusal) {
    FakeTime time;
    ScriptedFetch fetch{{failed(FailureKind::service_error), token("t2", 2592000)}};
    TokenSource source(fetch.fetch(), time.now(), run_here, TokenSource::FailurePolicy::kept_until_prefetch);
    // The prefetch makes the first request and, under this policy, keeps its failure, so current()
    // returns the empty token without asking again.
    source.prefetch();
    EXPECT_EQ(source.current().token, "");
    // Refusing the held empty token still forces a new request, so a kept failure does not block
    // the retry.
    EXPECT_EQ(source.refresh("").token, "t2");
}

TEST(TokenSource, PrefetchSkipsALivingToken) {
    FakeTime time;
    ScriptedFetch fetch{{token("t1", 2592000), token("t2", 2592000)}};
    TokenSource source(fetch.fetch(), time.now(), run_here, TokenSource::FailurePolicy::kept_until_prefetch);
    // The second prefetch finds t1 alive and makes no request.
    source.prefetch();
    source.prefetch();
    EXPECT_EQ(fetch.calls, 1);
    // Moving the full 2592000 seconds passes the kept lifetime of 2591940, so the next prefetch
    // fetches t2 and current() then serves it.
    time.advance(seconds(2592000));
    source.prefetch();
    EXPECT_EQ(fetch.calls, 2);
    EXPECT_EQ(source.current().token, "t2");
}

TEST(TokenSource, EmptyAnswerWithoutFailureCountsAsUnexpected) {
    FakeTime time;
    // An answer with neither a token nor a failure.
    ScriptedFetch fetch{{TokenAnswer{}}};
    TokenSource source(fetch.fetch(), time.now(), run_here, TokenSource::FailurePolicy::forgotten);
    EXPECT_EQ(source.current().failure.kind, FailureKind::unexpected_answer);
}

// A token request that does not answer until the test lets it.
class HeldFetch {
public:
    // The answer is copied out on every call, so each request gets the same result.
    explicit HeldFetch(TokenAnswer answer) : answer_(std::move(answer)) {}
    TokenSource::Fetch fetch() {
        return [this] {
            std::unique_lock<std::mutex> lock(mutex_);
            // Counted under the mutex before waiting, so calls() sees a request as soon as it has
            // begun rather than when it ends.
            ++calls_;
            // Blocks until release(); the predicate covers spurious wake-ups and a release that
            // came before the wait.
            released_.wait(lock, [this] { return is_released_; });
            return answer_;
        };
    }
    void release() {
        {
            // The flag is set under the mutex so no waiter can miss it between checking the
            // predicate and going to sleep; the notify follows after unlocking.
            std::lock_guard<std::mutex> lock(mutex_);
            is_released_ = true;
        }
        released_.notify_all();
    }
    int calls() {
        std::lock_guard<std::mutex> lock(mutex_);
        return calls_;
    }

private:
    std::mutex mutex_;
    std::condition_variable released_;
    bool is_released_ = false;
    int calls_ = 0;
    TokenAnswer answer_;
};

TEST(TokenSource, CallersWaitForTheFetchOnItsWay) {
    struct Case {
        const char* name;
        TokenAnswer answer;
        Text want_token;
        FailureKind want_failure;
    };
    const Case cases[] = {
        {"the token", token("held", 2592000), "held", FailureKind::none},
        {"its failure", failed(FailureKind::timed_out), "", FailureKind::timed_out},
    };
    for (const Case& c : cases) {
        FakeTime time;
        HeldFetch held(c.answer);
        std::vector<std::thread> threads;
        // Each piece of prefetch work runs on its own thread, kept in threads so it can be joined
        // before held and source go out of scope.
        TokenSource source(held.fetch(), time.now(), [&](std::function<void()> work) {
                               threads.emplace_back(work);
                               return true;
                           },
                           TokenSource::FailurePolicy::kept_until_prefetch);

        // Starts the held request on a worker thread; it stays open until release().
        source.prefetch();
        TokenResult got[2];
        std::thread first([&] { got[0] = source.current(); });
        std::thread second([&] { got[1] = source.current(); });
        while (source.waiting() < 2) std::this_thread::yield();
        held.release();
        first.join();
        second.join();
        // The prefetch thread must end before held is destroyed, since its request runs inside
        // held.
        for (std::thread& t : threads) t.join();

        for (const TokenResult& result : got) {
            EXPECT_EQ(result.token, c.want_token) << c.name;
            EXPECT_EQ(result.failure.kind, c.want_failure) << c.name;
        }
        // One call in all: the prefetch made it and both waiters took its result, token or
        // failure.
        EXPECT_EQ(held.calls(), 1) << c.name << ": the waiting callers make no request of their own";
    }
}

// A prefetch whose thread could not be started: whoever was already waiting
// for it gets a failure instead of waiting for ever, and the next caller
// fetches on its own.
TEST(TokenSource, PrefetchWithoutAThreadReleasesItsWaiters) {
    // Both policies must behave alike here: a failed start is neither kept as a failure nor left
    // blocking the next caller.
    const TokenSource::FailurePolicy policies[] = {TokenSource::FailurePolicy::kept_until_prefetch,
                                                   TokenSource::FailurePolicy::forgotten};
    for (const TokenSource::FailurePolicy policy : policies) {
        FakeTime time;
        ScriptedFetch fetch{{token("t1", 2592000)}};
        TokenResult waited;
        std::thread waiter;
        // The runner refers to source, which is fully built by the time prefetch() calls it.
        TokenSource source(
            fetch.fetch(), time.now(),
            [&](std::function<void()>) {
                // The recognition asks for the token while the start is under way.
                waiter = std::thread([&] { waited = source.current(); });
                while (source.waiting() < 1) std::this_thread::yield();
                // Returning false reports that the work could not be started, after the waiter is
                // already blocked on it; the work itself is dropped.
                return false;
            },
            policy);

        source.prefetch();
        waiter.join();
        EXPECT_EQ(waited.token, "");
        EXPECT_EQ(waited.failure.kind, FailureKind::no_connection);
        EXPECT_EQ(fetch.calls, 0) << "the routine that never ran made no request";

        // Even under kept_until_prefetch the failed start leaves nothing kept, so this call makes
        // the first real request and gets t1.
        const TokenResult next = source.current();
        EXPECT_EQ(next.token, "t1");
        EXPECT_EQ(fetch.calls, 1);
    }
}

}  // namespace
}  // namespace vorbel
