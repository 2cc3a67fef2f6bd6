#include "capture/kept_buffer.h"

#include <utility>

namespace vorbel {

KeptBuffer::KeptBuffer(std::size_t largest_kept) : store_(std::make_shared<Store>()) {
    store_->largest_kept = largest_kept;
}

Bytes KeptBuffer::take() {
    const std::lock_guard<std::mutex> lock(store_->mutex);
    Bytes block = std::move(store_->block);
    store_->block = Bytes();
    block.clear();
    return block;
}

std::shared_ptr<const Bytes> KeptBuffer::share(Bytes bytes) {
    // The deleter holds the store, so a picture outliving the keeper still
    // has somewhere to go.
    std::shared_ptr<Store> store = store_;
    return std::shared_ptr<const Bytes>(new Bytes(std::move(bytes)), [store](const Bytes* shared) {
        std::unique_ptr<Bytes> owned(const_cast<Bytes*>(shared));
        store->give_back(std::move(*owned));
    });
}

std::size_t KeptBuffer::kept_capacity() const {
    const std::lock_guard<std::mutex> lock(store_->mutex);
    // Bytes without memory of their own still have room for a few bytes.
    const std::size_t inside = Bytes().capacity();
    return store_->block.capacity() > inside ? store_->block.capacity() : 0;
}

void KeptBuffer::Store::give_back(Bytes bytes) {
    if (bytes.capacity() > largest_kept) return;
    const std::lock_guard<std::mutex> lock(mutex);
    // The larger block is the more useful one; the other is freed.
    if (bytes.capacity() > block.capacity()) block = std::move(bytes);
}

}  // namespace vorbel
