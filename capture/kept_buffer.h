// One block of memory kept for the program's life for the large picture it
// makes again and again (the crop of a selection), so that each new one is
// written into pages already in use rather than fresh ones: a fresh page
// costs the system a fault and a zero fill, and some systems' heaps give
// every large block a mapping of its own and return it when it is freed.
//
// The block is handed out by take() and comes back when the last holder of
// the picture made in it lets go (share()), on whatever thread that is; a
// picture still held elsewhere (by a running recognition) is never written
// over. Blocks larger than the bound are not kept. What is kept goes when
// the keeper and every picture shared from it are gone.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>

#include "text/text_types.h"

namespace vorbel {

class KeptBuffer {
public:
    explicit KeptBuffer(std::size_t largest_kept);

    // Empty bytes whose capacity is the kept block, when one is free;
    // otherwise plain empty bytes.
    Bytes take();

    // `bytes` to be shared; their memory comes back here when the last
    // holder lets go.
    std::shared_ptr<const Bytes> share(Bytes bytes);

    // Capacity of the block kept now, 0 when none is (or it is out).
    std::size_t kept_capacity() const;

private:
    struct Store {
        std::mutex mutex;
        Bytes block;
        std::size_t largest_kept = 0;
        void give_back(Bytes bytes);
    };
    std::shared_ptr<Store> store_;
};

}  // namespace vorbel
