#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "messages/KeyReport.h"
#include "quality/PairCheck.h"

namespace lexmeld {

/// The lines of one key in an original and its translation, 0-based, and their TEXTs.
struct PairedLines {
    std::uint32_t original = 0;
    std::uint32_t translation = 0;
    std::string_view originalText;  ///< a view into the original's line
    std::string_view translationText;
    std::uint64_t originalHash = 0;  ///< TextHash of the original's TEXT
    std::uint64_t translationHash = 0;
    bool originalBlank = false;  ///< the original's TEXT is empty or all blanks (IsSpace)
    bool translationBlank = false;
};

/// A hash of the characters 8-bit text stands for in its code page: one text has the same hash in
/// every code page.
std::uint64_t TextHash(CodePage codePage, std::string_view bytes);

/// What the checks among entries take of a TEXT: its TextHash and whether it is blank (empty, or all
/// IsSpace). Throws lexmeld::Error for a TEXT too long for the checks of a pair.
struct TextTraits {
    std::uint64_t hash = 0;
    bool blank = false;
};
TextTraits TraitsOf(CodePage codePage, std::string_view text);

/// Throws lexmeld::Error when either file has too many lines for the checks of a pair.
void RequirePairSize(const PairSide& original, const PairSide& translation);

/// Every key both files have, at the last message line of each (the line a lookup takes), as the pair
/// checks compare them: a pair in which either line is not {KEY}{FIELD}{TEXT} is left out. In the
/// original's line order.
std::vector<PairedLines> PairLines(const PairSide& original, const PairSide& translation);

/// PairLines that hands each pair of lines to `visit` in turn and keeps none, the keys both files have
/// taken from their key report; `count`, when given, is told first how many there will be at the most.
void ForEachPairedLines(const PairSide& original, const PairSide& translation, const KeyReport& keys,
                        const std::function<void(const PairedLines&)>& visit,
                        const std::function<void(std::size_t)>& count = {});
/// ForEachPairedLines on several threads at once: `count` is told first how many keys both files have,
/// and `visit(k, lines)` gets the lines of the k-th of them in the original's line order (k below that
/// count), from any thread and in no particular order; the k of a key whose lines are left out is never
/// visited.
void ForEachPairedLinesAnyOrder(const PairSide& original, const PairSide& translation, const KeyReport& keys,
                                const std::function<void(std::size_t)>& count,
                                const std::function<void(std::size_t, const PairedLines&)>& visit);
/// ForEachPairedLines with the key report of the two files made here.
void ForEachPairedLines(const PairSide& original, const PairSide& translation,
                        const std::function<void(const PairedLines&)>& visit,
                        const std::function<void(std::size_t)>& count = {});

}  // namespace lexmeld
