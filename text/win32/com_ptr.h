// Ownership of one COM interface pointer.
#pragma once

namespace vorbel {

// Releases the interface it holds when it goes out of scope. A COM call
// that hands out an interface writes it through out().
template <typename T>
class ComPtr {
public:
    ComPtr() = default;
    ~ComPtr() {
        if (p_) p_->Release();
    }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    // Where a call puts the interface it hands out; only on an empty ComPtr.
    T** out() { return &p_; }
    T* operator->() const { return p_; }
    T* get() const { return p_; }

private:
    T* p_ = nullptr;
};

}  // namespace vorbel
