#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lexmeld {

/// A run of text of a word diff: kept in both texts, only in the earlier, or only in the later.
struct DiffPiece {
    enum class Kind {
        Same,
        Removed,
        Added,
    };
    Kind kind = Kind::Same;
    /// UTF-8.
    std::string text;

    bool operator==(const DiffPiece&) const = default;
};

/// How the UTF-8 text `before` became `after`, word by word: words are runs of letters and digits
/// (Cyrillic included), and each run of other characters between them counts as one piece as well.
/// Neighbouring pieces of one kind are joined; the Removed piece of a change comes before its Added
/// one. Both texts together give the whole of each: the Same and Removed pieces in order are
/// `before`, the Same and Added pieces `after`.
std::vector<DiffPiece> DiffWords(std::string_view before, std::string_view after);

/// The diff as one line, "[-removed-]{+added+}" around the pieces that differ.
std::string ShowDiff(const std::vector<DiffPiece>& diff);

}  // namespace lexmeld
