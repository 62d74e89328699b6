#pragma once

#include <cstddef>
#include <limits>
#include <new>
#include <string>
#include <vector>

namespace lexmeld {

/// Blocks of this size or more come straight from the system (see AllocateLarge).
inline constexpr std::size_t kLargeBlock = std::size_t{2} * 1024 * 1024;

/// At least `bytes` of memory aligned to kLargeBlock, which the kernel may back with huge pages:
/// far fewer page faults and cache misses for buffers of many MiB that are read out of order.
/// Throws std::bad_alloc.
void* AllocateLarge(std::size_t bytes);
/// Gives back a block from AllocateLarge with the same `bytes`.
void FreeLarge(void* block, std::size_t bytes) noexcept;

/// A standard allocator that takes big blocks from AllocateLarge and small ones from operator new.
template <class T>
class LargeAllocator {
public:
    using value_type = T;

    LargeAllocator() = default;
    template <class U>
    LargeAllocator(const LargeAllocator<U>& /*other*/) noexcept {}

    T* allocate(std::size_t n) {
        if (n > std::numeric_limits<std::size_t>::max() / sizeof(T)) {
            throw std::bad_array_new_length();
        }
        const std::size_t bytes = n * sizeof(T);
        return static_cast<T*>(bytes >= kLargeBlock ? AllocateLarge(bytes) : ::operator new(bytes));
    }
    void deallocate(T* block, std::size_t n) noexcept {
        const std::size_t bytes = n * sizeof(T);
        if (bytes >= kLargeBlock) {
            FreeLarge(block, bytes);
        } else {
            ::operator delete(block);
        }
    }

    friend bool operator==(const LargeAllocator& /*a*/, const LargeAllocator& /*b*/) { return true; }
};

/// Byte strings and vectors for buffers of many MiB.
using LargeString = std::basic_string<char, std::char_traits<char>, LargeAllocator<char>>;
template <class T>
using LargeVector = std::vector<T, LargeAllocator<T>>;

}  // namespace lexmeld
