#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "quality/Check.h"
#include "quality/Finding.h"
#include "quality/PairCheck.h"
#include "quality/PairedLines.h"

namespace lexmeld {

/// A finding and the pair it is in, by the order the pairs were added.
struct PairFinding {
    std::size_t pair = 0;
    Finding finding;
};

/// A key of a pair as the checks among entries read it: the TEXTs of its lines, their hashes (TextHash)
/// and the lines, 0-based.
struct ConsistencyEntry {
    std::uint64_t originalHash;
    std::uint64_t translationHash;
    const char* originalText;  ///< nullptr for no entry
    const char* translationText;
    std::uint32_t originalLength;
    std::uint32_t translationLength;
    std::uint32_t originalLine;
    std::uint32_t translationLine;
};

/// The entries of one pair for a ConsistencyCheck, handed in by whoever reads the pair's lines anyway
/// (the pair checks of CheckTextPair do), so that the lines are parsed once for every check.
class ConsistencyEntries {
public:
    /// Room for the keys of both files of `keys`, which must outlive it. Throws lexmeld::Error for a file
    /// too large for the checks of a pair.
    ConsistencyEntries(const PairSide& original, const PairSide& translation, const KeyReport& keys);

    /// Takes the TEXTs of the `shared`th key of `keys.lookups.both`, views into the pair's lines, for a
    /// key whose lines are both {KEY}{FIELD}{TEXT}; a key never taken has no entry. Keys apart may be
    /// taken on several threads at once. Throws lexmeld::Error for a TEXT too long for the checks.
    void take(std::size_t shared, std::string_view originalText, std::string_view translationText);
    /// Has the processor fetch the place of the `shared`th key ahead of take(): a hint, which changes
    /// nothing, for keys taken in another order than the original's lines.
    void prefetch(std::size_t shared) const { __builtin_prefetch(&m_entries[m_places[shared]], 1); }

private:
    friend class ConsistencyCheck;

    PairSide m_original;
    PairSide m_translation;
    const KeyReport& m_keys;
    /// The place in the original's line order of each key of both.
    std::vector<std::uint32_t> m_places;
    std::vector<ConsistencyEntry> m_entries;
};

/// The checks of each translation among the other entries of one or more pairs (of two files, or of
/// the files of two folders): inconsistent, one original text translated in different ways, and
/// reused, one translation given to different original texts. Texts are compared as the characters
/// they stand for, whatever the code page of their file; a key whose original or translation is empty
/// or blank takes no part.
///
/// Of the texts an original has (or the originals a translation has), the one most keys have is the
/// usual one (of those, the one whose first key comes first); each key with another is a finding on the
/// translation's line, which names the others and the first keys that have them.
class ConsistencyCheck {
public:
    /// Takes in the keys of a pair. `name` tells a key of this pair in the messages of other pairs
    /// (the translation's path, say). Both buffers must stay unchanged while the check is in use.
    void add(const PairSide& original, const PairSide& translation, std::string name);
    /// add() with the key report of the pair already made.
    void add(const PairSide& original, const PairSide& translation, const KeyReport& keys, std::string name);
    /// add() with the entries of the pair handed in already; they are moved out of `entries`.
    void add(ConsistencyEntries& entries, std::string name);

    /// The findings of inconsistent and reused, those of `checks`, by pair and line.
    std::vector<PairFinding> findings(const CheckSet& checks) const;

private:
    struct Pair {
        const LineBuffer* original;
        CodePage originalCodePage;
        const LineBuffer* translation;
        CodePage translationCodePage;
        std::string name;
    };
    using Entry = ConsistencyEntry;
    class Finder;

    /// The pair an entry is in.
    std::uint32_t pairOf(std::uint32_t entry) const;

    std::vector<Pair> m_pairs;
    /// The entries of every pair, in the order the pairs came.
    std::vector<Entry> m_entries;
    /// Where the entries of each pair start.
    std::vector<std::uint32_t> m_pairStarts;
};

}  // namespace lexmeld
