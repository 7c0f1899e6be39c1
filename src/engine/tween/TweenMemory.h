#pragma once
// Internal: recycled memory for tweens, sequences and their timelines. Freed blocks wait on
// per-size free lists and are handed out again, so a steady stream of short-lived tweens
// stops reaching the heap once the peak number alive has been seen. Main thread only, like
// the rest of the tween module.
#include <cstddef>
#include <new>

namespace eng::detail {

class TweenMemory {
public:
    // A block of at least `bytes`, aligned for any standard type.
    static void* Allocate(std::size_t bytes);
    // Returns a block from Allocate; `bytes` must be the size it was asked for.
    static void Release(void* block, std::size_t bytes) noexcept;
};

// A standard allocator over TweenMemory, for containers owned by tweens.
template <class T>
struct TweenAllocator {
    using value_type = T;

    TweenAllocator() = default;
    template <class U>
    TweenAllocator(const TweenAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) { return static_cast<T*>(TweenMemory::Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { TweenMemory::Release(p, n * sizeof(T)); }

    template <class U>
    friend bool operator==(const TweenAllocator&, const TweenAllocator<U>&) noexcept {
        return true;
    }
};

} // namespace eng::detail
