#pragma once

#include "combine/LineBuffer.h"
#include "common/Progress.h"

namespace lexmeld {

/// The state of the four combining controls.
struct CombineOptions {
    bool combineFiles = true;
    bool addTemplate = false;
    bool addEmptyLine = false;
    bool addComment = true;
};

/// Fills `output` from `first` and `second` (an empty source first receives a copy of the other,
/// and keeps it). Does not save. Throws lexmeld::Error when both sources are empty; `output` is
/// untouched then. Progress goes 0, the percentage of first-source lines done, then 0.
void CombineBuffers(LineBuffer& first, LineBuffer& second, LineBuffer& output, const CombineOptions& options,
                    const Progress& progress = {});

}  // namespace lexmeld
