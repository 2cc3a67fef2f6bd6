// Keeps the access token of one recognition account: fetched once and used
// for its stated lifetime, fetched again when it runs out or when the
// service refuses it.
//
// The token can be fetched ahead on a worker (prefetch), so the capture
// window shows at once; a recognition that asks for the token while that
// fetch is on its way waits for it, or for its failure.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>

#include "services/service_answers.h"
#include "text/text_types.h"

namespace vorbel {

struct TokenResult {
    Text token;  // empty when none could be had
    ServiceFailure failure;
};

class TokenSource {
public:
    using Fetch = std::function<TokenAnswer()>;  // one blocking token request
    using Now = std::function<std::chrono::steady_clock::time_point()>;
    // Runs a routine on a new thread; false when no thread could be started
    // (the routine then never runs).
    using StartThread = std::function<bool(std::function<void()>)>;

    // What a failed fetch means for the callers after it:
    //  kept_until_prefetch  they get the empty token and that failure until the
    //                       next prefetch (the accurate account: one failed
    //                       request per opening of the capture window);
    //  forgotten            the next caller fetches again.
    enum class FailurePolicy { kept_until_prefetch, forgotten };

    // `fetch` runs on the thread of whoever needs a token, or on a thread of
    // `start_thread` for prefetch. All three must be safe to call from any
    // thread and must outlive every worker that uses the source.
    TokenSource(Fetch fetch, Now now, StartThread start_thread, FailurePolicy policy);

    // Starts fetching on a thread of its own, unless a token that still lives
    // is kept or a fetch is already on its way. Forgets an earlier failure.
    // When no thread can be started, those already waiting for the fetch get
    // a failure (no_connection: no request went out) and the next caller
    // fetches on its own thread.
    void prefetch();

    // The token to use now: the result of a fetch on its way (waiting for it),
    // else the kept token while it lives, else the kept failure (see
    // FailurePolicy), else the result of a fetch made on the calling thread.
    TokenResult current();

    // The service refused `refused` as invalid or expired: the kept token is
    // dropped unless it is already a newer one, and a fresh one is fetched
    // on the calling thread (or awaited, when a fetch is on its way).
    TokenResult refresh(const Text& refused);

    // How many callers now wait for the fetch on its way.
    std::size_t waiting() const;

    // How long before its stated end a token is no longer used, so that it
    // does not run out between the choice and the service's check.
    static std::chrono::seconds lifetime(long long expires_in);

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace vorbel
