// Text reader for tests: answers every read with a set result and keeps the
// images it was given. Safe to use from several threads at once.
#pragma once

#include <mutex>
#include <vector>

#include "services/text_reader.h"

namespace vorbel {

class FakeTextReader : public TextReader {
public:
    explicit FakeTextReader(ReadResult answer = {ReadStatus::ok, {}}) : answer_(std::move(answer)) {}

    using TextReader::read;
    // A read whose `cancel` is already true when it is called gives
    // `cancelled`, as a real reader would.
    ReadResult read(const GrayImage& image, const ReadCancel& cancel) override {
        std::lock_guard lock(mutex_);
        images_.push_back(image);
        if (cancel && cancel()) return {ReadStatus::cancelled, {}};
        return answer_;
    }

    void set_answer(ReadResult answer) {
        std::lock_guard lock(mutex_);
        answer_ = std::move(answer);
    }

    std::vector<GrayImage> images() const {
        std::lock_guard lock(mutex_);
        return images_;
    }

private:
    mutable std::mutex mutex_;
    ReadResult answer_;
    std::vector<GrayImage> images_;
};

}  // namespace vorbel
