#include "engine/tween/TweenMemory.h"

#include <gtest/gtest.h>

namespace eng::detail {
namespace {

TEST(TweenMemoryTest, FreedBlocksServeTheNextRequestOfTheirSize) {
    void* a = TweenMemory::Allocate(100);
    void* b = TweenMemory::Allocate(100);
    ASSERT_NE(a, b);
    TweenMemory::Release(a, 100);
    // Sizes are served in classes, so a slightly smaller request reuses the block.
    EXPECT_EQ(TweenMemory::Allocate(97), a);
    // A different class does not.
    void* c = TweenMemory::Allocate(300);
    EXPECT_NE(c, b);
    TweenMemory::Release(b, 100);
    TweenMemory::Release(a, 97);
    TweenMemory::Release(c, 300);
    // Last freed first.
    EXPECT_EQ(TweenMemory::Allocate(100), a);
    EXPECT_EQ(TweenMemory::Allocate(100), b);
    TweenMemory::Release(a, 100);
    TweenMemory::Release(b, 100);

    // Large blocks go to the heap and back; they are usable end to end.
    auto* big = static_cast<unsigned char*>(TweenMemory::Allocate(1 << 16));
    big[0] = 1;
    big[(1 << 16) - 1] = 2;
    TweenMemory::Release(big, 1 << 16);
    TweenMemory::Release(nullptr, 100);
}

} // namespace
} // namespace eng::detail
