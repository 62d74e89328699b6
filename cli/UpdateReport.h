#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "translate/WordDiff.h"

namespace lexmeld::cli {

/// A key of one version of the original: the key, its 1-based line and its text (UTF-8).
struct UpdatedKey {
    std::string key;
    /// The key as the file's bytes.
    std::string keyBytes;
    std::size_t line = 0;
    std::string text;
};

/// A key whose original changed and whose translation is to be looked at again.
struct ChangedKey {
    std::string key;
    std::string keyBytes;
    std::size_t originalLine = 0;
    std::size_t translationLine = 0;
    std::string previous;
    std::string original;
    std::string translation;
    std::vector<DiffPiece> diff;
};

/// The keys of one original against its previous version; a file one folder lacks is none.
struct UpdatedPair {
    std::optional<std::filesystem::path> previous;
    std::filesystem::path original;
    std::filesystem::path translation;
    std::vector<UpdatedKey> added;
    std::vector<UpdatedKey> removed;
    std::vector<ChangedKey> changed;
    std::size_t unchanged = 0;
};

struct UpdateResults {
    std::vector<UpdatedPair> pairs;
    /// How many pairs could not be compared.
    std::size_t failed = 0;
};

/// One line per key that is new ("ORIGINAL:LINE: new: KEY: TEXT"), removed ("PREVIOUS:LINE:
/// removed: KEY: TEXT") or changed ("TRANSLATION:LINE: changed: KEY: DIFF"), then a line of counts.
void WriteUpdateText(std::ostream& out, const UpdateResults& results);

/// {"pairs": [...], "counts": {...}} (see the command's help).
void WriteUpdateJson(std::ostream& out, const UpdateResults& results);

}  // namespace lexmeld::cli
