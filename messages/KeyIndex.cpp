/*
 * Builds and searches a hash table with open addressing that maps each key to the last message
 * line carrying it. Building goes through the lines in order and sends each through a short queue,
 * so that its slot is being fetched before it is needed; insertion and both lookups then share one
 * probe. The slots point into the caller's lines and hold no copy of the key, which is extracted
 * again when a tag matches.
 */
#include "messages/KeyIndex.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>

#include "common/Error.h"
#include "messages/KeyMerge.h"
#include "messages/MessageKey.h"

namespace lexmeld {
namespace {

// How many lookups run ahead of the one being compared: enough to overlap the memory latency of
// out-of-order slots and lines, few enough to stay in the cache.
constexpr std::size_t kAhead = 16;
// The number of keys findAll takes through its three steps together; 70 keys go as 32, 32 and 6.
constexpr std::size_t kBatch = 32;

std::size_t HashOf(std::string_view key) {
    return std::hash<std::string_view>{}(key);
}

// Widening to 64 bits first keeps the shift by 32 defined where size_t has only 32 bits.
std::uint32_t TagOf(std::size_t hash) {
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(hash) >> 32);
}

void Prefetch(const void* address) {
    __builtin_prefetch(address);
}

// Fetches both ends of a line, not the middle of a long one. The line must not be empty, or the
// second address would lie before its start.
void PrefetchLine(std::string_view line) {
    Prefetch(line.data());
    Prefetch(line.data() + line.size() - 1);
}

}  // namespace

KeyIndex::KeyIndex(const LineBuffer& buffer) {
    build(
        buffer.count(), [&buffer](std::size_t i) { return buffer.line(i); },
        [](std::size_t /*earlier*/, std::size_t /*later*/) {});
}

KeyIndex::KeyIndex(const LineSource& lines, const std::function<void(std::size_t, std::size_t)>& hidden) {
    build(lines.count, lines.line, hidden);
}

template <class LineAt, class Hidden>
void KeyIndex::build(std::size_t lines, LineAt&& lineAt, Hidden&& hidden) {
    // A slot keeps the line index in 32 bits, so a larger count would not fit.
    if (lines > std::numeric_limits<std::uint32_t>::max()) {
        throw Error(TrText("cannot index %1 lines: at most 4294967295 can be", {std::to_string(lines)}));
    }
    // At most two thirds full, so probe runs stay short; no more slots than that, as the table is
    // most of what combine holds beside the two files.
    m_slots.assign(std::max<std::size_t>(lines + lines / 2, 16), Slot{});

    struct Pending {
        std::string_view key;
        std::size_t hash;
        std::string_view line;
        std::size_t index;
    };
    // A ring of the last 16 message lines, with `queued` counting those ever added.
    std::array<Pending, kAhead> pending{};
    std::size_t queued = 0;
    const auto place = [this, &hidden](const Pending& waiting) {
        const std::size_t replaced = insert(waiting.key, waiting.hash, waiting.line, waiting.index);
        if (replaced != npos) {
            hidden(replaced, waiting.index);
        }
    };
    for (std::size_t i = 0; i < lines; ++i) {
        const std::string_view line = lineAt(i);
        if (!IsMessageLine(line)) {
            continue;
        }
        const std::string_view key = ExtractKeyView(line);
        const std::size_t hash = HashOf(key);
        Prefetch(&home(hash));
        Pending& waiting = pending[queued % kAhead];
        // Once the ring is full, this place holds the oldest line, which must go into the table
        // before it is overwritten. The 17th message line pushes out the 1st, so lines are
        // inserted in their order.
        if (queued >= kAhead) {
            place(waiting);
        }
        waiting = Pending{key, hash, line, i};
        ++queued;
    }
    // The lines still waiting, oldest first, so that the last of equal keys still wins.
    for (std::size_t n = queued >= kAhead ? queued - kAhead : 0; n < queued; ++n) {
        // After 20 message lines, n runs from 4 to 19, which visits ring places 4 to 15 and then 0
        // to 3.
        place(pending[n % kAhead]);
    }
}

// Probes slot by slot from the home slot, wrapping at the end. It stops because the table has more
// slots than lines, so one is always free. The tag spares reading most lines that do not match,
// but equal tags still need the keys compared.
std::size_t KeyIndex::position(std::string_view key, std::size_t hash) const {
    const std::uint32_t tag = TagOf(hash);
    for (std::size_t at = homeOf(hash);; at = at + 1 == m_slots.size() ? 0 : at + 1) {
        const Slot& slot = m_slots[at];
        if (slot.line == nullptr ||
            (slot.tag == tag && ExtractKeyView(std::string_view(slot.line, slot.length)) == key)) {
            return at;
        }
    }
}

std::size_t KeyIndex::insert(std::string_view key, std::size_t hash, std::string_view line,
                             std::size_t index) {
    Slot& slot = m_slots[position(key, hash)];
    // Must be read before the slot is overwritten. A repeated key reuses its slot, so the later
    // line wins and the size stays the same.
    const std::size_t replaced = slot.line == nullptr ? npos : slot.index;
    if (slot.line == nullptr) {
        ++m_size;
    }
    slot = Slot{.line = line.data(),
                .length = line.size(),
                .index = static_cast<std::uint32_t>(index),
                .tag = TagOf(hash)};
    return replaced;
}

KeyIndex::Match KeyIndex::find(std::string_view key) const {
    const Slot& slot = m_slots[position(key, HashOf(key))];
    if (slot.line == nullptr) {
        return {};
    }
    return Match{.line = std::string_view(slot.line, slot.length), .index = slot.index};
}

void KeyIndex::findAll(std::span<const std::string_view> keys, std::span<Match> matches) const {
    std::array<std::size_t, kBatch> hashes{};
    for (std::size_t begin = 0; begin < keys.size(); begin += kBatch) {
        const std::size_t end = std::min(keys.size(), begin + kBatch);
        for (std::size_t k = begin; k < end; ++k) {
            hashes[k - begin] = HashOf(keys[k]);
            Prefetch(&home(hashes[k - begin]));
        }
        for (std::size_t k = begin; k < end; ++k) {
            // Only the home slot is looked at here. A key that lies further along is still found
            // by the probe below, just without its line fetched ahead.
            const Slot& first = home(hashes[k - begin]);
            if (first.line != nullptr && first.tag == TagOf(hashes[k - begin])) {
                PrefetchLine(std::string_view(first.line, first.length));
            }
        }
        for (std::size_t k = begin; k < end; ++k) {
            const Slot& slot = m_slots[position(keys[k], hashes[k - begin])];
            matches[k] =
                slot.line == nullptr ? Match{} : Match{std::string_view(slot.line, slot.length), slot.index};
        }
    }
}

}  // namespace lexmeld
