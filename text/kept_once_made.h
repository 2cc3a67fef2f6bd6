// A value made at its first successful use and kept for the rest of the run.
// A making that fails is not remembered: the next use tries again, so a
// facility that could not be opened once (a busy or starting system) does
// not stay closed until the program is restarted.
#pragma once

#include <mutex>
#include <optional>

namespace vorbel {

template <typename T>
class KeptOnceMade {
public:
    // The kept value; before there is one, what `make` (returning a
    // std::optional<T>) gives now, kept when it gives a value. Nothing when
    // there is none yet. Safe from several threads: one makes at a time.
    template <typename Make>
    std::optional<T> get(Make&& make) {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (!value_) value_ = make();
        return value_;
    }

private:
    std::mutex mutex_;
    std::optional<T> value_;
};

}  // namespace vorbel
