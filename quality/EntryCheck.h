#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "messages/KeyReport.h"
#include "quality/Check.h"
#include "quality/ConsistencyIndex.h"
#include "quality/Finding.h"
#include "quality/MaxLength.h"
#include "quality/PairCheck.h"
#include "quality/SpellChecker.h"
#include "quality/TextChecks.h"

namespace lexmeld {

/// What the checks of one entry need besides its texts; a check whose need is missing finds nothing.
struct EntryCheckOptions {
    /// For maxlength.
    std::optional<LengthLimit> maxLength;
    /// For spelling; must stay while it is used.
    const SpellChecker* spelling = nullptr;
    /// For inconsistent and reused: the texts of the pair's other entries (see ConsistencyIndex).
    const ConsistencyIndex* consistency = nullptr;
};

/// One entry of a pair as a translator has it: texts in UTF-8.
struct EntryTexts {
    std::string key;
    std::string_view original;
    std::string_view translation;
    /// How many bytes the translation takes in its code page as it will be written, for a limit in
    /// bytes; one per character when not given.
    std::optional<std::size_t> translationBytes;
};

/// A word of a text that the dictionary does not have.
struct Misspelling {
    std::size_t offset = 0;  ///< in the text's characters
    std::size_t length = 0;  ///< in characters
    std::string word;        ///< UTF-8
};

/// The words of `text` (see SpellingWords, for the dictionary's script) that `spelling` does not know.
std::vector<Misspelling> FindMisspellings(const SpellChecker& spelling, std::u32string_view text);
/// FindMisspellings of a UTF-8 text; offsets and lengths still count characters.
std::vector<Misspelling> FindMisspellings(const SpellChecker& spelling, std::string_view utf8);

/// The findings of `checks` for one entry as it is typed: the checks of its texts (see CheckTexts),
/// inconsistent, reused, maxlength and spelling. In check order.
std::vector<TextFinding> CheckEntry(const EntryTexts& entry, const CheckSet& checks,
                                    const EntryCheckOptions& options);

/// The findings of maxlength and spelling, those of `checks`, for each key of a pair (see PairLines),
/// on the translation's line with `otherLine` the original's, handed to `sink` in line order.
void CheckEntries(const PairSide& original, const PairSide& translation, const CheckSet& checks,
                  const EntryCheckOptions& options, const FindingSink& sink);
/// CheckEntries with the key report of the pair already made.
void CheckEntries(const PairSide& original, const PairSide& translation, const KeyReport& keys,
                  const CheckSet& checks, const EntryCheckOptions& options, const FindingSink& sink);

}  // namespace lexmeld
