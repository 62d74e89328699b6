#pragma once

#include <vector>

#include "messages/LineBuffer.h"
#include "quality/Check.h"
#include "quality/FileCodePage.h"
#include "quality/Finding.h"

namespace lexmeld {

/// The findings of two loaded buffers and how each was read.
struct BufferFindings {
    FileCodePage first;
    FileCodePage second;
    std::vector<Finding> findings;  ///< the first's, then the second's, by line and check
};

/// Checks two buffers as the command line checks two files, each read in the code page its text is
/// detected to be in: the structure of each buffer that holds lines, then the pair. A buffer holds
/// its lines with CR LF breaks, so no line break other than CR LF is ever found in it.
BufferFindings CheckBuffers(const LineBuffer& first, const LineBuffer& second, const CheckSet& checks);

}  // namespace lexmeld
