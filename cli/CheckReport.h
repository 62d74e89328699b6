#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <ostream>
#include <vector>

#include "messages/KeyReport.h"
#include "quality/Check.h"
#include "quality/FileCodePage.h"
#include "quality/Finding.h"

namespace lexmeld::cli {

/// A file that was checked and how its text was read.
struct CheckedFile {
    std::filesystem::path path;
    FileCodePage codePage;
};

/// The key report of a pair of files; a file one folder lacks is none.
struct CheckedPair {
    std::optional<std::filesystem::path> first;
    std::optional<std::filesystem::path> second;
    KeyReport report;
};

/// A finding and the files it is about, as indexes into CheckResults::files.
struct FileFinding {
    Finding finding;
    std::size_t file = 0;
    std::optional<std::size_t> originalFile;  ///< for a finding of a pair of texts
};

/// A check that was asked for and could not run, and why.
struct SkippedCheck {
    Check check = Check::Spelling;
    Text reason;
};

struct CheckResults {
    CheckSet checks;
    /// Left out of `checks` for want of what they need (a dictionary).
    std::vector<SkippedCheck> skipped;
    /// How many files (or pairs) could not be checked.
    std::size_t failed = 0;
    std::vector<CheckedFile> files;
    std::vector<CheckedPair> pairs;
    std::vector<FileFinding> findings;
};

/// Orders the findings by file path, line and check.
void SortByFile(CheckResults& results);

/// One line per finding, "FILE:LINE: check: KEY: message" ("FILE:LINE: check: message" for a line
/// without a key), then a line of counts per check that
/// says how many files failed when any did.
void WriteCheckText(std::ostream& out, const CheckResults& results);

/// {"pairs": [...], "files": [...], "findings": [...], "counts": {...}, "skipped": [...]} (see the
/// command's help).
void WriteCheckJson(std::ostream& out, const CheckResults& results);

}  // namespace lexmeld::cli
