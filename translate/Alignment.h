#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "translate/Entry.h"
#include "translate/MessageFile.h"

namespace lexmeld {

/// An original and its translation aligned by key: one entry per key of the original, in the
/// original's order, then one per key only the translation has (obsolete), in its order. Where a
/// file has a key on more than one line the last counts, and the entry has a DuplicateKey finding;
/// a line that continues on the next makes a ContinuedLine finding and locks the entry.
///
/// An entry is the pair of its lines; its texts are read from the files' bytes when asked for.
/// Keys are matched by their text, so the two files may be in different code pages.
class AlignedPair {
public:
    AlignedPair() = default;
    /// Aligns the files; `original` gets its key index (MessageFile::indexKeys) and `translation`
    /// its duplicates. Throws lexmeld::Error for a file of 2^32 lines or more.
    AlignedPair(MessageFile original, MessageFile translation);

    const MessageFile& original() const { return m_original; }
    const MessageFile& translation() const { return m_translation; }

    std::size_t size() const { return m_originalLines.size(); }
    /// How many entries have a line in the original: the first ones.
    std::size_t originalCount() const { return m_originalCount; }
    /// The lines that count for entry `index` in each file; kNoLine when the file lacks the key.
    std::size_t originalLine(std::size_t index) const { return LineOf(m_originalLines[index]); }
    std::size_t translationLine(std::size_t index) const { return LineOf(m_translationLines[index]); }

    std::string key(std::size_t index) const;
    /// True when either line is not of the shape {KEY}{FIELD}{TEXT}: the texts are all after the key.
    bool raw(std::size_t index) const;
    std::string field(std::size_t index) const;
    std::vector<std::string> comments(std::size_t index) const;
    /// The original's text (empty for an obsolete entry).
    std::string original(std::size_t index) const;
    /// The translation's text as the file holds it (empty without a line).
    std::string saved(std::size_t index) const;
    /// True when the translation's text is empty (no line, or an empty text).
    bool savedEmpty(std::size_t index) const;
    /// The findings of the files' lines: duplicate keys, then continued lines, the original's first.
    std::vector<EntryFinding> lineFindings(std::size_t index) const;
    /// True when a line of the key continues on the next one in either file.
    bool locked(std::size_t index) const { return m_locked.contains(static_cast<std::uint32_t>(index)); }
    /// Why entry `index` cannot be edited; nullopt when it can.
    std::optional<Text> lockedReason(std::size_t index) const;

    /// The entry with `key` (UTF-8); nullopt when there is none.
    std::optional<std::size_t> find(std::string_view key) const;

    /// The pair after a save: the translation has `lines` with `status` and `duplicates`, and each
    /// entry's translation line is the one `moved(entry, old line)` gives (kNoLine for none).
    template <class Moved>
    void translationSaved(FileLines lines, const FileStatus& status, KeyDuplicates duplicates,
                          Moved&& moved) {
        m_translation.replaceLines(std::move(lines), status, std::move(duplicates));
        for (std::size_t i = 0; i < m_translationLines.size(); ++i) {
            const std::size_t line = moved(i, LineOf(m_translationLines[i]));
            m_translationLines[i] = line == kNoLine ? kNone : static_cast<std::uint32_t>(line);
        }
        m_obsoleteKeys.reset();
    }
    /// The pair after a save that added no line: see MessageFile::replaceSomeLines.
    bool translationSavedInPlace(const std::vector<std::pair<std::uint32_t, LineRef>>& lines, ByteBlock block,
                                 const FileStatus& status) {
        return m_translation.replaceSomeLines(lines, std::move(block), status);
    }
    /// Gives up the original, to be aligned anew; the pair is left without one.
    MessageFile releaseOriginal() { return std::move(m_original); }

private:
    static constexpr std::uint32_t kNone = static_cast<std::uint32_t>(-1);
    static std::size_t LineOf(std::uint32_t line) { return line == kNone ? kNoLine : line; }

    void findLocked();
    /// The entry whose key is `key` (bytes of the translation); nullopt when there is none.
    std::optional<std::size_t> entryOfTranslationKey(std::string_view key) const;

    MessageFile m_original;
    MessageFile m_translation;
    std::size_t m_originalCount = 0;
    LargeVector<std::uint32_t> m_originalLines;
    LargeVector<std::uint32_t> m_translationLines;
    std::unordered_set<std::uint32_t> m_locked;
    // The obsolete entries by key (UTF-8), made when first needed.
    mutable std::optional<std::unordered_map<std::string, std::uint32_t>> m_obsoleteKeys;
};

}  // namespace lexmeld
