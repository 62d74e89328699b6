#pragma once

#include "messages/LineBuffer.h"
#include "common/OutputSink.h"
#include "common/Progress.h"

namespace lexmeld {

/// The state of the four combining controls.
struct CombineOptions {
    bool combineFiles = true;
    bool addTemplate = false;
    bool addEmptyLine = false;
    bool addComment = true;
};

/// Throws lexmeld::Error when both sources are empty: then there is nothing to combine.
void RequireASource(const LineBuffer& first, const LineBuffer& second);

/// Fills `output` from `first` and `second` (an empty source first receives a copy of the other,
/// and keeps it). Does not save. Throws lexmeld::Error when both sources are empty; `output` is
/// untouched then. Progress goes 0, the percentage of first-source lines done, then 0.
void CombineBuffers(LineBuffer& first, LineBuffer& second, LineBuffer& output, const CombineOptions& options,
                    const Progress& progress = {});

/// Writes the bytes CombineBuffers would put in `output` to `sink` as they are made, so that the result
/// is never held whole; an empty source stands for a copy of the other without being changed. Does not
/// commit the sink. Throws lexmeld::Error when both sources are empty (nothing is written then), and
/// what the sink throws.
void CombineToSink(const LineBuffer& first, const LineBuffer& second, OutputSink& sink,
                   const CombineOptions& options, const Progress& progress = {});

}  // namespace lexmeld
