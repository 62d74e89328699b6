#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <string_view>

#include "messages/LargeAllocator.h"
#include "messages/LineBuffer.h"

namespace lexmeld {

struct LineSource;

/// The message lines of one buffer by key, built in one pass: a lookup gives what FindLineByKey
/// gives (the last message line with the key) in constant time. Holds views into the buffer, so it
/// is valid until the buffer changes. Throws lexmeld::Error for a buffer of 2^32 lines or more.
class KeyIndex {
public:
    static constexpr std::size_t npos = std::numeric_limits<std::size_t>::max();

    /// The last message line with a key, and its 0-based index; an empty line and npos when none has it.
    struct Match {
        std::string_view line;
        std::size_t index = npos;
    };

    explicit KeyIndex(const LineBuffer& buffer);
    /// The index of the lines `lines` gives (an empty view counts as no message line), calling
    /// `hidden(earlier, later)` for each message line that a later one with the same key hides, in
    /// the order of the later lines. The views must stay valid while the index is in use.
    KeyIndex(const LineSource& lines, const std::function<void(std::size_t, std::size_t)>& hidden);

    Match find(std::string_view key) const;
    /// find() for every key at once; quicker for many keys, as the memory of later lookups is
    /// fetched while earlier ones are compared. `matches` has the size of `keys`.
    void findAll(std::span<const std::string_view> keys, std::span<Match> matches) const;
    /// The number of distinct keys.
    std::size_t size() const { return m_size; }

private:
    struct Slot {
        const char* line = nullptr;  ///< nullptr for a free slot
        std::size_t length = 0;
        std::uint32_t index = 0;
        std::uint32_t tag = 0;  ///< the upper half of the key's hash
    };

    /// The position of the slot holding `key`, or of the free slot where it would go.
    std::size_t position(std::string_view key, std::size_t hash) const;
    /// Puts line `index` in the slot of `key`; returns the index of the line it replaces, or npos.
    std::size_t insert(std::string_view key, std::size_t hash, std::string_view line, std::size_t index);
    template <class LineAt, class Hidden>
    void build(std::size_t lines, LineAt&& lineAt, Hidden&& hidden);
    /// The first slot a key of this hash may be in: the low half of the hash scaled to the table (the
    /// high half is the tag, so that keys that meet in one run of slots still differ there).
    std::size_t homeOf(std::size_t hash) const {
        return static_cast<std::size_t>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(hash)) *
                                         static_cast<std::uint64_t>(m_slots.size())) >>
                                        32);
    }
    const Slot& home(std::size_t hash) const { return m_slots[homeOf(hash)]; }

    LargeVector<Slot> m_slots;
    std::size_t m_size = 0;
};

}  // namespace lexmeld
