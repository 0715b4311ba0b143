#include "support/GameWorld.h"

#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
} // namespace

// Counts the allocations of the whole test program while `counting` is on.
void* operator new(std::size_t size) {
    if (counting.load(std::memory_order_relaxed))
        allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace {

TEST(FrameAllocationTest, ALevelInPlayAllocatesNothingPerFrame) {
    testing_support::GameWorld game;
    game.startGameScene();
    game.test().stepSeconds(1.0f); // past the start's timed calls
    allocations = 0;
    counting = true;
    game.test().step(120);
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
}

} // namespace
