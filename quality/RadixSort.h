#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace lexmeld {

/// A 64-bit sort key and what it belongs to; RadixSort takes any item with a 64-bit `key`.
struct SortItem {
    std::uint64_t key = 0;
    std::uint32_t value = 0;
};

/// Sorts the items by the bits of their keys from `fromBit` up (a multiple of 8), keeping the order of
/// items alike there, in a few passes over them (a byte of the key at a time, skipping the bytes every
/// key has alike); `spare` is room it uses. Quicker than a comparison sort for the million items of a
/// large pair of files.
template <typename Item = SortItem>
void RadixSort(std::vector<Item>& items, std::vector<Item>& spare, unsigned fromBit = 0) {
    // Files often list their keys in order already.
    if (std::is_sorted(items.begin(), items.end(),
                       [fromBit](const Item& a, const Item& b) { return (a.key >> fromBit) < (b.key >> fromBit); })) {
        return;
    }
    spare.resize(items.size());
    for (unsigned shift = fromBit; shift < 64; shift += 8) {
        std::array<std::size_t, 256> counts{};
        for (const Item& item : items) {
            ++counts[(item.key >> shift) & 0xFF];
        }
        if (counts[(items.empty() ? 0 : items.front().key >> shift) & 0xFF] == items.size()) {
            continue;
        }
        std::size_t total = 0;
        for (std::size_t& count : counts) {
            const std::size_t here = count;
            count = total;
            total += here;
        }
        for (const Item& item : items) {
            spare[counts[(item.key >> shift) & 0xFF]++] = item;
        }
        items.swap(spare);
    }
}

}  // namespace lexmeld
