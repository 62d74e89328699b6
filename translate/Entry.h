#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "translate/WordDiff.h"

namespace lexmeld {

enum class EntryState {
    Untranslated,
    Translated,
    /// Translated, but to be looked at again: set by a changed original.
    NeedsReview,
    /// A key only the translation has.
    Obsolete,
};

/// Something about an entry the translator should know.
struct EntryFinding {
    enum class Kind {
        /// More than one line of a file has the key; the last counts.
        DuplicateKey,
        /// The entry's line continues on the next line: the file is not preprocessed.
        ContinuedLine,
        /// The translation holds a character its code page cannot hold.
        Unencodable,
    };
    Kind kind = Kind::DuplicateKey;
    /// What it is, in a sentence.
    std::string text;
    /// For Unencodable: the character and its 1-based place among the translation's characters.
    char32_t character = 0;
    std::size_t position = 0;
};

/// One key of an original and its translation. Texts are UTF-8.
struct Entry {
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    std::string key;
    /// The FIELD of the line (the original's; the translation's for an obsolete key).
    std::string field;
    /// The comment lines directly above the original's line, as they stand.
    std::vector<std::string> comments;
    /// The original's TEXT; for a line of another shape than {KEY}{FIELD}{TEXT}, all after the key.
    std::string original;
    /// The translation as edited; for a line of another shape, all after the key.
    std::string translation;
    /// The translation as the file on disk holds it.
    std::string saved;
    /// The text of the previous original, when one was given and its text of the key differs.
    std::optional<std::string> previousOriginal;
    /// How the previous original's text became `original`, word by word; empty when it did not change.
    std::vector<DiffPiece> originalDiff;
    EntryState state = EntryState::Untranslated;
    /// One of the lines is not of the shape {KEY}{FIELD}{TEXT}: the texts are all after the key.
    bool raw = false;
    /// The 0-based lines that count in each file; npos when the file lacks the key.
    std::size_t originalLine = npos;
    std::size_t translationLine = npos;
    std::vector<EntryFinding> findings;
    /// Why the entry cannot be edited; nullopt when it can.
    std::optional<std::string> locked;
};

}  // namespace lexmeld
