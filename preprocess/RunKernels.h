#pragma once

#include "preprocess/RunConversion.h"

// The converters behind RunConverterFor, one a path (see RunConverter for what each does).
namespace lexmeld::detail {

RunCursor ConvertRunPortable(RunCursor at, const std::uint8_t* limit, const std::uint8_t* end,
                             const ChainTable& chain);

#if defined(__x86_64__)
/// Whether this machine (processor and system) runs the AVX2 and the AVX-512 converters.
bool MachineRunsAvx2();
bool MachineRunsAvx512();

RunCursor ConvertRunAvx2(RunCursor at, const std::uint8_t* limit, const std::uint8_t* end,
                         const ChainTable& chain);
RunCursor ConvertRunAvx512(RunCursor at, const std::uint8_t* limit, const std::uint8_t* end,
                           const ChainTable& chain);
#endif

}  // namespace lexmeld::detail
