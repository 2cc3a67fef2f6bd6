#include "services/token_source.h"

#include <condition_variable>
#include <mutex>
#include <utility>

namespace vorbel {

struct TokenSource::State {
    Fetch fetch;
    Now now;
    StartThread start_thread;
    FailurePolicy policy;

    mutable std::mutex mutex;
    std::condition_variable done;
    bool fetching = false;
    unsigned long long fetches_done = 0;
    TokenResult latest;  // what the latest fetch gave, handed to those who waited for it
    Text kept;           // the token kept for later; empty when none lives
    std::chrono::steady_clock::time_point kept_until;
    bool failure_kept = false;
    std::size_t waiting = 0;

    bool kept_lives() const { return !kept.empty() && now() < kept_until; }

    // Waits for the fetch on its way and returns its result. Lock held.
    TokenResult await(std::unique_lock<std::mutex>& lock) {
        const unsigned long long target = fetches_done + 1;
        ++waiting;
        done.wait(lock, [&] { return fetches_done >= target; });
        --waiting;
        return latest;
    }

    // Runs the fetch without the lock and files its result. `fetching` must
    // have been set by the caller.
    TokenResult fetch_now(std::unique_lock<std::mutex>& lock) {
        lock.unlock();
        TokenAnswer answer;
        try {
            if (fetch) answer = fetch();
        } catch (...) {
            // A fetch that fails this way must still end as a fetch: those
            // waiting for it would otherwise wait for ever.
            answer = TokenAnswer{};
        }
        const auto fetched_at = now();
        lock.lock();
        latest = TokenResult{answer.token, answer.failure};
        if (answer.token.empty() && !answer.failure) latest.failure.kind = FailureKind::unexpected_answer;
        kept.clear();
        failure_kept = false;
        if (!answer.token.empty()) {
            kept = answer.token;
            kept_until = fetched_at + lifetime(answer.expires_in);
        } else {
            failure_kept = policy == FailurePolicy::kept_until_prefetch;
        }
        finish_fetch();
        return latest;
    }

    // A prefetch whose thread never started: it ends as a failure for those
    // already waiting, and is not kept, so the next caller fetches itself.
    // Lock not held.
    void abandon_fetch() {
        std::lock_guard<std::mutex> lock(mutex);
        latest = TokenResult{Text(), ServiceFailure{FailureKind::no_connection, {}, {}}};
        failure_kept = false;
        finish_fetch();
    }

    // Ends the fetch on its way and wakes those waiting for it. Lock held.
    void finish_fetch() {
        fetching = false;
        ++fetches_done;
        done.notify_all();
    }
};

TokenSource::TokenSource(Fetch fetch, Now now, StartThread start_thread, FailurePolicy policy)
    : state_(std::make_shared<State>()) {
    state_->fetch = std::move(fetch);
    state_->now = now ? std::move(now) : Now([] { return std::chrono::steady_clock::now(); });
    state_->start_thread = std::move(start_thread);
    state_->policy = policy;
}

std::chrono::seconds TokenSource::lifetime(long long expires_in) {
    // A minute's margin for long-lived tokens, half the life of short ones;
    // a token without a stated life serves only the request it was fetched for.
    if (expires_in <= 0) return std::chrono::seconds(0);
    const long long margin = expires_in > 120 ? 60 : expires_in / 2;
    return std::chrono::seconds(expires_in - margin);
}

void TokenSource::prefetch() {
    std::unique_lock<std::mutex> lock(state_->mutex);
    state_->failure_kept = false;
    if (state_->fetching || state_->kept_lives()) return;
    state_->fetching = true;
    lock.unlock();
    // The worker holds the state, so it may end after the source is gone.
    auto work = [state = state_] {
        std::unique_lock<std::mutex> worker_lock(state->mutex);
        state->fetch_now(worker_lock);
    };
    if (!state_->start_thread) {
        work();
    } else if (!state_->start_thread(std::move(work))) {
        state_->abandon_fetch();
    }
}

TokenResult TokenSource::current() {
    std::unique_lock<std::mutex> lock(state_->mutex);
    if (state_->fetching) return state_->await(lock);
    if (state_->kept_lives()) return TokenResult{state_->kept, {}};
    if (state_->failure_kept) return TokenResult{Text(), state_->latest.failure};
    state_->fetching = true;
    return state_->fetch_now(lock);
}

TokenResult TokenSource::refresh(const Text& refused) {
    std::unique_lock<std::mutex> lock(state_->mutex);
    if (state_->fetching) return state_->await(lock);
    // Another worker may have fetched a fresh token since this one was handed out.
    if (state_->kept_lives() && state_->kept != refused) return TokenResult{state_->kept, {}};
    state_->fetching = true;
    return state_->fetch_now(lock);
}

std::size_t TokenSource::waiting() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->waiting;
}

}  // namespace vorbel
