#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace lexmeld::ui {

/// Texts kept one after another in one block, each known by its number: far smaller than a string
/// each when there are millions of short ones.
class TextPool {
public:
    /// Which text added before a new one may stand for it.
    enum class Reuse {
        Last,  ///< the last one, when it is equal: cheap, for texts that come in runs
        Any,   ///< any equal one: for texts that repeat all over
    };

    explicit TextPool(Reuse reuse);
    TextPool(const TextPool&) = delete;
    TextPool& operator=(const TextPool&) = delete;

    /// The number of a text equal to `text`: one added before, as `reuse` allows, or `text` added now.
    /// Throws lexmeld::Error past 2^32 texts.
    std::uint32_t add(std::string_view text);
    std::string_view at(std::uint32_t number) const;
    std::size_t size() const { return m_ends.size(); }

private:
    struct Hash {
        using is_transparent = void;
        const TextPool* pool;
        std::size_t operator()(std::uint32_t number) const;
        std::size_t operator()(std::string_view text) const;
    };
    struct Equal {
        using is_transparent = void;
        const TextPool* pool;
        bool operator()(std::uint32_t a, std::uint32_t b) const { return a == b; }
        bool operator()(std::string_view text, std::uint32_t number) const {
            return text == pool->at(number);
        }
        bool operator()(std::uint32_t number, std::string_view text) const {
            return text == pool->at(number);
        }
    };

    Reuse m_reuse;
    std::string m_bytes;
    // Where each text ends in m_bytes; it starts where the one before it ends.
    std::vector<std::uint64_t> m_ends;
    std::unordered_set<std::uint32_t, Hash, Equal> m_known;
};

}  // namespace lexmeld::ui
