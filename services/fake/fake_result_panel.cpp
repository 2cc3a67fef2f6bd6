#include "services/fake/fake_result_panel.h"

namespace vorbel {

void FakeResultPanel::show() {
    std::lock_guard<std::mutex> lock(mutex_);
    shown_ = true;
    calls_.push_back("show");
}

void FakeResultPanel::append(const Text& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    text_ += text;
    calls_.push_back("append " + text);
}

std::optional<Text> FakeResultPanel::read_text() {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back("read");
    if (gone_) return std::nullopt;
    return text_;
}

void FakeResultPanel::set_text(const Text& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    text_ = text;
}

void FakeResultPanel::set_gone(bool gone) {
    std::lock_guard<std::mutex> lock(mutex_);
    gone_ = gone;
}

Text FakeResultPanel::text() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return text_;
}

bool FakeResultPanel::shown() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return shown_;
}

std::vector<std::string> FakeResultPanel::calls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
}

}  // namespace vorbel
