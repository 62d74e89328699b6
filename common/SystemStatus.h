#pragma once

// The file layer's own bridge to stat(2); not for use outside common/.

#include <filesystem>

#include "common/FileStatus.h"

namespace lexmeld::detail {

/// The status of the file at `path`, links followed; false with errno set when there is none.
bool StatPath(const std::filesystem::path& path, FileStatus& status);
/// The status of an open file; false with errno set on failure.
bool StatDescriptor(int fd, FileStatus& status);
/// Throws lexmeld::Error (cannot read "x": it is a folder, not a regular file) unless `status` is a
/// regular file's.
void RequireRegular(const std::filesystem::path& path, const FileStatus& status);

}  // namespace lexmeld::detail
