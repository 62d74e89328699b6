#pragma once

#include "tests/support/TempDir.h"

namespace lexmeld::fuzz {

/// One private folder for the whole fuzzing process, emptied between inputs. It is an object with
/// static storage, so the folder goes with everything in it when the process exits normally.
inline const testing::TempDir& ScratchDir() {
    static const testing::TempDir dir("lexmeld-fuzz");
    return dir;
}

using testing::ReadBytes;
using testing::WriteBytes;

}  // namespace lexmeld::fuzz
