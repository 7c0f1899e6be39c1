#include "engine/tween/TweenMemory.h"

#include <array>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// A block waiting on a free list is poisoned past its link, so a use after free still
// reports while the leak checker can follow the list.
#define BS_TWEEN_POISON(p, n)                                                                                \
    ASAN_POISON_MEMORY_REGION(reinterpret_cast<char*>(p) + sizeof(void*), (n) - sizeof(void*))
#define BS_TWEEN_UNPOISON(p, n)                                                                              \
    ASAN_UNPOISON_MEMORY_REGION(reinterpret_cast<char*>(p) + sizeof(void*), (n) - sizeof(void*))
#else
#define BS_TWEEN_POISON(p, n) ((void)(p), (void)(n))
#define BS_TWEEN_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace eng::detail {

namespace {

constexpr std::size_t kGranule = 16;
// Blocks above this size are rare (long timelines) and go straight to the heap.
constexpr std::size_t kLargest = 2048;
constexpr std::size_t kClasses = kLargest / kGranule;

struct FreeBlock {
    FreeBlock* next;
};

std::array<FreeBlock*, kClasses + 1>& FreeLists() {
    static std::array<FreeBlock*, kClasses + 1> lists{};
    return lists;
}

std::size_t ClassOf(std::size_t bytes) { return (bytes + kGranule - 1) / kGranule; }

} // namespace

void* TweenMemory::Allocate(std::size_t bytes) {
    const std::size_t c = ClassOf(bytes == 0 ? 1 : bytes);
    if (c > kClasses) return ::operator new(bytes);
    FreeBlock*& head = FreeLists()[c];
    if (FreeBlock* block = head) {
        BS_TWEEN_UNPOISON(block, c * kGranule);
        head = block->next;
        return block;
    }
    return ::operator new(c* kGranule);
}

void TweenMemory::Release(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    const std::size_t c = ClassOf(bytes == 0 ? 1 : bytes);
    if (c > kClasses) {
        ::operator delete(block);
        return;
    }
    FreeBlock*& head = FreeLists()[c];
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = head;
    head = freed;
    BS_TWEEN_POISON(block, c * kGranule);
}

} // namespace eng::detail
