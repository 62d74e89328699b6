#pragma once

#include <filesystem>

#include "common/FileReader.h"

namespace lexmeld {

/// Opens a source of the in-place pass for reading. Throws lexmeld::Error, before anything is
/// written, when the file is missing, is not a regular file, is read-only (no write permission bit
/// at all, which is respected even for root) or cannot be opened for writing. The reader holds the
/// file's lock (FileReader::lockExclusive), so that Lexmeld's own runs on one file take turns.
FileReader OpenSourceFile(const std::filesystem::path& path);

}  // namespace lexmeld
