#pragma once

#include <filesystem>
#include <vector>

namespace lexmeld::cli {

/// Creates the missing folders above `file`; returns those it created, the deepest last. Throws
/// std::filesystem::filesystem_error.
std::vector<std::filesystem::path> CreateFoldersFor(const std::filesystem::path& file);

/// Removes the given folders, the deepest first, where they are still empty.
void RemoveEmptyFolders(const std::vector<std::filesystem::path>& created);

}  // namespace lexmeld::cli
