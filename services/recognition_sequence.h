// The order in which recognitions are started: each one replaces every
// recognition started before it, whose result panel is then stale. A worker
// asks whether its recognition has been replaced to stop work no one will see.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace vorbel {

class RecognitionSequence {
public:
    RecognitionSequence() : newest_(std::make_shared<std::atomic<std::uint64_t>>(0)) {}

    // Starts a recognition; returns whether it has been replaced since. The
    // answer may be asked on any thread, and stays valid after the sequence
    // is gone (a worker may outlive it).
    std::function<bool()> begin() {
        const std::uint64_t mine = ++*newest_;
        return [newest = newest_, mine] { return newest->load() != mine; };
    }

private:
    std::shared_ptr<std::atomic<std::uint64_t>> newest_;
};

}  // namespace vorbel
