#include "messages/LargeAllocator.h"

#include <sys/mman.h>

#include <cstdint>

namespace lexmeld {
namespace {

std::size_t RoundedSize(std::size_t bytes) {
    return (bytes + kLargeBlock - 1) & ~(kLargeBlock - 1);
}

}  // namespace

void* AllocateLarge(std::size_t bytes) {
    const std::size_t size = RoundedSize(bytes);
    if (size < bytes || size + kLargeBlock < size) {
        throw std::bad_alloc();
    }
    // Map one block more than needed and give back the parts before and after the aligned range.
    void* mapped =
        ::mmap(nullptr, size + kLargeBlock, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
        throw std::bad_alloc();
    }
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::size_t before = ((start + kLargeBlock - 1) & ~std::uintptr_t{kLargeBlock - 1}) - start;
    char* block = static_cast<char*>(mapped) + before;
    if (before > 0) {
        ::munmap(mapped, before);
    }
    if (kLargeBlock > before) {
        ::munmap(block + size, kLargeBlock - before);
    }
#ifdef MADV_HUGEPAGE
    // Only a hint: without huge pages the block works the same, a little slower.
    ::madvise(block, size, MADV_HUGEPAGE);
#endif
    return block;
}

void FreeLarge(void* block, std::size_t bytes) noexcept {
    ::munmap(block, RoundedSize(bytes));
}

}  // namespace lexmeld
