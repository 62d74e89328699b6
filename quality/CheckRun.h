#pragma once

#include <cstddef>
#include <limits>
#include <string_view>

#include "common/Progress.h"
#include "messages/KeyReport.h"
#include "messages/LineBuffer.h"
#include "quality/Check.h"
#include "quality/ConsistencyCheck.h"
#include "quality/FileCodePage.h"
#include "quality/Finding.h"

namespace lexmeld {

/// A file of a pair as the checks take it. An absent file is an empty one.
struct CheckedText {
    /// The bytes as the file holds them: the structure checks look at its line breaks.
    std::string_view bytes;
    /// The same bytes divided into lines (as LineBuffer::setText(bytes) divides them).
    const LineBuffer& lines;
    FileCodePage codePage;
};

/// How a run shares its work out; the findings are the same whatever it says.
struct CheckRunShape {
    static constexpr std::size_t kByCores = std::numeric_limits<std::size_t>::max();

    /// Threads that do the checks beside the calling one; kByCores for one fewer than the cores the
    /// process may run on.
    std::size_t threads = kByCores;
    /// About how many lines or keys make one piece of work.
    std::size_t piece = std::size_t{1} << 14;
};

/// Checks two files as `check FIRST SECOND` does, with the one key report of the pair, which it returns:
/// for each file the structure checks (CheckStructure, its duplicate keys from the pair's report), then
/// the pair (CheckPair). Each finding goes to `sink` on the calling thread, in the order those calls
/// give them one after the other: the first file's lines in order, its findings about the whole file,
/// the same for the second file, then the untranslated and obsolete keys and the keys of both by the
/// translation's line. The work is spread over several threads. Progress goes from 0 to 100 as the
/// findings come. Throws lexmeld::Error as those calls do.
KeyReport CheckTextPair(const CheckedText& first, const CheckedText& second, const CheckSet& checks,
                        const FindingSink& sink, const Progress& progress = {},
                        const CheckRunShape& shape = {});

/// CheckTextPair with the key report of the two files made already.
void CheckTextPair(const CheckedText& first, const CheckedText& second, const KeyReport& keys,
                   const CheckSet& checks, const FindingSink& sink, const Progress& progress = {},
                   const CheckRunShape& shape = {});

/// CheckTextPair with the key report made already that hands `entries` the TEXTs of every key of both
/// it compares, as it reads them, for the checks among entries (see ConsistencyCheck::add).
void CheckTextPair(const CheckedText& first, const CheckedText& second, const KeyReport& keys,
                   ConsistencyEntries& entries, const CheckSet& checks, const FindingSink& sink,
                   const Progress& progress = {}, const CheckRunShape& shape = {});

}  // namespace lexmeld
