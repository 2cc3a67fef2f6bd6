/*
 * Checks KeptBuffer, which hands out picture memory with take, wraps finished bytes with share,
 * and gets the memory back when the last shared_ptr to a picture lets go. It keeps at most one
 * block, the larger one, and none larger than the bound given to the constructor; kept_capacity
 * reports what it holds. A picture may outlive its keeper and be released on another thread.
 */
#include "capture/kept_buffer.h"

#include <gtest/gtest.h>

#include <thread>

namespace vorbel {
namespace {

// Bytes of `size` in memory of their own, each byte telling which fill it was.
Bytes filled(Bytes memory, std::size_t size, char fill) {
    // assign writes into memory's existing storage when it is large enough, which lets the tests
    // compare data() pointers.
    memory.assign(size, fill);
    return memory;
}

TEST(KeptBuffer, APictureLetGoIsMadeAgainInTheSameMemory) {
    KeptBuffer keeper(1 << 20);
    std::shared_ptr<const Bytes> first = keeper.share(filled(keeper.take(), 100000, 'a'));
    const char* memory = first->data();
    // Letting go of the only holder returns the block to the keeper.
    first.reset();
    EXPECT_GE(keeper.kept_capacity(), 100000u);

    Bytes second = keeper.take();
    EXPECT_TRUE(second.empty()) << "taken memory holds no bytes";
    second = filled(std::move(second), 90000, 'b');
    // 90000 bytes fit in the 100000 kept, so the same storage is used again.
    EXPECT_EQ(second.data(), memory);
    EXPECT_EQ(keeper.kept_capacity(), 0u) << "the block is out";
}

TEST(KeptBuffer, APictureStillHeldIsNeverWrittenOver) {
    KeptBuffer keeper(1 << 20);
    const std::shared_ptr<const Bytes> held = keeper.share(filled(keeper.take(), 100000, 'a'));
    std::shared_ptr<const Bytes> copy_of_it = held;  // a recognition holds it too

    // The first block is still held twice, so take cannot hand it out.
    const std::shared_ptr<const Bytes> next = keeper.share(filled(keeper.take(), 100000, 'b'));
    EXPECT_NE(next->data(), held->data());
    EXPECT_EQ(*held, Bytes(100000, 'a'));
    EXPECT_EQ(*next, Bytes(100000, 'b'));
}

TEST(KeptBuffer, KeepsOneBlockTheLargerAndNoneBeyondTheBound) {
    struct Case {
        const char* name;
        std::size_t first, second;  // sizes of two pictures let go in this order
        std::size_t bound;
        std::size_t want_at_least, want_below;  // the capacity kept
    };
    // The bound 1 << 20 is 1048576 bytes; 3 << 20 and 2 << 20 are both over it, so neither is
    // kept. The upper limits leave room for capacity above the picture size.
    const Case cases[] = {
        {"the larger of two", 50000, 200000, 1 << 20, 200000, 400001},
        {"the larger first", 200000, 50000, 1 << 20, 200000, 400001},
        {"beyond the bound: none", 3 << 20, 2 << 20, 1 << 20, 0, 1},
        {"one beyond, one within", 50000, 3 << 20, 1 << 20, 50000, 1 << 20},
    };
    for (const Case& c : cases) {
        KeptBuffer keeper(c.bound);
        std::shared_ptr<const Bytes> a = keeper.share(Bytes(c.first, 'a'));
        std::shared_ptr<const Bytes> b = keeper.share(Bytes(c.second, 'b'));
        a.reset();
        b.reset();
        EXPECT_GE(keeper.kept_capacity(), c.want_at_least) << c.name;
        EXPECT_LT(keeper.kept_capacity(), c.want_below) << c.name;
    }
}

TEST(KeptBuffer, APictureOutlivingItsKeeperIsLetGoOnAnotherThread) {
    std::shared_ptr<const Bytes> picture;
    {
        KeptBuffer keeper(1 << 20);
        picture = keeper.share(Bytes(100000, 'a'));
    }
    // The keeper is gone before the picture is released, and the release runs on the worker
    // thread.
    std::thread worker([held = std::move(picture)]() mutable {
        EXPECT_EQ(held->size(), 100000u);
        held.reset();
    });
    worker.join();
    // The lambda took the pointer by move, which leaves picture empty.
    EXPECT_FALSE(picture);
}

}  // namespace
}  // namespace vorbel
